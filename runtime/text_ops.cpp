#include "runtime/text_ops.h"

#include <algorithm>
#include <string_view>

namespace {

using Bytes = std::string;
using BytesView = std::string_view;

std::size_t clamp_count(int count, std::size_t limit) {
    if (count <= 0) return 0;
    return std::min(static_cast<std::size_t>(count), limit);
}

// Width of the character that begins at `i`: 2 for a GBK lead byte with a byte after it.
std::size_t char_width(BytesView s, std::size_t i) {
    return (is_gbk_lead_byte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

unsigned char fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Letter case is ignored for ASCII letters only: the second byte of a two-byte character
// can be 0x41 to 0x5A or 0x61 to 0x7A too, and it always compares exactly.
bool matches_at(const Bytes& s, std::size_t i, const Bytes& needle, bool ignore_case) {
    if (i + needle.size() > s.size()) return false;
    bool trail_byte = false;
    for (std::size_t k = 0; k < needle.size(); ++k) {
        auto a = static_cast<unsigned char>(s[i + k]);
        auto b = static_cast<unsigned char>(needle[k]);
        if (ignore_case && !trail_byte) {
            a = fold(a);
            b = fold(b);
        }
        if (a != b) return false;
        trail_byte = !trail_byte && char_width(needle, k) == 2;
    }
    return true;
}

// Where the characters lie, read from `from`, learnt lazily and only forward, so that each
// byte is looked at a bounded number of times however many candidates a search checks.
class CharacterBoundaries {
  public:
    CharacterBoundaries(const Bytes& s, std::size_t from) : s_(s), known_(from) {}

    // True when a character begins at `at` (at or after the last position asked about). A
    // byte that cannot lead a two-byte character always ends one, so the lead bytes between
    // the last such byte (or the last known boundary) and `at` must pair up.
    bool begins_at(std::size_t at) {
        std::size_t k = at;
        while (k > known_ && is_gbk_lead_byte(static_cast<unsigned char>(s_[k - 1])))
            --k;
        const bool begins = (at - k) % 2 == 0;
        // Otherwise `at` is the second byte of a character and the next one begins after it.
        known_ = begins ? at : at + 1;
        return begins;
    }

  private:
    const Bytes& s_;
    std::size_t known_;
};

bool is_ascii_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first byte of `needle` that compares exactly whatever the letter case: any byte when
// case counts, otherwise the first that is no ASCII letter (a two-byte character's lead
// byte is none); npos when every byte is a letter.
std::size_t exact_byte_index(const Bytes& needle, bool ignore_case) {
    if (!ignore_case) return 0;
    for (std::size_t k = 0; k < needle.size(); ++k) {
        if (!is_ascii_letter(static_cast<unsigned char>(needle[k]))) return k;
    }
    return Bytes::npos;
}

// 0-based index of the first match at or after 0-based `from` that begins a character,
// counted from `from`. Candidates come from memchr-based searching for a byte that must
// match exactly; each is then compared whole and checked against the character boundaries.
std::size_t find_from(const Bytes& s, const Bytes& needle, std::size_t from, bool ignore_case) {
    if (from >= s.size() || needle.size() > s.size() - from) return Bytes::npos;
    if (needle.empty()) return from;
    CharacterBoundaries boundaries(s, from);
    const std::size_t anchor = exact_byte_index(needle, ignore_case);
    const std::size_t last_start = s.size() - needle.size();
    std::size_t candidate = from;
    while (candidate <= last_start) {
        if (anchor == Bytes::npos) {
            // Every byte of the needle is a letter: look for its first one in either case.
            const auto first = fold(static_cast<unsigned char>(needle[0]));
            while (candidate <= last_start &&
                   fold(static_cast<unsigned char>(s[candidate])) != first)
                ++candidate;
            if (candidate > last_start) break;
        } else if (!ignore_case) {
            candidate = s.find(needle, candidate);
            if (candidate == Bytes::npos) break;
        } else {
            const std::size_t hit = s.find(needle[anchor], candidate + anchor);
            if (hit == Bytes::npos || hit - anchor > last_start) break;
            candidate = hit - anchor;
        }
        if ((!ignore_case || matches_at(s, candidate, needle, true)) &&
            boundaries.begins_at(candidate))
            return candidate;
        ++candidate;
    }
    return Bytes::npos;
}

bool is_blank_at(BytesView s, std::size_t i, std::size_t* width) {
    if (s[i] == ' ') {
        *width = 1;
        return true;
    }
    if (i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xA1 &&
        static_cast<unsigned char>(s[i + 1]) == 0xA1) {
        *width = 2;
        return true;
    }
    return false;
}

// Bytes taken by the blank characters at the start.
std::size_t blanks_at_start(BytesView s) {
    std::size_t i = 0, w = 0;
    while (i < s.size() && is_blank_at(s, i, &w))
        i += w;
    return i;
}

// Start of the run of lead bytes that ends just before `end`.
std::size_t lead_run_start(BytesView s, std::size_t end) {
    while (end > 0 && is_gbk_lead_byte(static_cast<unsigned char>(s[end - 1])))
        --end;
    return end;
}

// Length without the blank characters at the end. It works backwards from the end, so only
// the blanks and the lead bytes right before them are read: a byte that cannot lead a
// two-byte character always ends one, so the lead bytes after it pair up from their first.
std::size_t length_without_end_blanks(BytesView s) {
    std::size_t end = s.size();
    std::size_t run = lead_run_start(s, end);
    while (end > 0) {
        if (run < end) {
            // A lone lead byte at the very end is a character of its own and no blank.
            if ((end - run) % 2 != 0) break;
            if (static_cast<unsigned char>(s[end - 2]) != 0xA1 ||
                static_cast<unsigned char>(s[end - 1]) != 0xA1)
                break;
            end -= 2;
        } else {
            if (s[end - 1] != ' ') break;
            run = lead_run_start(s, end - 1);
            // After an odd run of lead bytes the blank is the second byte of a character.
            if ((end - 1 - run) % 2 != 0) break;
            --end;
        }
    }
    return end;
}

std::size_t start_index(int start) {
    return start < 1 ? 0 : static_cast<std::size_t>(start - 1);
}

}  // namespace

int text_byte_length(const Text& text) {
    return static_cast<int>(text.size());
}

Text text_left(const Text& text, int count) {
    return Text::from_bytes(text.bytes().substr(0, clamp_count(count, text.size())));
}

Text text_right(const Text& text, int count) {
    std::size_t n = clamp_count(count, text.size());
    return Text::from_bytes(text.bytes().substr(text.size() - n));
}

Text text_mid(const Text& text, int start, int count) {
    std::size_t from = start_index(start);
    if (from >= text.size()) return {};
    return Text::from_bytes(text.bytes().substr(from, clamp_count(count, text.size() - from)));
}

int find_text(const Text& text, const Text& needle, int start, bool ignore_case) {
    std::size_t from = start_index(start);
    if (from >= text.size()) return -1;
    std::size_t at = find_from(text.bytes(), needle.bytes(), from, ignore_case);
    return at == Bytes::npos ? -1 : static_cast<int>(at + 1);
}

int find_text_backward(const Text& text, const Text& needle, int start, bool ignore_case) {
    const Bytes& s = text.bytes();
    std::size_t last = start < 1 ? s.size() : std::min(s.size(), start_index(start) + 1);
    int found = -1;
    for (std::size_t i = 0; i < last && i + needle.size() <= s.size(); i += char_width(s, i)) {
        if (matches_at(s, i, needle.bytes(), ignore_case)) found = static_cast<int>(i + 1);
    }
    return found;
}

Text replace_text(const Text& text, const Text& needle, const Text& replacement, int start,
                  int count, bool case_sensitive) {
    const Bytes& s = text.bytes();
    std::size_t from = start_index(start);
    if (needle.empty() || from >= s.size()) return text;
    Bytes out = s.substr(0, from);
    int done = 0;
    std::size_t i = from;
    while (i < s.size()) {
        if ((count < 1 || done < count) && matches_at(s, i, needle.bytes(), !case_sensitive)) {
            out += replacement.bytes();
            i += needle.size();
            ++done;
            continue;
        }
        std::size_t w = char_width(s, i);
        out.append(s, i, w);
        i += w;
    }
    return Text::from_bytes(std::move(out));
}

TextList split_text(const Text& text, const Text& separator, int max_count) {
    TextList pieces;
    const Bytes& s = text.bytes();
    if (s.empty()) return pieces;
    if (separator.empty()) {
        pieces.append(text);
        return pieces;
    }
    std::size_t from = 0;
    while (from < s.size()) {
        if (max_count > 0 && pieces.count() >= max_count) return pieces;
        std::size_t at = find_from(s, separator.bytes(), from, false);
        if (at == Bytes::npos) {
            pieces.append(Text::from_bytes(s.substr(from)));
            return pieces;
        }
        pieces.append(Text::from_bytes(s.substr(from, at - from)));
        from = at + separator.size();
    }
    return pieces;
}

Text trim_start(const Text& text) {
    return Text::from_bytes(text.bytes().substr(blanks_at_start(text.bytes())));
}

Text trim_end(const Text& text) {
    return Text::from_bytes(text.bytes().substr(0, length_without_end_blanks(text.bytes())));
}

Text trim_text(const Text& text) {
    return text_mid_trimmed(text, 1, text_byte_length(text));
}

Text text_mid_trimmed(const Text& text, int start, int count) {
    const std::size_t from = start_index(start);
    if (from >= text.size()) return {};
    BytesView piece = BytesView(text.bytes()).substr(from, clamp_count(count, text.size() - from));
    piece.remove_prefix(blanks_at_start(piece));
    return Text::from_bytes(piece.substr(0, length_without_end_blanks(piece)));
}

Text remove_spaces(const Text& text) {
    const Bytes& s = text.bytes();
    Bytes out;
    std::size_t i = 0, w = 0;
    while (i < s.size()) {
        if (is_blank_at(s, i, &w)) {
            i += w;
            continue;
        }
        w = char_width(s, i);
        out.append(s, i, w);
        i += w;
    }
    return Text::from_bytes(std::move(out));
}

Text to_lower(const Text& text) {
    Bytes s = text.bytes();
    for (std::size_t i = 0; i < s.size(); i += char_width(s, i)) {
        s[i] = static_cast<char>(fold(static_cast<unsigned char>(s[i])));
    }
    return Text::from_bytes(std::move(s));
}

Text char_from_code(int code) {
    return Text::from_bytes(Bytes(1, static_cast<char>(code & 0xFF)));
}

Text spaces(int count) {
    return Text::from_bytes(Bytes(clamp_count(count, 1u << 30), ' '));
}

Text repeat_text(int times, const Text& text) {
    Bytes out;
    for (int i = 0; i < times; ++i)
        out += text.bytes();
    return Text::from_bytes(std::move(out));
}

int compare_text(const Text& a, const Text& b, bool case_sensitive) {
    const Bytes& x = a.bytes();
    const Bytes& y = b.bytes();
    std::size_t n = std::min(x.size(), y.size());
    // Up to a difference both texts have the same bytes, so they step alike.
    bool trail_byte = false;
    for (std::size_t i = 0; i < n; ++i) {
        auto p = static_cast<unsigned char>(x[i]);
        auto q = static_cast<unsigned char>(y[i]);
        if (!case_sensitive && !trail_byte) {
            p = fold(p);
            q = fold(q);
        }
        if (p != q) return p < q ? -1 : 1;
        trail_byte = !trail_byte && char_width(x, i) == 2;
    }
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}
