// How the pages of a grid panel (eight pictures each) map onto the site's list pages: one
// site page holds K pages of a panel, and its pagination block tells the last site page.
#pragma once

// K, the pages of a panel that one site page holds.
inline constexpr int latest_pages_per_site_page = 8;
inline constexpr int search_pages_per_site_page = 9;
inline constexpr int sets_pages_per_site_page = 5;
inline constexpr int templates_pages_per_site_page = 15;

// The site page that page p lies on: trunc((p + K - 1) / K).
int site_page_of(int page, int pages_per_site_page);
// The entry of that site page's list that page p begins at: ((p - 1) mod K) * 8 + 1, the
// remainder keeping the sign of p - 1 (so pages below 1 give entries below 1).
int first_entry_of(int page, int pages_per_site_page);
// The pages that paging may reach when the site's last page is N: trunc((N - 1) * K), the
// last site page itself not counted. A missing pagination block reads as N = 0; the total is
// then held at 0 rather than going negative.
int total_pages(double last_site_page, int pages_per_site_page);
