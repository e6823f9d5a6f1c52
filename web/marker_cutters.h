// Cutting texts between fixed markers: how the program reads pages, header lines and URLs
// without parsing them. Both routines take any bytes; an empty marker finds nothing.
#pragma once

#include "runtime/text.h"
#include "runtime/text_list.h"

// The text strictly between the first `left_marker` at or after `start` (below 1: the first
// byte) and the next `right_marker` after it; empty when either is missing. In both markers
// every "#引号" stands for a double quote. Letter case counts unless `ignore_case`.
Text text_between(const Text& text, const Text& left_marker, const Text& right_marker,
                  int start = 0, bool ignore_case = false);

// Empties `items`, then appends every text between a left and the next right marker, from
// left to right, trimmed of blanks, with `prefix` and `suffix` around it; items that end up
// empty are skipped. Markers match in any letter case unless `case_sensitive`. A
// `max_length` other than 0 keeps only items shorter than it. The kept markers are added
// exactly as passed. Processes pending window events three times for every pair found (once
// more when `max_length` is given and the item is not empty). Returns the item count.
int collect_all_between(const Text& text, const Text& left_marker, const Text& right_marker,
                        TextList& items, bool case_sensitive = false, int max_length = 0,
                        const Text& prefix = {}, const Text& suffix = {},
                        bool keep_left_marker = false, bool keep_right_marker = false,
                        int start = 0);
