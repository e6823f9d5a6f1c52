// The meme site's addresses that the picture panels read: the list pages of the three
// panels by site page number, and the keyword search's two pages.
#pragma once

#include "runtime/text.h"

// "http://" + host + "/photo/list/?page=", "/article/list/?page=" and "/zz/list?page=":
// site page s of a panel is its base followed by s in decimal.
Text latest_list_base();
Text sets_list_base();
Text templates_list_base();

// The plain search page of a keyword prefix, read as site page 1 of a keyword search.
Text search_page_address(const Text& keyword_prefix);
// The base of a keyword search's further site pages, ending in "&page=".
Text more_results_base(const Text& keyword_prefix);
