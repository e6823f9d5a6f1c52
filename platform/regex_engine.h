// A regular-expression engine with the syntax and behaviour of the script engine's
// regular-expression class: Perl-like classes where \w, \d, \s and \b are ASCII only, lazy
// quantifiers, sub-matches, a dot that matches anything but a line feed, "^" and "$" at line
// feeds and carriage returns in multi-line mode and only at the very ends otherwise, and
// replacements written with $1 .. $99, $&, $`, $' and $$. Subjects, patterns and results are
// GBK texts; matching runs over their characters, not their bytes.
#pragma once

#include <optional>
#include <vector>

#include "runtime/text.h"

struct RegexSubmatch {
    Text value;            // empty when the group took no part in the match
    int byte_offset = -1;  // 0-based byte offset in the GBK subject; -1 when it took none
};

struct RegexMatch {
    Text value;
    int byte_offset = 0;                    // 0-based byte offset in the GBK subject
    std::vector<RegexSubmatch> submatches;  // one per capturing group, group 1 first
};

using RegexMatches = std::vector<RegexMatch>;

// The class's properties and its two methods. Texts are read up to their first zero byte,
// as the zero-terminated strings they are. A run is bounded: a pattern that would
// backtrack without end fails like an invalid one instead of hanging the program.
class RegexEngine {
  public:
    Text pattern;
    bool ignore_case = false;
    bool multiline = false;
    bool global = false;  // every match rather than the first only

    // The matches in `subject`, in order (empty when nothing matched); nullopt when the
    // pattern is invalid or the run failed.
    std::optional<RegexMatches> execute(const Text& subject) const;
    // `subject` with `replacement` put in place of the matches; nullopt as for execute.
    std::optional<Text> replace(const Text& subject, const Text& replacement) const;
};
