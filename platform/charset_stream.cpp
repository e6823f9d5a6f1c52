#include "platform/charset_stream.h"

#include "platform/charset_labels.h"
#include "platform/code_page.h"

namespace {

// The wide text up to its first zero unit, without a leading byte-order mark: the mark
// says how the bytes were written and is not part of the page.
std::string_view page_units(std::string_view wide) {
    if (wide.starts_with(std::string_view("\xFF\xFE", 2))) wide.remove_prefix(2);
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2)
        if (wide[i] == '\0' && wide[i + 1] == '\0') return wide.substr(0, i);
    return wide;
}

}  // namespace

bool redecode_body_text(const ByteSet& body_bytes, const Text& charset, Text& page_text) {
    const std::optional<std::string_view> converter = converter_for_charset_label(charset.c_str());
    if (!converter) return false;
    if (*converter == kReplacementConverter) {
        // The whole body reads as one replacement character, which GBK writes as "?".
        page_text = body_bytes.empty() ? Text() : Text::from_bytes("?");
        return true;
    }
    std::optional<std::string> wide =
        charset_to_wide(byte_set_view(body_bytes), std::string(*converter));
    if (!wide) return false;
    page_text = Text::from_bytes(*wide_to_multibyte(page_units(*wide), kCodePageGbk));
    return true;
}
