#include "app/status_row_addresses.h"

#include <algorithm>
#include <string_view>

#include "program/site_addresses.h"

namespace {

bool is_ascii_alphanumeric(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9');
}

bool consists_of(const Text& text, std::string_view punctuation) {
    return std::ranges::all_of(text.bytes(), [punctuation](char byte) {
        return is_ascii_alphanumeric(byte) || punctuation.find(byte) != std::string_view::npos;
    });
}

}  // namespace

bool is_safe_share_path(const Text& share_path) {
    return consists_of(share_path, "-_.~/");
}

bool is_plain_token(const Text& key) {
    return consists_of(key, "-_");
}

Text cloud_drive_share_address(const Text& share_path) {
    return Text::from_bytes("http://") + site_hosts().cloud_drive + Text::from_bytes("/s/") +
           (is_safe_share_path(share_path) ? share_path : Text{});
}

Text group_join_address(const Text& group_key) {
    return Text::from_bytes("http://") + site_hosts().group_join +
           Text::from_bytes("/wpa/qunwpa?idkey=") +
           (is_plain_token(group_key) ? group_key : Text{});
}
