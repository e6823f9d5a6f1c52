// The regular-expression object over any pattern, subject and settings: every match and
// sub-match position lies inside the subject, with room for the text matched there.
#include <algorithm>

#include "fuzz/fuzz_check.h"
#include "web/regex_object.h"

namespace {

void check_position(const Text& subject, const Text& matched, int position) {
    const auto length = static_cast<int>(std::string_view(subject.c_str()).size());
    if (position == -1) return;
    FUZZ_REQUIRE(position >= 0 && position <= length);
    FUZZ_REQUIRE(position + static_cast<int>(matched.size()) <= length);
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
