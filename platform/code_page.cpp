#include "platform/code_page.h"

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
