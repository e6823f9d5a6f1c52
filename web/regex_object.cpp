/*
 * Carries out the regex record's operations. A run builds a new engine from the pattern and
 * settings, keeps its own copy of the subject, and stores the engine's match collection. The
 * readers then look matches up by 1-based number through match_at. Each record created by
 * regex_create owes one COM uninitialisation, tracked by holds_com: moves hand this debt on,
 * copies never take it, and destroy pays it once.
 */
#include "web/regex_object.h"

#include <utility>

#include "platform/com_apartment.h"
#include "runtime/text_ops.h"

namespace {

// Turns a 1-based match number into an index, or null when there is no collection, the number is
// below 1 or it is past the count. With 3 matches, number 3 gives index 2 and number 4 gives null.
const RegexMatch* match_at(const regex_object& object, int match_number) {
    if (!object.matches || match_number < 1 ||
        static_cast<std::size_t>(match_number) > object.matches->size())
        return nullptr;
    return &(*object.matches)[static_cast<std::size_t>(match_number) - 1];
}

}  // namespace

const regex_operation_table regex_operations = {
    regex_destroy, regex_copy,        regex_execute,    regex_noop_method,   regex_get_pattern,
    regex_replace, regex_match_count, regex_match_text, regex_submatch_text, regex_submatch_count,
};

// The exchange clears the source's flag, so the moved-from record's destructor does not
// uninitialise COM a second time.
regex_object::regex_object(regex_object&& other) noexcept
    : operations(other.operations),
      regexp(std::move(other.regexp)),
      matches(std::move(other.matches)),
      subject(std::move(other.subject)),
      holds_com(std::exchange(other.holds_com, false)) {}

regex_object& regex_object::operator=(regex_object&& other) noexcept {
    if (this != &other) {
        // Pays this record's own COM debt before taking over the source's; without this step one
        // uninitialisation would be lost.
        regex_destroy(*this);
        operations = other.operations;
        regexp = std::move(other.regexp);
        matches = std::move(other.matches);
        subject = std::move(other.subject);
        holds_com = std::exchange(other.holds_com, false);
    }
    return *this;
}

regex_object::~regex_object() {
    regex_destroy(*this);
}

regex_object regex_create() {
    regex_object object;
    object.holds_com = true;
    com_init();
    return object;
}

void regex_destroy(regex_object& object) {
    object.regexp.reset();
    object.matches.reset();
    object.subject = Text();
    // Clearing the flag makes a second destroy, or the destructor after an explicit destroy, leave
    // COM alone.
    if (std::exchange(object.holds_com, false)) com_uninit();
}

regex_object regex_copy(const regex_object& object) {
    regex_object copy;
    copy.operations = object.operations;
    // Engine and matches are shared through the pointers, and holds_com stays false, so destroying
    // the copy leaves the COM count alone.
    copy.regexp = object.regexp;
    copy.matches = object.matches;
    copy.subject = object.subject;
    return copy;
}

bool regex_execute(regex_object& object, const Text& pattern, const Text& subject_text,
                   bool case_sensitive, bool multiline, bool global, bool quote_escape) {
    // Cleared first, so a failed run cannot leave the previous run's matches readable.
    object.regexp.reset();
    object.matches.reset();

    auto engine = std::make_shared<RegexEngine>();
    engine->ignore_case = !case_sensitive;
    engine->multiline = multiline;
    engine->global = global;
    engine->pattern = quote_escape ? replace_text(pattern, gbk("#引号"), gbk("\"")) : pattern;
    object.regexp = engine;
    // The matches are found in this stored copy, which is also what regex_replace later rewrites.
    object.subject = subject_text;

    if (auto found = engine->execute(object.subject))
        object.matches = std::make_shared<const RegexMatches>(std::move(*found));
    // An empty match collection still counts as success here, since the pointer is set.
    return object.matches != nullptr;
}

void regex_noop_method(regex_object&) {}

Text regex_get_pattern(const regex_object& object) {
    return object.regexp ? object.regexp->pattern : Text();
}

Text regex_replace(const regex_object& object, const Text& replacement) {
    if (!object.regexp) return Text();
    return object.regexp->replace(object.subject, replacement).value_or(Text());
}

int regex_match_count(const regex_object& object) {
    return object.matches ? static_cast<int>(object.matches->size()) : 0;
}

Text regex_match_text(const regex_object& object, int match_number, int* position) {
    const RegexMatch* match = match_at(object, match_number);
    if (position) *position = match ? match->byte_offset : -1;
    return match ? match->value : Text();
}

Text regex_submatch_text(const regex_object& object, int match_number, int group_number,
                         int* position) {
    const RegexMatch* match = match_at(object, match_number);
    const RegexSubmatch* group = nullptr;
    if (match && group_number >= 1 &&
        static_cast<std::size_t>(group_number) <= match->submatches.size())
        group = &match->submatches[static_cast<std::size_t>(group_number) - 1];
    if (position) *position = group ? group->byte_offset : -1;
    return group ? group->value : Text();
}

int regex_submatch_count(const regex_object& object) {
    const RegexMatch* first = match_at(object, 1);
    return first ? static_cast<int>(first->submatches.size()) : 0;
}
