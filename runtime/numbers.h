// Conversions between texts and numbers, and the arithmetic rules for reals: comparisons
// with a tolerance of 1e-7, a remainder with the sign of the dividend, and every
// conversion to an integer truncating toward zero.
#pragma once

#include <cstdint>

#include "runtime/text.h"

// Up to 13 significant digits; whole numbers have no decimal point.
Text to_text(double value);
Text to_text(int value);
inline Text to_text(std::int64_t value) {
    return to_text(static_cast<double>(value));
}

// Full-width digits and signs read as ASCII, leading blanks skipped, the longest leading
// number taken; 0 when the text does not begin with a number.
double to_double(const Text& text);
// A decimal integer: leading blanks skipped, an optional sign, then ASCII digits up to the
// first other character, held within 32 bits; 0 when no digit follows. A fraction or an
// exponent ends the reading ("12.9" is 12, "1e3" is 1).
int to_int(const Text& text);

// Truncation toward zero, held within the 32-bit range; NaN gives 0.
int truncate_to_int(double value);
// The remainder with the sign of the dividend; 0 for a zero divisor.
double real_remainder(double dividend, double divisor);

constexpr double kRealTolerance = 1e-7;
inline bool real_greater(double a, double b) {
    return a - b > kRealTolerance;
}
inline bool real_less(double a, double b) {
    return b - a > kRealTolerance;
}
inline bool real_equal(double a, double b) {
    return !real_greater(a, b) && !real_less(a, b);
}
