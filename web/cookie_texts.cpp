#include "web/cookie_texts.h"

#include "runtime/text_ops.h"
#include "web/marker_cutters.h"

namespace {

const Text& item_separator() {
    static const Text separator = Text::from_bytes("; ");
    return separator;
}

// The text without its last `count` bytes; shorter texts become empty.
Text drop_last(const Text& text, int count) {
    return text_left(text, text_byte_length(text) - count);
}

}  // namespace

void gather_cookie_line(const Text& line, Text& new_cookies) {
    static const Text header_name = Text::from_bytes("Set-Cookie");
    static const Text header_start = Text::from_bytes("Set-Cookie:");
    static const Text semicolon = Text::from_bytes(";");
    if (find_text(line, header_name) < 1) return;
    Text value;
    if (find_text(line, semicolon) >= 1) {
        // Only what comes before the attributes (path, expiry, flags) is the cookie.
        value = text_between(line, header_start, semicolon);
    } else {
        value = replace_text(line, header_start, Text(), 1, -1, false);
    }
    new_cookies += trim_text(value) + item_separator();
}

Text finish_gathered_cookies(Text new_cookies) {
    return drop_last(new_cookies, 2);
}

Text gather_cookies(const TextList& header_lines) {
    Text new_cookies;
    for (const Text& line : header_lines)
        gather_cookie_line(line, new_cookies);
    return finish_gathered_cookies(std::move(new_cookies));
}

Text merge_cookie_texts(Text& cookies, Text& new_cookies) {
    static const Text semicolon = Text::from_bytes(";");
    static const Text deleted_mark = Text::from_bytes("=deleted");
    cookies = remove_spaces(cookies);
    new_cookies = remove_spaces(new_cookies);
    const TextList old_items = split_text(cookies, semicolon);
    TextList merged = split_text(new_cookies, semicolon);
    // New cookies win; of several old items with one name only the first can be taken.
    for (const Text& item : old_items) {
        if (cookie_list_has_name(merged, cookie_name_of(item)) == 0) merged.append(item);
    }
    Text result;
    for (const Text& item : merged) {
        if (text_right(item, 8) != deleted_mark) result += item + item_separator();
    }
    result = dedupe_separated_text(drop_last(result, 2), item_separator());
    cookies = result;
    return result;
}

Text cookie_name_of(const Text& item) {
    const int equals = find_text(item, Text::from_bytes("="));
    return trim_text(equals < 1 ? item : text_left(item, equals - 1));
}

int cookie_list_has_name(const TextList& items, const Text& name) {
    for (const Text& item : items) {
        if (cookie_name_of(item) == name) return 1;
    }
    return 0;
}

Text dedupe_separated_text(const Text& text, const Text& separator) {
    TextList seen;
    Text out;
    for (const Text& part : split_text(text, separator)) {
        if (find_text_in_list(seen, part) != -1) continue;
        seen.append(part);
        out += part + separator;
    }
    return drop_last(out, text_byte_length(separator));
}

int find_text_in_list(const TextList& list, const Text& text) {
    for (int i = 1; i <= list.count(); ++i) {
        if (list.at(i) == text) return i;
    }
    return -1;
}
