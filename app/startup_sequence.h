// The main window's start-up, run by its created event before the window is first shown:
// the announcement, the use count, the update offer, the latest pictures and the
// favourites folder. Every fetch blocks, so the window appears once all of it has ended.
#pragma once

#include "runtime/text.h"

// The program's own version, compared with the announced one.
inline constexpr double program_version = 1.7;

// True when the announced version is newer than the program's by more than the tolerance
// of reals (1e-7): 1.70000001 is not newer than 1.7.
bool is_newer_version(double announced_version);

// The part of the announcement page that holds its fields: from "nav nav2 fixedNavPos " to
// "headerCusRigh"; empty when either is missing.
Text announcement_block(const Text& page);
// Field N of the block (marker "文本N"): the text between the first two occurrences of the
// marker, empty when it occurs less than twice.
Text announcement_field(const Text& block, int number);

// The whole sequence. When the user takes the update offer, the update window is shown
// modally, the main window is destroyed after it and the rest of the sequence is skipped.
void run_startup_sequence();
