// Reading list pages of any content: every address found is a non-empty piece of the page,
// a page without one leaves the caller's list as it was, and the last page is a number.
#include <cmath>

#include "browse/parsing/list_page_parsing.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Text page =
        Text::from_bytes(std::string_view(reinterpret_cast<const char*>(bytes), size));

    const TextList before{Text::from_bytes("http://127.0.0.1/kept.jpg")};
    TextList addresses = before;
    extract_image_urls(page, addresses);
    if (addresses != before) {
        FUZZ_REQUIRE(!addresses.empty());
        for (const Text& address : addresses) {
            FUZZ_REQUIRE(!address.empty());
            FUZZ_REQUIRE(contains(page, address));
        }
    }

    for (const PaginationMarkers& markers :
         {latest_list_pagination_markers(), article_list_pagination_markers()}) {
        FUZZ_REQUIRE(!std::isnan(read_last_site_page(page, markers.left, markers.right)));
    }
    return 0;
}
