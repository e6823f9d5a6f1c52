/*
 * Parses list pages by cutting text between fixed markers. Picture addresses come from the image
 * tags' data-original attributes, filtered by class, and the last site page comes from the page=
 * links inside the pagination block.
 */
#include "browse/parsing/list_page_parsing.h"

#include "runtime/numbers.h"
#include "runtime/text_ops.h"
#include "web/marker_cutters.h"

namespace {

Text ascii(const char* text) {
    return Text::from_bytes(text);
}

}  // namespace

PaginationMarkers latest_list_pagination_markers() {
    return {ascii("<ul class=\"pagination\">"), ascii("</a></li></ul>\n")};
}

PaginationMarkers article_list_pagination_markers() {
    return {ascii("<ul class=\"pagination\"><li class=\"disabled\"><span>&laquo;</span></li> "
                  "<li class=\"active\"><span>1</span></li><li><a href="),
            ascii("rel=\"next\">&raquo;</a></li></ul>")};
}

void extract_image_urls(const Text& page, TextList& addresses) {
    // An empty page returns at once and so keeps the caller's list as it is.
    if (page.empty()) return;
    static const Text tag_start = ascii("<img"), tag_end = ascii(">"), quote = ascii("\"");
    static const Text address_start = ascii("data-original=\""), class_start = ascii("class=\"");
    static const Text lazy = ascii("lazy"), image_zq = ascii("image_zq");
    TextList tags;
    // Each tag is the text between "<img" and the next ">", so both attributes are read only from
    // within that one tag.
    collect_all_between(page, tag_start, tag_end, tags);
    TextList found;
    for (const Text& tag : tags) {
        Text address = text_between(tag, address_start, quote);
        const Text classes = text_between(tag, class_start, quote);
        if (address.empty() || classes.empty()) continue;
        // Both words are searched for in the whole class text, so they may appear in either order
        // or inside longer class names.
        if (find_text(classes, lazy) >= 1 && find_text(classes, image_zq) >= 1) {
            found.append(std::move(address));
        }
    }
    // A page without a qualifying picture keeps what the caller's list already shows.
    if (!found.empty()) addresses = std::move(found);
}

double read_last_site_page(const Text& page, const Text& left_marker, const Text& right_marker) {
    const Text block = text_between(page, left_marker, right_marker);
    TextList numbers;
    const int count = collect_all_between(block, ascii("page="), ascii("\""), numbers);
    // The last link is the next-page arrow; without it and one numbered link before it the
    // block says nothing about the page count.
    if (count < 2) return 0;
    return to_double(numbers.at(count - 1));
}
