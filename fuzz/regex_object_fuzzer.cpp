// The regular-expression object over any pattern, subject and settings: every match and
// sub-match position is where its text stands in the subject.
#include <algorithm>
#include <set>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "web/regex_object.h"

namespace {

// Whether the matched text stands in the subject from `position` on. The match went through
// UTF-16, so where it holds a "?" the subject may hold a character that GBK lacks (a pair
// with no character assigned, a byte that starts none): one or two bytes.
bool stands_at(std::string_view subject, std::size_t position, std::string_view matched) {
    std::set<std::size_t> cursors{position};
    for (char c : matched) {
        std::set<std::size_t> next;
        for (std::size_t at : cursors) {
            if (at < subject.size() && subject[at] == c) next.insert(at + 1);
            if (c == '?' && at < subject.size()) {
                next.insert(at + 1);
                if (at + 1 < subject.size()) next.insert(at + 2);
            }
        }
        if (next.empty()) return false;
        cursors = std::move(next);
    }
    return true;
}

void check_position(const Text& subject, const Text& matched, int position) {
    const std::string_view searched(subject.c_str());
    if (position == -1) return;
    FUZZ_REQUIRE(position >= 0 && position <= static_cast<int>(searched.size()));
    FUZZ_REQUIRE(stands_at(searched, static_cast<std::size_t>(position), matched.bytes()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const bool case_sensitive = data.ConsumeBool();
    const bool multiline = data.ConsumeBool();
    const bool global = data.ConsumeBool();
    const bool quote_escape = data.ConsumeBool();
    const Text pattern = consume_text(data, 96);
    const Text replacement = consume_text(data, 32);
    const Text subject = consume_rest_as_text(data);

    regex_object object = regex_create();
    if (!regex_execute(object, pattern, subject, case_sensitive, multiline, global, quote_escape)) {
        FUZZ_REQUIRE(regex_match_count(object) == 0);
        return 0;
    }
    const int count = regex_match_count(object);
    FUZZ_REQUIRE(count >= 0);
    const int groups = regex_submatch_count(object);
    FUZZ_REQUIRE(groups >= 0);
    for (int match = 1; match <= std::min(count, 64); ++match) {
        int position = -2;
        const Text matched = regex_match_text(object, match, &position);
        FUZZ_REQUIRE(position != -1);
        check_position(subject, matched, position);
        for (int group = 1; group <= std::min(groups, 16); ++group) {
            int group_position = -2;
            const Text group_text = regex_submatch_text(object, match, group, &group_position);
            FUZZ_REQUIRE(group_position != -2);
            check_position(subject, group_text, group_position);
        }
    }
    int outside = 0;
    FUZZ_REQUIRE(regex_match_text(object, count + 1, &outside).empty() && outside == -1);
    regex_object copy = regex_copy(object);
    regex_replace(copy, replacement);
    return 0;
}
