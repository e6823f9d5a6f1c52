#include "browse/page_mapping.h"

#include <algorithm>
#include <cstdint>

#include "browse/panel_controls.h"
#include "runtime/numbers.h"

// In 64 bits, so that pages near the ends of the 32-bit range cannot overflow.
int site_page_of(int page, int pages_per_site_page) {
    const std::int64_t k = pages_per_site_page;
    return static_cast<int>((page + k - 1) / k);
}

int first_entry_of(int page, int pages_per_site_page) {
    const std::int64_t offset = (std::int64_t{page} - 1) % pages_per_site_page;
    return static_cast<int>(offset * pictures_per_page + 1);
}

int total_pages(double last_site_page, int pages_per_site_page) {
    return std::max(0, truncate_to_int((last_site_page - 1) * pages_per_site_page));
}
