// The code-page conversions over any bytes: GBK that came out of a conversion converts to
// UTF-16 and UTF-8 and back unchanged, UTF-8 output is valid UTF-8, and UTF-16 output is
// whole units, in pieces too, from every charset of the label table and of glibc; file names
// keep every character.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fuzz/charset_names.h"
#include "fuzz/fuzz_check.h"
#include "platform/code_page.h"
#include "web/code_pages.h"

namespace {

// Valid UTF-8 with no surrogate code points and nothing beyond U+10FFFF.
bool is_valid_utf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool has_zero_unit(const ByteSet& units, std::size_t up_to) {
    for (std::size_t i = 0; i + 1 < up_to; i += 2)
        if (units[i] == 0 && units[i + 1] == 0) return true;
    return false;
}

void check_gbk_conversions(const Text& text, bool drop_terminator) {
    const ByteSet units = text_to_utf16_bytes(text, drop_terminator);
    FUZZ_REQUIRE(units.size() % 2 == 0);
    if (text.empty()) FUZZ_REQUIRE(units.empty());
    if (!text.empty() && !drop_terminator) {
        FUZZ_REQUIRE(units.size() >= 2 && units[units.size() - 1] == 0 &&
                     units[units.size() - 2] == 0);
        FUZZ_REQUIRE(!has_zero_unit(units, units.size() - 2));
    }

    // What one conversion gives is valid GBK; it goes to UTF-16 and back, and to UTF-8 and
    // back, unchanged.
    const Text valid = utf16_bytes_to_text(units);
    FUZZ_REQUIRE(valid.bytes().find('\0') == std::string::npos);
    FUZZ_REQUIRE(utf16_bytes_to_text(text_to_utf16_bytes(valid)) == valid);
    const Text utf8 = gbk_to_utf8(valid);
    FUZZ_REQUIRE(is_valid_utf8(utf8.bytes()));
    FUZZ_REQUIRE(utf16_to_multibyte(multibyte_to_utf16(utf8, kCodePageUtf8), kCodePageGbk) ==
                 valid);
    FUZZ_REQUIRE(utf16_bytes_to_text(multibyte_to_utf16(valid, kCodePageGbk)) == valid);
}

void check_code_page(std::string_view bytes, int code_page) {
    const auto wide = multibyte_to_wide(bytes, code_page);
    if (wide) FUZZ_REQUIRE(wide->size() % 2 == 0);
    const auto narrow = wide_to_multibyte(bytes, code_page);
    if (narrow && code_page == kCodePageUtf8) FUZZ_REQUIRE(is_valid_utf8(*narrow));
    if (wide && code_page == kCodePageUtf8) {
        // UTF-8 read with replacements and written again reads the same.
        const auto again = wide_to_multibyte(*wide, kCodePageUtf8);
        FUZZ_REQUIRE(again && is_valid_utf8(*again));
        FUZZ_REQUIRE(multibyte_to_wide(*again, kCodePageUtf8) == wide);
    }
}

// File names: any bytes read as valid UTF-8, and a name goes to a text and back unchanged,
// but for the few private-use characters GB18030 lacks, which become "?"; one that GBK can
// write is written exactly as GBK writes it.
void check_wide_gbk(const Text& text) {
    const auto kept_whole = [](const std::string& name) {
        const Text kept = to_wide_gbk(name);
        const auto marks = [](std::string_view s) { return std::count(s.begin(), s.end(), '?'); };
        if (marks(kept.bytes()) == marks(name)) FUZZ_REQUIRE(from_wide_gbk(kept) == name);
        if (to_utf8(gbk(name)) == name) FUZZ_REQUIRE(kept == gbk(name));
    };
    const std::string name = from_wide_gbk(text);
    FUZZ_REQUIRE(is_valid_utf8(name));
    kept_whole(name);
    if (is_valid_utf8(text.bytes())) kept_whole(text.bytes());
}

// The bytes lie in a block of exactly their size, so that a read past them is caught.
void check_charset(const std::string& bytes, const std::string& charset) {
    const std::vector<char> exact(bytes.begin(), bytes.end());
    const std::string_view input(exact.data(), exact.size());
    std::string joined;
    const bool known = charset_to_wide_in_pieces(input, charset, [&](std::string_view piece) {
        FUZZ_REQUIRE(!piece.empty() && piece.size() % 2 == 0);
        joined.append(piece);
        return true;
    });
    const std::optional<std::string> whole = charset_to_wide(input, charset);
    FUZZ_REQUIRE(known == whole.has_value());
    if (known) FUZZ_REQUIRE(joined == *whole);
}

std::vector<std::string> charsets;

}  // namespace

// The lists are made before the first input, whose time limit they would take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    charsets = charset_names(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static constexpr std::array kCodePages{
        kCodePageSystem, kCodePageGbk, kCodePageUtf8, 1252, 950, 437, 20127};
    FuzzedDataProvider data(bytes, size);
    const bool drop_terminator = data.ConsumeBool();
    const int code_page =
        data.ConsumeBool() ? data.ConsumeIntegral<int>() : data.PickValueInArray(kCodePages);
    const std::string charset = consume_charset_name(data, charsets);
    const Text text = consume_rest_as_text(data);

    check_gbk_conversions(text, drop_terminator);
    check_code_page(text.bytes(), code_page);
    check_wide_gbk(text);
    utf16_to_multibyte(byte_set_from(text.bytes()), code_page);
    url_encode(text, true, true);
    check_charset(text.bytes(), charset);
    return 0;
}
