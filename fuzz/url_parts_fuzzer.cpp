// The URL cutters and url_encode over any address: a host is a piece of the address in
// lower case, a path is "/" or the address from one of its slashes on, and an encoded text is ASCII
// that decodes back to the bytes it encoded.
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runtime/text_ops.h"
#include "web/code_pages.h"
#include "web/url_parts.h"

namespace {

bool is_safe(unsigned char byte) {
    return byte == '-' || byte == '.' || (byte >= '0' && byte <= '9') ||
           (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

int hex_value(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;  // lower-case or other digits are not what the encoder writes
}

// The bytes an encoded text stands for; nothing when it is not well formed.
std::optional<std::string> percent_decode(const std::string& encoded, bool keep_safe) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        if (c != '%') {
            if (!keep_safe || !is_safe(c)) return std::nullopt;
            out += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= encoded.size()) return std::nullopt;
        const int high = hex_value(encoded[i + 1]);
        const int low = hex_value(encoded[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        // A safe byte is kept as it is, never encoded, when keep_safe asks for that.
        if (keep_safe && is_safe(byte)) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

void check_url_encode(const Text& text, bool keep_safe, bool utf8) {
    const Text encoded = url_encode(text, keep_safe, utf8);
    for (char c : encoded.bytes())
        FUZZ_REQUIRE(static_cast<unsigned char>(c) < 0x80);
    const std::string source = utf8 ? gbk_to_utf8(text).bytes() : std::string(text.c_str());
    const auto decoded = percent_decode(encoded.bytes(), keep_safe);
    FUZZ_REQUIRE(decoded.has_value());
    FUZZ_REQUIRE(*decoded == source);
}

void check_url_parts(const Text& address, bool domain_only, bool keep_port) {
    const Text lower = to_lower(address);
    FUZZ_REQUIRE(contains(lower, url_host_part(address, domain_only, keep_port)));
    url_port(address);
    const Text path = url_path_part(address);
    FUZZ_REQUIRE(!path.empty() && path.bytes().front() == '/');
    FUZZ_REQUIRE(path == Text::from_bytes("/") || contains(address, path));
    FUZZ_REQUIRE(contains(address, header_value_after_colon(address)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const bool domain_only = data.ConsumeBool();
    const bool keep_port = data.ConsumeBool();
    const bool keep_safe = data.ConsumeBool();
    const bool utf8 = data.ConsumeBool();
    // The callers pass a few levels at most; the cut counts dots one level at a time.
    const int levels = data.ConsumeIntegralInRange(-1, 8);
    const Text address = consume_rest_as_text(data);

    check_url_parts(address, domain_only, keep_port);
    url_host_part(address, domain_only, keep_port, levels);
    check_url_encode(address, keep_safe, utf8);
    return 0;
}
