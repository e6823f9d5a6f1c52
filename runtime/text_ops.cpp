#include "runtime/text_ops.h"

#include <algorithm>

namespace {

using Bytes = std::string;

std::size_t clamp_count(int count, std::size_t limit) {
    if (count <= 0) return 0;
    return std::min(static_cast<std::size_t>(count), limit);
}

// Width of the character that begins at `i`: 2 for a GBK lead byte with a byte after it.
std::size_t char_width(const Bytes& s, std::size_t i) {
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

// 0-based index of the first match at or after 0-based `from`, stepping by characters.
std::size_t find_from(const Bytes& s, const Bytes& needle, std::size_t from, bool ignore_case) {
    for (std::size_t i = from; i < s.size() && i + needle.size() <= s.size();
         i += char_width(s, i)) {
        if (matches_at(s, i, needle, ignore_case)) return i;
    }
    return Bytes::npos;
}

bool is_blank_at(const Bytes& s, std::size_t i, std::size_t* width) {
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
    const Bytes& s = text.bytes();
    std::size_t i = 0, w = 0;
    while (i < s.size() && is_blank_at(s, i, &w))
        i += w;
    return Text::from_bytes(s.substr(i));
}

Text trim_end(const Text& text) {
    const Bytes& s = text.bytes();
    // Walk by characters so that a trail byte A1 is never taken for half a blank.
    std::size_t keep = 0, i = 0, w = 0;
    while (i < s.size()) {
        if (is_blank_at(s, i, &w)) {
            i += w;
            continue;
        }
        i += char_width(s, i);
        keep = i;
    }
    return Text::from_bytes(s.substr(0, keep));
}

Text trim_text(const Text& text) {
    return trim_end(trim_start(text));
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
