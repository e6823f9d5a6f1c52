#include "platform/charset_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/charset_labels.h"
#include "platform/code_page.h"

namespace {

// A body is converted in steps of about this size, and the wide text made of it goes on to
// GBK in steps of this size, so that a large body is never held as UTF-16 in full.
constexpr std::size_t kStepBytes = 1 << 20;

constexpr std::string_view kByteOrderMark("\xFF\xFE", 2);

// Converters with no shift state and nothing held back for a following character, in
// which a byte below 0x30 always stands for itself: it is never part of a longer sequence,
// so it ends whatever sequence came before it. Converted in pieces cut right after such a
// byte, a body gives exactly what it gives converted whole.
constexpr std::array<std::string_view, 30> kPieceableConverters = {
    "UTF-8",       "CP936",       "GB18030",     "CP932",       "EUC-JP",     "CP949",
    "ASCII",       "CP1250",      "CP1251",      "CP1252",      "CP1253",     "CP1254",
    "CP1256",      "CP1257",      "CP874",       "IBM866",      "ISO-8859-2", "ISO-8859-3",
    "ISO-8859-4",  "ISO-8859-5",  "ISO-8859-6",  "ISO-8859-7",  "ISO-8859-8", "ISO-8859-10",
    "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16", "KOI8-R",     "KOI8-U",
};

bool converts_in_pieces(std::string_view converter) {
    return std::find(kPieceableConverters.begin(), kPieceableConverters.end(), converter) !=
           kPieceableConverters.end();
}

// The page made from the body's wide text as it comes: up to its first zero character, a
// leading byte-order mark left out, each step turned into GBK.
class PageBuilder {
  public:
    PageBuilder(std::size_t expected_bytes, std::size_t step_bytes) : step_bytes_(step_bytes) {
        // Room for a page as long as the body at once, so that a large page is not copied
        // into larger room as it grows.
        page_.reserve(expected_bytes);
    }

    // Takes the next wide units; false once the page has ended at a zero character.
    bool take(std::string_view units) {
        // The mark says how the bytes were written and is not part of the page.
        if (at_start_ && units.starts_with(kByteOrderMark)) units.remove_prefix(2);
        at_start_ = false;
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            if (units[i] == '\0' && units[i + 1] == '\0') {
                wide_.append(units.substr(0, i));  // the page ends at its first zero
                ended_ = true;
                return false;
            }
        }
        wide_.append(units);
        if (wide_.size() >= step_bytes_) to_gbk(false);
        return true;
    }

    bool ended() const { return ended_; }

    Text finish() {
        to_gbk(true);
        return Text::from_bytes(std::move(page_));
    }

  private:
    void to_gbk(bool at_end) {
        std::size_t whole = wide_.size();
        // A surrogate pair can straddle two pieces: its first half waits for the second.
        if (!at_end && whole >= 2 && (static_cast<unsigned char>(wide_[whole - 1]) & 0xFC) == 0xD8)
            whole -= 2;
        page_ += *wide_to_multibyte(std::string_view(wide_).substr(0, whole), kCodePageGbk);
        wide_.erase(0, whole);
    }

    std::size_t step_bytes_;
    std::string page_;
    std::string wide_;  // whole characters, not yet in GBK
    bool at_start_ = true;
    bool ended_ = false;
};

bool convert_into(std::string_view bytes, const std::string& converter, PageBuilder& page) {
    return charset_to_wide_in_pieces(bytes, converter,
                                     [&page](std::string_view units) { return page.take(units); });
}

// Where a step of `pending` may end: right after its last byte below 0x30, looked for from
// `from` on, since the bytes before it hold none (0 when there is none: the step waits for
// more).
std::size_t step_end(std::string_view pending, std::size_t from) {
    for (std::size_t at = pending.size(); at > from; --at)
        if (static_cast<unsigned char>(pending[at - 1]) < 0x30) return at;
    return 0;
}

}  // namespace

bool redecode_body_text(std::string_view body_bytes, const Text& charset, Text& page_text) {
    const std::optional<std::string_view> converter = converter_for_charset_label(charset.c_str());
    if (!converter) return false;
    if (*converter == kReplacementConverter) {
        // The whole body reads as one replacement character, which GBK writes as "?".
        page_text = body_bytes.empty() ? Text() : Text::from_bytes("?");
        return true;
    }
    PageBuilder page(body_bytes.size(), kStepBytes);
    if (!convert_into(body_bytes, std::string(*converter), page)) return false;
    page_text = page.finish();
    return true;
}

bool redecode_body_text(const ByteSet& body_bytes, const Text& charset, Text& page_text) {
    return redecode_body_text(byte_set_view(body_bytes), charset, page_text);
}

bool redecode_body_pieces(const BodyPieceSource& next_piece, std::size_t body_size,
                          const Text& charset, Text& page_text) {
    return redecode_body_pieces(next_piece, body_size, charset, page_text, kStepBytes);
}

bool redecode_body_pieces(const BodyPieceSource& next_piece, std::size_t body_size,
                          const Text& charset, Text& page_text, std::size_t step_bytes) {
    step_bytes = std::max<std::size_t>(step_bytes, 1);
    const std::optional<std::string_view> converter = converter_for_charset_label(charset.c_str());
    if (!converter || (*converter != kReplacementConverter &&
                       !charset_is_known(std::string(*converter).c_str(), "UTF-16LE")))
        return false;
    std::string pending;
    bool pieces_left = true;
    const auto take_pieces = [&](std::size_t until) {
        while (pieces_left && pending.size() < until)
            pieces_left = next_piece(pending);
    };
    if (*converter == kReplacementConverter || !converts_in_pieces(*converter)) {
        pending.reserve(body_size);
        take_pieces(SIZE_MAX);
        return redecode_body_text(pending, charset, page_text);
    }
    const std::string converter_name(*converter);
    PageBuilder page(body_size, step_bytes);
    // What is left of `pending` after a step holds no byte below 0x30, so a step can only
    // end in what is taken next.
    while (!page.ended() && (pieces_left || !pending.empty())) {
        const std::size_t left_over = pending.size();
        take_pieces(left_over + step_bytes);
        const std::size_t end = pieces_left ? step_end(pending, left_over) : pending.size();
        if (end == 0) continue;
        convert_into(std::string_view(pending).substr(0, end), converter_name, page);
        pending.erase(0, end);
    }
    page_text = page.finish();
    return true;
}
