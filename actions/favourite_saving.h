// Saving a grid picture into the favourites folder under a millisecond time-stamp name.
#pragma once

#include <string_view>

#include "runtime/text.h"

// The seconds count followed by the milliseconds as three digits ("1501646400" and 42 give
// "1501646400042"); with seconds_only, its first 10 characters.
Text file_stem_from(int seconds_count, int milliseconds, bool seconds_only = false);

// The stem of a favourite's file name now: the local wall-clock seconds since
// 1970-01-01 08:00:00 (the Unix time where local time is UTC+8) and the milliseconds.
Text timestamp_file_stem(bool seconds_only = false);

// The right press on a grid box: writes the box's picture bytes unchanged to the favourites
// folder as stem + ".gif" (a GIF) or ".jpg" (any other picture) and says so in a balloon.
void save_box_favourite(std::string_view box);
