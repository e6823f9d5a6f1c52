#include "app/status_row_addresses.h"

#include <string>
#include <string_view>

#include "program/site_addresses.h"
#include "runtime/text_ops.h"
#include "web/code_pages.h"

namespace {

bool is_line_space(char byte) {
    return byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' || byte == '\f';
}

// Without the blanks (ASCII and full-width, as the run time's trim counts them), tabs and
// line breaks around it: a page may set the value on a line of its own.
Text trimmed(Text value) {
    for (;;) {
        const std::size_t before = value.size();
        value = trim_text(value);
        std::string_view bytes = value.bytes();
        while (!bytes.empty() && is_line_space(bytes.front()))
            bytes.remove_prefix(1);
        while (!bytes.empty() && is_line_space(bytes.back()))
            bytes.remove_suffix(1);
        value = Text::from_bytes(bytes);
        if (value.size() == before) return value;
    }
}

// The value's UTF-8 bytes, each outside RFC 3986's unreserved set and `also_kept` as "%"
// and two hex digits ("%" itself included: the value is text, not an address). The keyword
// search's url_encode keeps a smaller set, without "_" and "~", and cannot keep "/".
Text percent_encoded(const Text& value, std::string_view also_kept) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const Text utf8 = gbk_to_utf8(value);
    std::string encoded;
    for (const char byte : utf8.bytes()) {
        const auto code = static_cast<unsigned char>(byte);
        const bool unreserved = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
                                (code >= '0' && code <= '9') ||
                                std::string_view("-._~").find(byte) != std::string_view::npos;
        if (unreserved || also_kept.find(byte) != std::string_view::npos) {
            encoded += byte;
        } else {
            encoded += '%';
            encoded += kHexDigits[code >> 4];
            encoded += kHexDigits[code & 0x0F];
        }
    }
    return Text::from_bytes(std::move(encoded));
}

}  // namespace

Text cloud_drive_share_address(const Text& share_path) {
    return Text::from_bytes("http://") + site_hosts().cloud_drive + Text::from_bytes("/s/") +
           percent_encoded(trimmed(share_path), "/");
}

Text group_join_address(const Text& group_key) {
    return Text::from_bytes("http://") + site_hosts().group_join +
           Text::from_bytes("/wpa/qunwpa?idkey=") + percent_encoded(trimmed(group_key), {});
}
