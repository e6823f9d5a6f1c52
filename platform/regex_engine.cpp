#include "platform/regex_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Pcre2Free {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using CompiledPattern = std::unique_ptr<pcre2_code, Pcre2Free>;

// Matching runs over UTF-8: the GBK text up to its first zero byte, always valid UTF-8,
// with "?" for each unassigned pair or stray byte.
std::string utf8_of(const Text& text) {
    return to_utf8(Text::from_bytes(text.c_str()));
}

std::size_t utf8_char_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Where each position of the UTF-8 form of a GBK text lies in the GBK bytes. Every GBK
// character (gbk_char_length) converts to exactly one UTF-8 character, an unassigned pair
// or a stray byte to one "?", so the two are walked side by side and every byte of the
// subject counts once, whatever it read as. A position inside a UTF-8 character maps to
// that character's start.
class GbkOffsets {
  public:
    GbkOffsets(std::string_view gbk, std::string_view utf8) : offsets_(utf8.size() + 1) {
        std::size_t from = 0, to = 0;
        while (to < utf8.size()) {
            const std::size_t end = std::min(to + utf8_char_length(utf8[to]), utf8.size());
            std::fill(offsets_.begin() + static_cast<std::ptrdiff_t>(to),
                      offsets_.begin() + static_cast<std::ptrdiff_t>(end), static_cast<int>(from));
            from = std::min(from + gbk_char_length(gbk.substr(from)), gbk.size());
            to = end;
        }
        offsets_.back() = static_cast<int>(from);
    }

    int at(std::size_t position) const { return offsets_[position]; }

    // The GBK bytes of the stretch between two UTF-8 positions; empty for a group that took
    // no part or ends before it starts.
    Text text(std::string_view gbk, PCRE2_SIZE start, PCRE2_SIZE end) const {
        if (start == PCRE2_UNSET || end < start) return {};
        return Text::from_bytes(gbk.substr(at(start), at(end) - at(start)));
    }

  private:
    std::vector<int> offsets_;
};

// The pattern with every "^" and "$" outside a character class widened to stop at a
// carriage return as well. In multi-line mode the class ends lines at a line feed or a
// carriage return, while the dot stops at a line feed only; PCRE2 has one newline
// convention for both, so it keeps the line feed and the anchors learn the other.
std::string with_carriage_return_anchors(std::string_view pattern) {
    std::string out;
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
        } else if (in_class) {
            in_class = c != ']';
            out += c;
        } else if (c == '[') {
            in_class = true;
            out += c;
            // A "]" first in the class, after an optional "^", is a member, not its end.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') out += pattern[++i];
        } else if (c == '^') {
            out += "(?:^|(?<=\\r))";
        } else if (c == '$') {
            out += "(?:$|(?=\\r))";
        } else {
            out += c;
        }
    }
    return out;
}

CompiledPattern compile(const RegexEngine& engine) {
    // JavaScript-style \u and \x escapes and unset back references that match the empty
    // text, as in the script engine; no UCP, so \w, \d, \s and \b stay ASCII.
    uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF;
    if (engine.ignore_case) options |= PCRE2_CASELESS;
    // Without multi-line mode "$" matches only at the very end, not before a final LF.
    // A "^" also matches after a line feed that ends the subject.
    options |= engine.multiline ? PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX : PCRE2_DOLLAR_ENDONLY;
    std::unique_ptr<pcre2_compile_context, Pcre2Free> context(
        pcre2_compile_context_create(nullptr));
    if (!context) return nullptr;
    // A line feed alone ends a line: the dot stops at it and matches a carriage return.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    std::string pattern = utf8_of(engine.pattern);
    if (engine.multiline) pattern = with_carriage_return_anchors(pattern);
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    return CompiledPattern(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                         pattern.size(), options, &error, &error_offset,
                                         context.get()));
}

// Calls on_match(ovector) for the first match, or for every match when `global`; after an
// empty match the next search starts one character further on. False when a run fails
// (the match limit of PCRE2 included); no match is not a failure.
template <typename OnMatch>
bool for_each_match(const pcre2_code* code, bool global, std::string_view subject,
                    OnMatch on_match) {
    std::unique_ptr<pcre2_match_data, Pcre2Free> data(
        pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data) return false;
    // The subject is valid UTF-8 by construction; checking it once is enough.
    uint32_t check = 0;
    std::size_t offset = 0;
    while (offset <= subject.size()) {
        int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                             offset, check, data.get(), nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) return false;
        check = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        on_match(ovector);
        if (!global) break;
        offset = ovector[1];
        if (ovector[1] == ovector[0]) {
            if (offset >= subject.size()) break;
            offset += utf8_char_length(subject[offset]);
        }
    }
    return true;
}

uint32_t capture_count(const pcre2_code* code) {
    uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    return count;
}

std::string_view group_text(std::string_view subject, const PCRE2_SIZE* ovector, uint32_t group) {
    PCRE2_SIZE start = ovector[2 * group], end = ovector[2 * group + 1];
    if (start == PCRE2_UNSET || end < start) return {};
    return subject.substr(start, end - start);
}

// The replacement with its "$" forms expanded for one match: $$ a dollar, $& the match,
// $` the subject before it, $' the subject after it, $n and $nn a group that the pattern
// has (two digits first, as in JavaScript); any other "$" stays as it is.
void append_replacement(std::string& out, std::string_view replacement, std::string_view subject,
                        const PCRE2_SIZE* ovector, uint32_t groups) {
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        char c = replacement[i];
        char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        if (c != '$' || next == '\0') {
            out += c;
        } else if (next == '$') {
            out += '$', ++i;
        } else if (next == '&') {
            out += group_text(subject, ovector, 0), ++i;
        } else if (next == '`') {
            out += subject.substr(0, ovector[0]), ++i;
        } else if (next == '\'') {
            out += subject.substr(ovector[1]), ++i;
        } else if (is_digit(next)) {
            uint32_t one = static_cast<uint32_t>(next - '0');
            char after = i + 2 < replacement.size() ? replacement[i + 2] : '\0';
            uint32_t two = is_digit(after) ? one * 10 + static_cast<uint32_t>(after - '0') : 0;
            if (two >= 1 && two <= groups) {
                out += group_text(subject, ovector, two), i += 2;
            } else if (one >= 1 && one <= groups) {
                out += group_text(subject, ovector, one), i += 1;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
}

}  // namespace

std::optional<RegexMatches> RegexEngine::execute(const Text& subject) const {
    CompiledPattern code = compile(*this);
    if (!code) return std::nullopt;
    uint32_t groups = capture_count(code.get());
    // Values are the subject's own bytes, so a character that read as "?" keeps its bytes.
    const std::string_view gbk_subject(subject.c_str());
    std::string utf8 = utf8_of(subject);
    const GbkOffsets offsets(gbk_subject, utf8);
    RegexMatches matches;
    bool ran = for_each_match(code.get(), global, utf8, [&](const PCRE2_SIZE* ovector) {
        RegexMatch match;
        match.value = offsets.text(gbk_subject, ovector[0], ovector[1]);
        match.byte_offset = offsets.at(ovector[0]);
        for (uint32_t group = 1; group <= groups; ++group) {
            RegexSubmatch submatch;
            if (ovector[2 * group] != PCRE2_UNSET) {
                submatch.value =
                    offsets.text(gbk_subject, ovector[2 * group], ovector[2 * group + 1]);
                submatch.byte_offset = offsets.at(ovector[2 * group]);
            }
            match.submatches.push_back(std::move(submatch));
        }
        matches.push_back(std::move(match));
    });
    if (!ran) return std::nullopt;
    return matches;
}

std::optional<Text> RegexEngine::replace(const Text& subject, const Text& replacement) const {
    CompiledPattern code = compile(*this);
    if (!code) return std::nullopt;
    uint32_t groups = capture_count(code.get());
    std::string utf8 = utf8_of(subject);
    std::string with = utf8_of(replacement);
    std::string out;
    std::size_t copied = 0;
    bool ran = for_each_match(code.get(), global, utf8, [&](const PCRE2_SIZE* ovector) {
        out.append(utf8, copied, ovector[0] - copied);
        append_replacement(out, with, utf8, ovector, groups);
        copied = ovector[1];
    });
    if (!ran) return std::nullopt;
    out.append(utf8, copied);
    return gbk(out);
}
