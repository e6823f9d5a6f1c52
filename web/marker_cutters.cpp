#include "web/marker_cutters.h"

#include "runtime/process_events.h"
#include "runtime/text_ops.h"

namespace {

// "#引号" lets a marker name a double quote without writing one.
Text unescape_quotes(const Text& marker) {
    static const Text escape = gbk("#引号");
    // Most markers hold no escape; they need no rewriting.
    if (marker.bytes().find('#') == std::string::npos) return marker;
    return replace_text(marker, escape, Text::from_bytes("\""));
}

}  // namespace

Text text_between(const Text& text, const Text& left_marker, const Text& right_marker, int start,
                  bool ignore_case) {
    const Text left = unescape_quotes(left_marker);
    const Text right = unescape_quotes(right_marker);
    // An empty marker would be "found" everywhere; it names nothing, so it cuts nothing.
    if (left.empty() || right.empty()) return {};
    const int a = find_text(text, left, start, ignore_case);
    if (a < 1) return {};
    const int c = a + text_byte_length(left);
    const int b = find_text(text, right, c, ignore_case);
    if (b < 1) return {};
    return text_mid(text, c, b - c);
}

int collect_all_between(const Text& text, const Text& left_marker, const Text& right_marker,
                        TextList& items, bool case_sensitive, int max_length, const Text& prefix,
                        const Text& suffix, bool keep_left_marker, bool keep_right_marker,
                        int start) {
    items.clear();
    // An empty marker would match at every position and never move the search on.
    if (left_marker.empty() || right_marker.empty()) return 0;
    const bool ignore_case = !case_sensitive;
    const int left_length = text_byte_length(left_marker);
    int p = start;
    while (true) {
        const int e = find_text(text, left_marker, p, ignore_case);
        if (e < 1) break;
        const int f = find_text(text, right_marker, e + left_length, ignore_case);
        if (f < 1) break;
        p = e + left_length;
        Text item = text_mid_trimmed(text, p, f - p);
        if (!prefix.empty() || !suffix.empty()) item = prefix + item + suffix;
        if (!item.empty()) {
            if (keep_left_marker) item = left_marker + item;
            if (keep_right_marker) item += right_marker;
            if (max_length == 0) {
                items.append(std::move(item));
            } else {
                if (text_byte_length(item) < max_length) items.append(std::move(item));
                process_events();
            }
            // The right marker may also open the next pair.
            p = f;
        }
        // Keeps the window alive while a long page is scanned.
        process_events();
        process_events();
        process_events();
    }
    return items.count();
}
