#include "runtime/ini_file.h"

#include <optional>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/text_ops.h"

namespace {

using Bytes = std::string;

// The longest value a read gives: the 10,240-byte buffer less its terminating zero.
constexpr std::size_t kMaxValueBytes = 10239;

struct Line {
    Bytes content;  // without its line break
    Bytes end;      // "\r\n", "\n" or, for a last line without one, empty
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

Bytes trim_blanks(const Bytes& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && is_blank(s[from]))
        ++from;
    while (to > from && is_blank(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

// Names match without regard to the letter case of ASCII letters; GBK characters are
// compared whole, so their second bytes are never folded.
bool same_name(const Bytes& a, const Bytes& b) {
    return to_lower(Text::from_bytes(a)) == to_lower(Text::from_bytes(b));
}

std::vector<Line> split_lines(const Bytes& s) {
    std::vector<Line> lines;
    std::size_t from = 0;
    while (from < s.size()) {
        const std::size_t at = s.find('\n', from);
        if (at == Bytes::npos) {
            lines.push_back({s.substr(from), {}});
            break;
        }
        const bool crlf = at > from && s[at - 1] == '\r';
        const std::size_t content_end = crlf ? at - 1 : at;
        lines.push_back({s.substr(from, content_end - from), crlf ? "\r\n" : "\n"});
        from = at + 1;
    }
    return lines;
}

// 0-based index of the first "]" that is a character of its own: the second byte of a
// two-byte GBK character can be 0x5D too.
std::size_t closing_bracket(const Bytes& s) {
    const int at = find_text(Text::from_bytes(s), Text::from_bytes("]"));
    return at < 1 ? Bytes::npos : static_cast<std::size_t>(at - 1);
}

// The name of a "[name]" line, trimmed; nothing for any other line.
std::optional<Bytes> section_of(const Bytes& line) {
    const Bytes trimmed = trim_blanks(line);
    if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
    const Bytes inside = trimmed.substr(1);
    return trim_blanks(inside.substr(0, closing_bracket(inside)));
}

// Where the "=" of a "key=value" line stands; nothing for comments and other lines.
std::optional<std::size_t> equals_of(const Bytes& line) {
    const Bytes trimmed = trim_blanks(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') return std::nullopt;
    const std::size_t at = line.find('=');
    if (at == Bytes::npos) return std::nullopt;
    return at;
}

bool is_key_line(const Bytes& line, const Bytes& key) {
    const auto at = equals_of(line);
    return at && same_name(trim_blanks(line.substr(0, *at)), key);
}

// Index of the first line of the named section, and the end of its lines.
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> find_section(const std::vector<Line>& lines, const Bytes& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = section_of(lines[i].content);
        if (!name || !same_name(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !section_of(lines[end].content))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

// A value read back loses its surrounding blanks and one pair of matching quotes.
Bytes unquote(const Bytes& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Quotes a value that the reading would otherwise change, so it reads back as written.
Bytes quote_if_needed(const Bytes& value) {
    if (value.empty()) return value;
    const bool edges_blank = is_blank(value.front()) || is_blank(value.back());
    if (edges_blank || unquote(value) != value) return "\"" + value + "\"";
    return value;
}

// Cuts to the buffer's size without splitting a two-byte character.
Bytes cut_to_buffer(const Bytes& value) {
    if (value.size() <= kMaxValueBytes) return value;
    std::size_t i = 0;
    while (i < kMaxValueBytes) {
        const std::size_t width =
            (is_gbk_lead_byte(static_cast<unsigned char>(value[i])) && i + 1 < value.size()) ? 2
                                                                                             : 1;
        if (i + width > kMaxValueBytes) break;
        i += width;
    }
    return value.substr(0, i);
}

bool has_line_break(const Bytes& s) {
    return s.find_first_of("\r\n") != Bytes::npos;
}

// The raw value of `key` in `section` (blanks and one pair of quotes taken off, not cut to
// the read buffer), or nothing when the section or the key is missing.
std::optional<Bytes> value_in(const std::vector<Line>& lines, const Bytes& section,
                              const Bytes& key) {
    const auto range = find_section(lines, section);
    if (!range) return std::nullopt;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Bytes& line = lines[i].content;
        if (is_key_line(line, key)) return unquote(trim_blanks(line.substr(*equals_of(line) + 1)));
    }
    return std::nullopt;
}

// `lines` with `key` in `section` set to `value`: the first such key's value replaced, or
// the key added after its section's last entry, or the section added at the end. False
// when the result would not read back as written: a name that another line would hide or
// that the reading would cut ("=" in a key, a key taken for a comment or a section, a
// section name whose "]" the reading takes for the second byte of a character), so that
// no write is ever accepted that a read cannot find again.
bool set_value(std::vector<Line>& lines, const Bytes& section, const Bytes& key,
               const Bytes& value) {
    // Empty names and line breaks are refused outright: a line break would add lines of
    // its own to the file even where the value happened to read back.
    if (section.empty() || key.empty()) return false;
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return false;

    const Bytes new_line_end = (!lines.empty() && lines.front().end == "\r\n") ? "\r\n" : "\n";
    const Bytes encoded = quote_if_needed(value);
    // A last line without its line break gets one before anything follows it. When that
    // line ends in a lone CR, the CR stays its own byte: a bare LF after it would make the
    // two one line end and change the line's value.
    const auto terminate_last = [&] {
        if (lines.empty() || !lines.back().end.empty()) return;
        lines.back().end = lines.back().content.ends_with('\r') ? "\r\n" : new_line_end;
    };
    const auto range = find_section(lines, section);
    if (!range) {
        terminate_last();
        lines.push_back({"[" + section + "]", new_line_end});
        lines.push_back({key + "=" + encoded, new_line_end});
    } else {
        bool replaced = false;
        for (std::size_t i = range->header + 1; i < range->end && !replaced; ++i) {
            Bytes& line = lines[i].content;
            if (!is_key_line(line, key)) continue;
            line = line.substr(0, *equals_of(line)) + "=" + encoded;
            replaced = true;
        }
        if (!replaced) {
            // After the section's last entry, ahead of the blank lines that part sections.
            std::size_t at = range->end;
            while (at > range->header + 1 && trim_blanks(lines[at - 1].content).empty())
                --at;
            if (at == lines.size()) terminate_last();
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         Line{key + "=" + encoded, new_line_end});
        }
    }
    return value_in(lines, section, key) == value;
}

bool write_lines(const Text& file, const std::vector<Line>& lines) {
    Bytes out;
    for (const Line& line : lines)
        out += line.content + line.end;
    return replace_file_contents(file, byte_set_from(out));
}

}  // namespace

Text read_ini_value(const Text& file, const Text& section, const Text& key,
                    const Text& default_value) {
    ByteSet bytes;
    if (!read_file_bytes(file, bytes)) return default_value;
    const auto value = value_in(split_lines(Bytes(byte_set_view(bytes))),
                                trim_blanks(section.bytes()), trim_blanks(key.bytes()));
    return value ? Text::from_bytes(cut_to_buffer(*value)) : default_value;
}

bool write_ini_value(const Text& file, const Text& section, const Text& key, const Text& value) {
    if (file.empty()) return false;
    ByteSet bytes;
    // A file that exists but cannot be read must not be replaced by one that lacks its lines.
    if (file_exists(file) && !read_file_bytes(file, bytes)) return false;
    std::vector<Line> lines = split_lines(Bytes(byte_set_view(bytes)));
    return set_value(lines, trim_blanks(section.bytes()), trim_blanks(key.bytes()),
                     value.bytes()) &&
           write_lines(file, lines);
}

bool replace_ini_file(const Text& file, const Text& section, const Text& key, const Text& value) {
    std::vector<Line> lines;
    return !file.empty() &&
           set_value(lines, trim_blanks(section.bytes()), trim_blanks(key.bytes()),
                     value.bytes()) &&
           write_lines(file, lines);
}
