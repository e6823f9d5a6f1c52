// The program's regular-expression object: a record that holds an engine with the pattern
// and settings of its last run, that run's matches and the text it searched, called through
// a constant table of ten operations. Creating one initialises COM on the calling thread and
// destroying it uninitialises COM, so each object's life is one nested pair of the counts
// kept by platform/com_apartment.h. Texts are GBK; numbers and positions are 1-based in,
// and no operation fails loudly: a failed or missing run reads as the empty text or 0.
#pragma once

#include <memory>

#include "platform/regex_engine.h"
#include "runtime/text.h"

struct regex_object;

// The operations in the order of their slots.
struct regex_operation_table {
    void (*destroy)(regex_object& object);
    regex_object (*copy)(const regex_object& object);
    bool (*execute)(regex_object& object, const Text& pattern, const Text& subject_text,
                    bool case_sensitive, bool multiline, bool global, bool quote_escape);
    void (*noop_method)(regex_object& object);
    Text (*get_pattern)(const regex_object& object);
    Text (*replace)(const regex_object& object, const Text& replacement);
    int (*match_count)(const regex_object& object);
    Text (*match_text)(const regex_object& object, int match_number, int* position);
    Text (*submatch_text)(const regex_object& object, int match_number, int group_number,
                          int* position);
    int (*submatch_count)(const regex_object& object);
};

extern const regex_operation_table regex_operations;

struct regex_object {
    const regex_operation_table* operations = &regex_operations;
    std::shared_ptr<const RegexEngine> regexp;    // pattern and settings of the last run
    std::shared_ptr<const RegexMatches> matches;  // empty when the last run failed
    Text subject;                                 // the text the last run searched
    // Whether this record still owes the COM uninitialisation that its creation made; a
    // copy owes none, and a second destruction undoes nothing more.
    bool holds_com = false;

    regex_object() = default;
    regex_object(const regex_object&) = delete;
    regex_object& operator=(const regex_object&) = delete;
    regex_object(regex_object&& other) noexcept;
    regex_object& operator=(regex_object&& other) noexcept;
    // Destroys the object (regex_destroy) when nobody did.
    ~regex_object();
};

// A new object with nothing run yet; initialises COM once.
regex_object regex_create();

// Slot 0: releases the engine, the matches and the subject, and uninitialises COM once for
// the creation of this record (nothing more on a copy or on a second call).
void regex_destroy(regex_object& object);
// Slot 1: a new record sharing the engine and the matches, with its own copy of the
// subject. It does not initialise COM.
regex_object regex_copy(const regex_object& object);
// Slot 2: runs `pattern` over `subject_text`; true when the run gave a match collection
// (for every valid pattern, matched or not), false for an invalid pattern. With
// `quote_escape` every "#引号" in the pattern stands for a double quote.
bool regex_execute(regex_object& object, const Text& pattern, const Text& subject_text,
                   bool case_sensitive = false, bool multiline = true, bool global = true,
                   bool quote_escape = false);
// Slot 3: does nothing.
void regex_noop_method(regex_object& object);
// Slot 4: the pattern of the last run; empty before any.
Text regex_get_pattern(const regex_object& object);
// Slot 5: the last subject with `replacement` ($1, $&, $`, $', $$) in place of the last
// pattern's matches; empty before any run or after a failed one.
Text regex_replace(const regex_object& object, const Text& replacement = Text());
// Slot 6: the number of matches of the last run; 0 when there is none.
int regex_match_count(const regex_object& object);
// Slot 7: the text of match `match_number`; empty when out of range. `position`, when
// given, receives the match's 0-based byte offset in the subject (-1 when out of range).
Text regex_match_text(const regex_object& object, int match_number, int* position = nullptr);
// Slot 8: group `group_number` of match `match_number`; empty when either is out of range
// or the group took no part. `position` as for regex_match_text.
Text regex_submatch_text(const regex_object& object, int match_number, int group_number,
                         int* position = nullptr);
// Slot 9: the number of groups of the first match; 0 when there is no match.
int regex_submatch_count(const regex_object& object);
