/*
 * Tests the date and time functions: parsing text into a DateTime, the signed seconds between two
 * of them, the current local wall clock and the milliseconds field. The LocalZone fixture sets TZ
 * to a POSIX rule for a test and restores the previous value afterwards, so a zone-dependent
 * result can be checked against std::time.
 */
#include "runtime/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include "tests/text_testing.h"

namespace {

// Accepted forms: dashes or slashes, one-digit fields, blanks around the text, a date alone, a
// time without seconds, and "T" between date and time.
TEST(ToDateTime, ReadsDateAndTime) {
    struct Case {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2017-08-02 12:00:00", {2017, 8, 2, 12, 0, 0}},
        {"1970-01-01 08:00:00", {1970, 1, 1, 8, 0, 0}},
        {"2017/8/2 7:05:09", {2017, 8, 2, 7, 5, 9}},
        {"  2024-02-29 23:59:59 ", {2024, 2, 29, 23, 59, 59}},
        {"2017-08-02", {2017, 8, 2, 0, 0, 0}},
        {"2017-08-02 ", {2017, 8, 2, 0, 0, 0}},
        {"2017-08-02 12:30", {2017, 8, 2, 12, 30, 0}},
        {"2017-08-02T12:30:01", {2017, 8, 2, 12, 30, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_date_time(raw(c.text)), c.expected) << c.text;
}

// Each of these must compare equal to a default-constructed DateTime: February 29 of 2023, which
// is no leap year, out-of-range fields, partial times, trailing text, no separators, year 0000 and
// non-ASCII bytes.
TEST(ToDateTime, AnythingElseGivesTheEpochText) {
    const char* invalid[] = {"",
                             "abc",
                             "2023-02-29 00:00:00",
                             "2017-13-01",
                             "2017-00-10",
                             "2017-08-32",
                             "2017-08-02 24:00:00",
                             "2017-08-02 12:60",
                             "2017-08-02 12:00:61",
                             "2017-08-02 12",
                             "2017-08-02T",
                             "2017-08-02x",
                             "2017-08-02 12:00:00 x",
                             "20170802",
                             "0000-01-01",
                             "\xB0\xA1-01-01"};
    for (const char* text : invalid)
        EXPECT_EQ(to_date_time(raw(text)), DateTime{}) << text;
}

TEST(DateDifference, WholeSecondsWithinThirtyTwoBits) {
    const DateTime epoch_text = to_date_time(raw("1970-01-01 08:00:00"));
    // The reference text is 08:00 on the first day of 1970, so the count is the Unix time of 12:00
    // at UTC+8: 2017-08-02 04:00 UTC is 1501646400.
    EXPECT_EQ(date_difference_seconds(to_date_time(raw("2017-08-02 12:00:00")), epoch_text),
              1501646400);
    EXPECT_EQ(date_difference_seconds(epoch_text, to_date_time(raw("2017-08-02 12:00:00"))),
              -1501646400);
    // 2024 is a leap year, so February 28 to March 1 spans two days, 172800 seconds.
    EXPECT_EQ(
        date_difference_seconds(to_date_time(raw("2024-03-01")), to_date_time(raw("2024-02-28"))),
        2 * 86400);
    // 11:14:07 minus eight hours is 03:14:07 UTC on 2038-01-19, which is 2147483647 seconds, the
    // largest 32-bit int.
    EXPECT_EQ(date_difference_seconds(to_date_time(raw("2038-01-19 11:14:07")), epoch_text),
              2147483647);
    // Beyond the 32-bit range the count stays at its ends.
    EXPECT_EQ(date_difference_seconds(to_date_time(raw("2038-01-19 11:14:08")), epoch_text),
              2147483647);
    EXPECT_EQ(
        date_difference_seconds(to_date_time(raw("9999-12-31")), to_date_time(raw("0001-01-01"))),
        2147483647);
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit in an
    // int.
    EXPECT_EQ(
        date_difference_seconds(to_date_time(raw("0001-01-01")), to_date_time(raw("9999-12-31"))),
        -2147483647 - 1);
}

// Runs with the local zone set to a POSIX zone rule (no zone files needed), then restores it.
class LocalZone : public ::testing::Test {
  protected:
    // TZ may be unset, in which case nothing is saved and TearDown unsets it again.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // tzset makes the C library reread TZ; without it the restored zone would not take effect.
        tzset();
    }
    static void use_zone(const char* rule) {
        setenv("TZ", rule, 1);
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(LocalZone, CurrentDateTimeIsTheWallClock) {
    const DateTime epoch_text = to_date_time(raw("1970-01-01 08:00:00"));
    // At UTC+8 the count from the epoch text is the Unix time; at UTC it is 28,800 less.
    use_zone("CST-8");
    std::time_t before = std::time(nullptr);
    int count = date_difference_seconds(current_date_time(), epoch_text);
    // The count is bounded by the Unix time taken just before and just after, so a second boundary
    // passing during the call cannot fail the test.
    EXPECT_GE(count, before);
    EXPECT_LE(count, std::time(nullptr));
    use_zone("UTC0");
    before = std::time(nullptr);
    count = date_difference_seconds(current_date_time(), epoch_text);
    // At UTC the wall clock reads eight hours, 28800 seconds, behind the UTC+8 clock, so both
    // bounds shift down by that much.
    EXPECT_GE(count, before - 28800);
    EXPECT_LE(count, std::time(nullptr) - 28800);
}

TEST(LocalTimeMilliseconds, WithinASecond) {
    // Repeated 100 times to catch any read that falls outside 0 to 999.
    for (int i = 0; i < 100; ++i) {
        const int ms = local_time_milliseconds();
        EXPECT_GE(ms, 0);
        EXPECT_LE(ms, 999);
    }
}

}  // namespace
