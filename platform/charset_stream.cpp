#include "platform/charset_stream.h"

#include "platform/charset_labels.h"
#include "platform/code_page.h"

namespace {

// Wide text gathered before it goes on to GBK: the page is converted in steps of this size,
// so that a large body is never held as UTF-16 in full.
constexpr std::size_t kWideStepBytes = 1 << 20;

constexpr std::string_view kByteOrderMark("\xFF\xFE", 2);

}  // namespace

bool redecode_body_text(std::string_view body_bytes, const Text& charset, Text& page_text) {
    const std::optional<std::string_view> converter = converter_for_charset_label(charset.c_str());
    if (!converter) return false;
    if (*converter == kReplacementConverter) {
        // The whole body reads as one replacement character, which GBK writes as "?".
        page_text = body_bytes.empty() ? Text() : Text::from_bytes("?");
        return true;
    }
    std::string page;
    // Room for a page as long as the body at once, so that a large page is not copied into
    // larger room as it grows.
    page.reserve(body_bytes.size());
    std::string wide;  // whole characters, not yet in GBK
    bool at_start = true;
    const auto to_gbk = [&](bool at_end) {
        std::size_t whole = wide.size();
        // A surrogate pair can straddle two pieces: its first half waits for the second.
        if (!at_end && whole >= 2 && (static_cast<unsigned char>(wide[whole - 1]) & 0xFC) == 0xD8)
            whole -= 2;
        page += *wide_to_multibyte(std::string_view(wide).substr(0, whole), kCodePageGbk);
        wide.erase(0, whole);
    };
    const bool known =
        charset_to_wide_in_pieces(body_bytes, std::string(*converter), [&](std::string_view units) {
            // The mark says how the bytes were written and is not part of the page.
            if (at_start && units.starts_with(kByteOrderMark)) units.remove_prefix(2);
            at_start = false;
            for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
                if (units[i] == '\0' && units[i + 1] == '\0') {
                    wide.append(units.substr(0, i));  // the page ends at its first zero
                    return false;
                }
            }
            wide.append(units);
            if (wide.size() >= kWideStepBytes) to_gbk(false);
            return true;
        });
    if (!known) return false;
    to_gbk(true);
    page_text = Text::from_bytes(std::move(page));
    return true;
}

bool redecode_body_text(const ByteSet& body_bytes, const Text& charset, Text& page_text) {
    return redecode_body_text(byte_set_view(body_bytes), charset, page_text);
}
