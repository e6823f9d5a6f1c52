// The keyword search of the search panel, started by Enter in the search box or by its
// magnifier: the keyword is shortened byte by byte until the site reports at least eight
// results, whose first page the panel then shows.
#pragma once

#include "runtime/text.h"

// The result count a search page reports ("查看更多 <span>（N条）</span>"); 0 when the page
// has none or it is no number.
int search_result_count(const Text& search_page);

void run_keyword_search();
