// The run time's text operations. Positions are 1-based byte positions, -1 means not
// found; every search steps over two-byte GBK characters, so a match is found only where a
// character begins, counted from where the search starts. Out-of-range positions and
// counts are clamped: no operation fails.
#pragma once

#include "runtime/text.h"
#include "runtime/text_list.h"

int text_byte_length(const Text& text);
Text text_left(const Text& text, int count);
Text text_right(const Text& text, int count);
// `count` bytes from 1-based `start`; a start below 1 reads from the first byte.
Text text_mid(const Text& text, int start, int count);

// First occurrence of `needle` at or after `start` (below 1: the first byte). With
// `ignore_case` the ASCII letters match in either case; the second byte of a two-byte
// character always matches exactly. An empty needle is
// found at `start` whenever the searched part is not empty.
int find_text(const Text& text, const Text& needle, int start = 1, bool ignore_case = false);
// Last occurrence that begins at or before `start` (below 1: anywhere in the text).
int find_text_backward(const Text& text, const Text& needle, int start = -1,
                       bool ignore_case = false);

// Replaces `count` occurrences (below 1: all) found at or after `start`.
Text replace_text(const Text& text, const Text& needle, const Text& replacement, int start = 1,
                  int count = -1, bool case_sensitive = true);

// Pieces between separators: the empty text gives no piece, an empty piece between two
// separators is a piece, a trailing separator adds none. `max_count` below 1: no limit.
TextList split_text(const Text& text, const Text& separator, int max_count = -1);

// Blanks are ASCII 0x20 and the GBK full-width blank A1 A1; tabs and line breaks stay.
Text trim_text(const Text& text);
// trim_text(text_mid(text, start, count)) without copying the piece first.
Text text_mid_trimmed(const Text& text, int start, int count);
Text trim_start(const Text& text);
Text trim_end(const Text& text);
Text remove_spaces(const Text& text);

Text to_lower(const Text& text);
Text char_from_code(int code);
Text spaces(int count);
Text repeat_text(int times, const Text& text);
// -1, 0 or 1 by byte order; without `case_sensitive` ASCII letters (not the second bytes of
// two-byte characters) compare alike.
int compare_text(const Text& a, const Text& b, bool case_sensitive = true);
