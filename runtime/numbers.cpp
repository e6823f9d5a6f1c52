/*
 * Turns numbers into texts and texts into numbers, and supplies the integer truncation and real
 * remainder the arithmetic uses. to_double first maps GBK full-width digits, signs and blanks to
 * ASCII, then scans the longest leading number itself and hands only that prefix to strtod. to_int
 * reads ASCII only, counts in 64 bits and clamps through truncate_to_int.
 */
#include "runtime/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Full-width forms used in numbers (GBK A3 xx) as their ASCII characters; the full-width
// blank A1 A1 as a blank.
std::string ascii_number_chars(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (i + 1 < s.size() && is_gbk_lead_byte(c)) {
            auto t = static_cast<unsigned char>(s[i + 1]);
            // The ASCII byte is the second byte less 0x80, so A3 B1 becomes 0x31.
            if (c == 0xA3 && t >= 0xA1 && t <= 0xFE) {
                out += static_cast<char>(t - 0x80);
            } else if (c == 0xA1 && t == 0xA1) {
                out += ' ';
            } else {
                out += '\x01';  // any other two-byte character ends a number
                out += '\x01';
            }
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

Text to_text(double value) {
    // NaN and infinities print as "0", never as "nan" or "inf".
    if (std::isnan(value) || std::isinf(value)) return Text::from_bytes("0");
    char buffer[64];
    // %.13g drops trailing zeros, so 2.5 gives "2.5" and 1e20 gives "1e+20".
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    std::string s(buffer);
    // Negative zero would otherwise print with its sign.
    if (s == "-0") s = "0";
    return Text::from_bytes(s);
}

Text to_text(int value) {
    return Text::from_bytes(std::to_string(value));
}

double to_double(const Text& text) {
    std::string s = ascii_number_chars(text.bytes());
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i]))
        ++i;
    std::size_t begin = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++digits;
    }
    // A lone sign or point, such as "-." or ".", is no number and gives 0.
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j]))
                ++j;
            i = j;
        }
    }
    // strtod sees only the scanned prefix, so "0x10" gives 0 rather than 16, and "1e" gives 1.
    double value = std::strtod(s.substr(begin, i - begin).c_str(), nullptr);
    // A number too large for a double, such as "1e999", gives 0 rather than infinity.
    return std::isfinite(value) ? value : 0;
}

int to_int(const Text& text) {
    // Full-width characters are not mapped here, so a full-width digit gives 0.
    const std::string& s = text.bytes();
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i]))
        ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counted in 64 bits and stopped once past the 32-bit range, which then holds it.
    std::int64_t value = 0;
    // The value is at most INT_MAX before each step, so value * 10 + 9 still fits in 64 bits.
    for (; i < s.size() && is_digit(s[i]) && value <= std::numeric_limits<int>::max(); ++i)
        value = value * 10 + (s[i] - '0');
    // "-2147483648" counts 2147483648, negates it, and the clamp keeps it at INT_MIN.
    return truncate_to_int(static_cast<double>(negative ? -value : value));
}

int truncate_to_int(double value) {
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

double real_remainder(double dividend, double divisor) {
    // fmod would give NaN for these divisors.
    if (divisor == 0 || std::isnan(divisor)) return 0;
    return std::fmod(dividend, divisor);
}
