/*
 * Tests the number helpers: how to_text prints doubles, how to_double and to_int read a leading
 * number from text, how truncate_to_int and to_int clamp to the int range, and how real_remainder
 * and the tolerant comparisons behave. Most tests run a table of inputs and expected results, and
 * each failure message names the input.
 */
#include "runtime/numbers.h"

#include <gtest/gtest.h>
#include "tests/text_testing.h"

namespace {

// 0.1 + 0.2 is not exactly 0.3 as a double, and rounding to thirteen significant digits prints it
// as "0.3"; -0.0 prints with no sign.
TEST(ToText, ThirteenSignificantDigitsAndWholeNumbersPlain) {
    struct Case {
        double value;
        const char* expected;
    } cases[] = {{19500, "19500"},
                 {1.7, "1.7"},
                 {0.1 + 0.2, "0.3"},
                 {-3, "-3"},
                 {-0.0, "0"},
                 {2.5e-3, "0.0025"},
                 {1234567.891, "1234567.891"},
                 // Thirteen significant digits, the last one rounded.
                 {1.0 / 3, "0.3333333333333"},
                 {2.0 / 3, "0.6666666666667"},
                 {123456.7890123456, "123456.7890123"},
                 {1234567890123.0, "1234567890123"}};
    for (const Case& c : cases)
        EXPECT_EQ(to_text(c.value), raw(c.expected)) << c.value;
    EXPECT_EQ(to_text(42), raw("42"));
}

// "1ex" reads as 1 because an exponent needs digits after the "e"; "0x10" and "inf" read as 0, so
// hex and infinity are not accepted; "12 34" stops at the blank.
TEST(ToDouble, LongestLeadingNumberAfterBlanks) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"  12.5abc", 12.5}, {"-3", -3},   {"abc", 0}, {"", 0},  {".5", 0.5},
                 {"1e3x", 1000},      {"1ex", 1},   {"+7", 7},  {"-", 0}, {"0x10", 0},
                 {"inf", 0},          {"12 34", 12}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(to_double(raw(c.text)), c.expected) << c.text;
    // Full-width digits, point and blank read as ASCII.
    EXPECT_DOUBLE_EQ(to_double(gbk("　１２．５")), 12.5);
    EXPECT_DOUBLE_EQ(to_double(gbk("中12")), 0);
    // The full-width minus, digits and point are read, and the percent sign ends the number.
    EXPECT_DOUBLE_EQ(to_double(gbk("－３．５％")), -3.5);
    // The longest leading number: a second point ends it.
    EXPECT_DOUBLE_EQ(to_double(raw("1.5.3")), 1.5);
}

// A decimal integer: blanks, a sign, digits up to the first other character.
TEST(Integers, ToIntReadsDecimalDigitsOnly) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12.9", 12},
        {"-12.9", -12},
        {"x", 0},
        {"", 0},
        {" \t 42abc", 42},
        {"1e3", 1},
        {"8e1", 8},
        {"0x1F", 0},
        {"+7", 7},
        {"- 7", 0},
        {".5", 0},
        {"007", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        // Full-width digits are no decimal digits here.
        {"\xA3\xB1\xA3\xB2", 0},
    };
    // "- 7" gives 0 because a blank may not follow the sign; values past the int range clamp to
    // its ends rather than wrap.
    for (const Case& c : cases)
        EXPECT_EQ(to_int(raw(c.text)), c.value) << c.text;
}

// Truncation is toward zero, so -0.5 gives 0, and doubles past the int range clamp to its ends.
TEST(Integers, TruncateTowardZeroWithinRange) {
    EXPECT_EQ(truncate_to_int(12.9), 12);
    EXPECT_EQ(truncate_to_int(-12.9), -12);
    EXPECT_EQ(truncate_to_int(1e12), 2147483647);
    EXPECT_EQ(truncate_to_int(-0.5), 0);
    EXPECT_EQ(truncate_to_int(-1e300), -2147483647 - 1);
}

// real_remainder by zero gives 0 rather than NaN. The comparisons treat a difference of 5e-8 as
// equal, so 1.7 + 5e-8 is not greater than 1.7.
TEST(Reals, RemainderKeepsDividendSignAndComparisonsUseTolerance) {
    EXPECT_DOUBLE_EQ(real_remainder(-7, 3), -1);
    EXPECT_DOUBLE_EQ(real_remainder(7, -3), 1);
    EXPECT_DOUBLE_EQ(real_remainder(7, 0), 0);
    EXPECT_TRUE(real_greater(1.8, 1.7));
    EXPECT_FALSE(real_greater(1.7 + 5e-8, 1.7));
    EXPECT_TRUE(real_equal(1.7 + 5e-8, 1.7));
    EXPECT_TRUE(real_less(1.6, 1.7));
}

}  // namespace
