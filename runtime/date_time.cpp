/*
 * Reads dates from text, takes the local clock, and compares wall-clock times. to_date_time walks
 * one index through the text with read_number and read_char, checks the result with is_valid, and
 * gives a default DateTime on any failure. date_difference_seconds counts both times on one
 * calendar without zones, so a daylight-saving shift between them is not seen.
 */
#include "runtime/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>

namespace {

using namespace std::chrono;

// Seconds since 1970-01-01 00:00:00 of the same wall clock.
std::int64_t wall_seconds(const DateTime& t) {
    // Days since 1970-01-01, negative before it; 1970-01-02 10:00:00 gives 1 * 86400 + 36000 =
    // 122400.
    const sys_days date =
        year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
    return std::int64_t{date.time_since_epoch().count()} * 86400 + std::int64_t{t.hour} * 3600 +
           std::int64_t{t.minute} * 60 + t.second;
}

// A date that exists in the years 1 to 9999 and a time of day; the reader gives no negatives.
bool is_valid(const DateTime& t) {
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    // date.ok() rejects days a month lacks, such as 2023-02-30.
    return t.year >= 1 && t.year <= 9999 && date.ok() && t.hour <= 23 && t.minute <= 59 &&
           t.second <= 59;
}

// Reads 1 to `max_digits` decimal digits at `i`; false when there are none.
bool read_number(const std::string& s, std::size_t& i, int max_digits, int& value) {
    int digits = 0;
    value = 0;
    // Stops after max_digits, so "20240-..." reads year 2024 and leaves "0", which then fails
    // read_char.
    while (i < s.size() && digits < max_digits && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++digits;
    }
    return digits > 0;
}

bool read_char(const std::string& s, std::size_t& i, const char* accepted) {
    if (i >= s.size()) return false;
    for (const char* c = accepted; *c; ++c) {
        if (s[i] == *c) {
            ++i;
            return true;
        }
    }
    return false;
}

}  // namespace

DateTime current_date_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A clock that cannot be broken down gives a default DateTime.
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

DateTime to_date_time(const Text& text) {
    const std::string& s = text.bytes();
    const auto skip_blanks = [&](std::size_t& i) {
        while (i < s.size() && s[i] == ' ')
            ++i;
    };
    std::size_t i = 0;
    skip_blanks(i);
    DateTime t;
    if (!read_number(s, i, 4, t.year) || !read_char(s, i, "-/") || !read_number(s, i, 2, t.month) ||
        !read_char(s, i, "-/") || !read_number(s, i, 2, t.day)) {
        return {};
    }
    const std::size_t date_end = i;
    skip_blanks(i);
    // A time follows only after blanks or a 'T'; a date with only trailing blanks ends here and
    // still counts.
    if (i < s.size() && (i > date_end || read_char(s, i, "T"))) {
        if (!read_number(s, i, 2, t.hour) || !read_char(s, i, ":") ||
            !read_number(s, i, 2, t.minute)) {
            return {};
        }
        if (read_char(s, i, ":") && !read_number(s, i, 2, t.second)) return {};
        skip_blanks(i);
    }
    if (i != s.size() || !is_valid(t)) return {};
    return t;
}

int date_difference_seconds(DateTime later, DateTime earlier) {
    const std::int64_t difference = wall_seconds(later) - wall_seconds(earlier);
    // Differences beyond the int range, about 68 years either way, saturate instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(difference, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int local_time_milliseconds() {
    // Zone offsets are whole minutes, so local and universal time share their milliseconds.
    const auto since_epoch = system_clock::now().time_since_epoch();
    // 1234567 ms since the epoch gives 567.
    return static_cast<int>(duration_cast<milliseconds>(since_epoch).count() % 1000);
}
