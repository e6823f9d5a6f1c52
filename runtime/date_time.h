// Local wall-clock date-times to whole seconds, as the clock on the wall reads them: no time
// zone is attached and no conversion between zones is made.
#pragma once

#include <cstdint>

#include "runtime/text.h"

struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The local wall-clock time now, to whole seconds.
DateTime current_date_time();

// Reads "YYYY-MM-DD HH:MM:SS" ("/" may separate the date; the time, or its seconds, may be
// left out). A text that is no valid date-time gives DateTime{} (1970-01-01 00:00:00).
DateTime to_date_time(const Text& text);

// later - earlier in whole seconds, held within the signed 32-bit range.
int date_difference_seconds(DateTime later, DateTime earlier);

// The milliseconds (0 to 999) of the local time now.
int local_time_milliseconds();
