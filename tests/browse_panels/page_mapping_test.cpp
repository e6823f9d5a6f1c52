#include "browse/page_mapping.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PageMapping, PageLiesOnItsSitePageAtItsEntry) {
    struct Case {
        int page, k, site_page, first_entry;
    } cases[] = {
        {1, 8, 1, 1},
        {8, 8, 1, 57},
        {9, 8, 2, 1},
        {16, 8, 2, 57},
        {4984, 8, 623, 57},  // the latest list's last page
        {9, 9, 1, 65},
        {10, 9, 2, 1},  // keyword search: 72 entries a site page
        {5, 5, 1, 33},
        {6, 5, 2, 1},  // sets
        {15, 15, 1, 113},
        {66, 15, 5, 41},  // templates
        // Pages below 1 (a jump box holding 0 or less) give entries below 1.
        {0, 8, 0, -7},
        {-3, 8, 0, -31},
        {-8, 8, 0, -7},
        // No overflow at the ends of the range.
        {INT_MAX, 8, 268435456, 49},
        {INT_MIN, 8, -268435455, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", K " << c.k);
        EXPECT_EQ(site_page_of(c.page, c.k), c.site_page);
        EXPECT_EQ(first_entry_of(c.page, c.k), c.first_entry);
    }
}

TEST(PageMapping, TotalLeavesOutTheLastSitePageAndNeverGoesNegative) {
    struct Case {
        double last_site_page;
        int k, total;
    } cases[] = {
        {624, 8, 4984},
        {120, 5, 595},
        {2, 8, 8},
        {1.5, 8, 4},
        {1, 8, 0},
        // A missing pagination block reads as 0: a total of 0, not -8.
        {0, 8, 0},
        {0, 5, 0},
        {-3, 8, 0},
        {1e12, 8, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(total_pages(c.last_site_page, c.k), c.total) << c.last_site_page << " " << c.k;
    }
}

}  // namespace
