/*
 * Converts texts between UTF-8 and GBK (CP936) through the charset helpers, each call passing "?"
 * for characters the other side lacks.
 */
#include "runtime/text.h"

#include "runtime/charset.h"

Text gbk(std::string_view utf8) {
    return Text::from_bytes(convert_charset(utf8, "UTF-8", "CP936", "?"));
}

std::string to_utf8(const Text& text) {
    return convert_charset(text.bytes(), "CP936", "UTF-8", "?");
}

Text to_wide_gbk(std::string_view utf8) {
    return Text::from_bytes(utf8_to_wide_gbk(utf8, "?"));
}

std::string from_wide_gbk(const Text& text) {
    return wide_gbk_to_utf8(text.bytes(), "?");
}
