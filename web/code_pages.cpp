#include "web/code_pages.h"

#include <string_view>

#include "platform/code_page.h"

namespace {

constexpr std::string_view kZeroUnit{"\0\0", 2};

// The text as the zero-terminated string it is.
std::string_view until_zero_byte(const Text& text) {
    return std::string_view(text.c_str());
}

// Whole UTF-16 units up to the first zero unit; an odd last byte is no unit.
std::string_view until_zero_unit(const ByteSet& bytes) {
    std::string_view units = byte_set_view(bytes);
    units = units.substr(0, units.size() / 2 * 2);
    for (std::size_t i = 0; i < units.size(); i += 2)
        if (units.substr(i, 2) == kZeroUnit) return units.substr(0, i);
    return units;
}

}  // namespace

ByteSet text_to_utf16_bytes(const Text& text, bool drop_terminator) {
    if (text.empty()) return {};
    ByteSet bytes = byte_set_from(*multibyte_to_wide(until_zero_byte(text), kCodePageGbk));
    if (!drop_terminator) bytes.insert(bytes.end(), kZeroUnit.begin(), kZeroUnit.end());
    return bytes;
}

Text utf16_bytes_to_text(const ByteSet& bytes) {
    // A letter and a following combining mark become the one GBK character that has both.
    std::string converted =
        *wide_to_multibyte(compose_combining_marks(until_zero_unit(bytes)), kCodePageGbk);
    return Text::from_bytes(converted.c_str());
}

Text gbk_to_utf8(const Text& text) {
    return utf16_to_multibyte(multibyte_to_utf16(text, kCodePageGbk), kCodePageUtf8);
}

ByteSet multibyte_to_utf16(const Text& text, int code_page) {
    std::optional<std::string> units = multibyte_to_wide(until_zero_byte(text), code_page);
    if (!units) return {};
    units->append(kZeroUnit);
    return byte_set_from(*units);
}

Text utf16_to_multibyte(const ByteSet& bytes, int code_page) {
    std::optional<std::string> converted = wide_to_multibyte(until_zero_unit(bytes), code_page);
    return converted ? Text::from_bytes(std::move(*converted)) : Text();
}

Text url_encode(const Text& text, bool keep_safe, bool utf8) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const Text source = utf8 ? gbk_to_utf8(text) : Text::from_bytes(until_zero_byte(text));
    const std::string& bytes = source.bytes();
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (unsigned char byte : bytes) {
        bool safe = byte == '-' || byte == '.' || (byte >= '0' && byte <= '9') ||
                    (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (keep_safe && safe) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return Text::from_bytes(std::move(encoded));
}
