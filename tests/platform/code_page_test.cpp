#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct ToWideCase {
    std::string bytes;
    int code_page;
    std::string wide;
};

TEST(MultibyteToWide, ReadsEachCodePageAndReplacesInvalidInput) {
    const ToWideCase cases[] = {
        {"a\xD6\xD0", 936, "a\0\x2D\x4E"s},
        {"a\xD6\xD0", 0, "a\0\x2D\x4E"s},  // the system code page is GBK
        {"\x80", 936, "\xAC\x20"s},        // the euro sign of code page 936
        {"\xE4\xB8\xAD", 65001, "\x2D\x4E"s},
        {"\xE9", 1252, "\xE9\0"s},
        {"", 936, ""},
        // Not GBK: a byte that leads nothing, a lead byte before ASCII, a cut-off lead.
        {"\xFFz", 936, "?\0z\0"s},
        {"\xD6!", 936, "?\0!\0"s},
        {"z\xD6", 936, "z\0?\0"s},
        // Not UTF-8: a stray continuation byte.
        {"\x80z", 65001, "\xFD\xFFz\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code_page);
        auto wide = multibyte_to_wide(c.bytes, c.code_page);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(*wide, c.wide);
    }
}

struct FromWideCase {
    std::string wide;
    int code_page;
    std::string bytes;
};

TEST(WideToMultibyte, WritesEachCodePageAndReplacesWhatItLacks) {
    const FromWideCase cases[] = {
        {"a\0\x2D\x4E"s, 936, "a\xD6\xD0"},
        {"a\0\x2D\x4E"s, 0, "a\xD6\xD0"},
        {"\x2D\x4E"s, 65001, "\xE4\xB8\xAD"},
        {"\xAC\x20"s, 936, "\x80"},
        // A character outside GBK, a surrogate pair among them, is one question mark.
        {"\x3D\xD8\x00\xDEz\0"s, 936, "?z"},
        {"\xFE\0"s, 936, "?"},
        // A lone surrogate has no UTF-8 form; an odd last byte is no whole unit.
        {"\x00\xD8z\0"s, 65001, "\xEF\xBF\xBDz"},
        {"a\0b"s, 936, "a?"},
        {"", 65001, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto bytes = wide_to_multibyte(c.wide, c.code_page);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.bytes);
    }
}

TEST(CodePages, UnknownNumbersGiveNoResult) {
    for (int code_page : {-1, 2, 12345, 99999999}) {
        SCOPED_TRACE(code_page);
        EXPECT_FALSE(multibyte_to_wide("abc", code_page).has_value());
        EXPECT_FALSE(wide_to_multibyte("a\0"s, code_page).has_value());
    }
}

TEST(CharsetToWide, TakesIconvNamesInAnyLetterCaseAndRefusesOthers) {
    EXPECT_EQ(charset_to_wide("\xE4\xB8\xAD", "utf-8"), "\x2D\x4E"s);
    EXPECT_EQ(charset_to_wide("\xA4\xA4", "BIG5"), "\x2D\x4E"s);
    EXPECT_EQ(charset_to_wide("a\xFF", "utf-8"), "a\0\xFD\xFF"s);
    EXPECT_FALSE(charset_to_wide("abc", "no-such-charset").has_value());
    EXPECT_FALSE(charset_to_wide("abc", "").has_value());
    EXPECT_FALSE(charset_to_wide("abc", "UTF-8//IGNORE").has_value());
}

}  // namespace
