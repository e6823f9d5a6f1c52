// Page 1 of the site's latest-photos list taken into the search panel, as the start-up and
// the logo's reload both do once the page has arrived.
#pragma once

#include "runtime/text.h"

// Adds the page's picture addresses to the latest list, puts the panel on page 1 of site
// page 1 with the total the page's pagination gives, writes the page and count labels and
// sets the panel to the latest pictures (search mode 1). The grid is not filled here.
void take_latest_first_page(const Text& page_text);
