// Reading the meme site's list pages: the picture addresses they list and the number of the
// last site page in their pagination block. Both cut the page between fixed markers.
#pragma once

#include "runtime/text.h"
#include "runtime/text_list.h"

// The two markers around a list page's pagination block, matched with exact letter case.
struct PaginationMarkers {
    Text left;
    Text right;
};
// The latest-photos list (start-up and reload): the block ends at "</a></li></ul>" and a line
// feed right after it.
PaginationMarkers latest_list_pagination_markers();
// The article list of picture sets, read on its first page.
PaginationMarkers article_list_pagination_markers();

// Replaces `addresses` with the data-original addresses of the page's image tags whose class
// holds both "lazy" and "image_zq", in page order; leaves the list untouched when none does.
void extract_image_urls(const Text& page, TextList& addresses);

// The number of the last numbered page in the pagination block between the two markers: the
// next-to-last "page=" link, the last being the next-page arrow. 0 when the block is missing
// or holds fewer than two page links.
double read_last_site_page(const Text& page, const Text& left_marker, const Text& right_marker);
