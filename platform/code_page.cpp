#include "platform/code_page.h"

#include <unictype.h>
#include <uninorm.h>
#include <unistr.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/charset.h"

namespace {

constexpr const char* kWide = "UTF-16LE";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view kReplacementWide{"\xFD\xFF", 2};
constexpr std::string_view kQuestionMarkWide{"?\0", 2};

// The iconv name of a code page, or the empty string when there is none.
std::string charset_of(int code_page) {
    switch (code_page) {
        case 0:  // CP_ACP
        case 1:  // CP_OEMCP
        case 3:  // CP_THREAD_ACP
        case kCodePageGbk:
            return "CP936";
        case kCodePageUtf8:
            return "UTF-8";
        default: {
            if (code_page <= 0) return {};
            std::string name = "CP" + std::to_string(code_page);
            return charset_is_known(name.c_str(), kWide) ? name : std::string();
        }
    }
}

// No combining mark lies below U+0300, so text without such units has nothing to compose.
constexpr std::uint16_t kFirstCombiningMark = 0x0300;

// The character at `units` and the number of units it takes; a lone surrogate reads as
// U+FFFD in one unit.
std::size_t character_at(const std::uint16_t* units, std::size_t left, ucs4_t& character) {
    return static_cast<std::size_t>(u16_mbtouc(&character, units, left));
}

}  // namespace

std::optional<std::string> multibyte_to_wide(std::string_view bytes, int code_page) {
    std::string charset = charset_of(code_page);
    if (charset.empty()) return std::nullopt;
    std::string_view replacement = charset == "UTF-8" ? kReplacementWide : kQuestionMarkWide;
    return convert_charset(bytes, charset.c_str(), kWide, replacement);
}

std::optional<std::string> wide_to_multibyte(std::string_view utf16le, int code_page) {
    std::string charset = charset_of(code_page);
    if (charset.empty()) return std::nullopt;
    std::string_view replacement = charset == "UTF-8" ? kReplacementUtf8 : "?";
    return convert_charset(utf16le, kWide, charset.c_str(), replacement);
}

bool charset_to_wide_in_pieces(std::string_view bytes, const std::string& charset_name,
                               const CharsetSink& sink) {
    // A "/" would pass iconv's error-handling suffixes ("//IGNORE") rather than a name.
    if (charset_name.empty() || charset_name.find('/') != std::string::npos ||
        !charset_is_known(charset_name.c_str(), kWide))
        return false;
    return convert_charset_in_pieces(bytes, charset_name.c_str(), kWide, kReplacementWide, sink);
}

std::optional<std::string> charset_to_wide(std::string_view bytes,
                                           const std::string& charset_name) {
    std::string wide;
    if (!charset_to_wide_in_pieces(bytes, charset_name, [&wide](std::string_view piece) {
            wide.append(piece);
            return true;
        }))
        return std::nullopt;
    return wide;
}

std::string compose_combining_marks(std::string_view utf16le) {
    std::vector<std::uint16_t> units(utf16le.size() / 2);
    bool any_mark = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(utf16le[2 * i]) |
                                              static_cast<unsigned char>(utf16le[2 * i + 1]) << 8);
        any_mark = any_mark || units[i] >= kFirstCombiningMark;
    }
    if (!any_mark) return std::string(utf16le);

    std::vector<std::uint16_t> out;
    out.reserve(units.size());
    const auto append = [&out](const std::uint16_t* from, std::size_t count) {
        out.insert(out.end(), from, from + count);
    };
    // Each stretch of one character and the marks after it is composed on its own: the
    // normal form of the whole text would also replace characters that need no composing
    // (CJK compatibility ideographs that GBK holds, among them).
    std::size_t start = 0;
    while (start < units.size()) {
        ucs4_t character = 0;
        const std::size_t base_end =
            start + character_at(&units[start], units.size() - start, character);
        std::size_t end = base_end;
        while (end < units.size()) {
            const std::size_t length = character_at(&units[end], units.size() - end, character);
            if (!uc_is_general_category(character, UC_CATEGORY_M)) break;
            end += length;
        }
        std::size_t composed_length = 0;
        std::uint16_t* composed =
            end > base_end
                ? u16_normalize(UNINORM_NFC, &units[start], end - start, nullptr, &composed_length)
                : nullptr;
        if (composed) {
            append(composed, composed_length);
            std::free(composed);
        } else {
            append(&units[start], end - start);
        }
        start = end;
    }

    std::string result;
    result.reserve(out.size() * 2 + 1);
    for (std::uint16_t unit : out) {
        result += static_cast<char>(unit & 0xFF);
        result += static_cast<char>(unit >> 8);
    }
    if (utf16le.size() % 2) result += utf16le.back();
    return result;
}
