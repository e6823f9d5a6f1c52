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

// Every way iconv can stop: a sequence it takes in before it reports it (the input's last
// byte among them), an invalid byte, a sequence cut off at the end, an output buffer full
// in the middle of the input, a character held back until the end. Each bad sequence
// becomes one U+FFFD, nothing is read past the input and nothing after it is lost.
TEST(CharsetToWide, HandlesEveryWayAConversionStops) {
    const std::string replacement = "\xFD\xFF";
    std::string long_input;
    std::string long_wide;
    for (int i = 0; i < 3000; ++i) {
        long_input += "\xE4\xB8\xAD";
        long_wide += "\x2D\x4E";
    }
    const struct {
        const char* charset;
        std::string bytes;
        std::string wide;
    } cases[] = {
        {"CP949", "a\xA2\xE8", "a\0"s + replacement},
        {"CP949",
         "a\xA2\xE8"
         "bc",
         "a\0"s + replacement + "b\0c\0"s},
        {"ISO-2022-CN-EXT", "a\x0E", "a\0"s + replacement},
        {"ISO-2022-CN-EXT",
         "a\x0E"
         "b",
         "a\0"s + replacement + "b\0"s},
        {"UTF-8",
         "a\xFF"
         "b",
         "a\0"s + replacement + "b\0"s},
        {"UTF-8", "a\xE4\xB8", "a\0"s + replacement},
        {"UTF-8", long_input + "\xFF" + long_input, long_wide + replacement + long_wide},
        {"CP1258", "a", "a\0"s},
        {"CP1258", "a\xEC", "\xE1\0"s},  // a and a combining acute accent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset + (" " + c.bytes.substr(0, 8)));
        EXPECT_EQ(charset_to_wide(c.bytes, c.charset), c.wide);
    }
}

// UTF-16LE bytes of a text written as UTF-16 in the test.
std::string wide(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A sequence broken in the middle or cut off at the end is one U+FFFD, whatever the charset;
// none of its bytes is read again as a character of its own, and a stateful charset stays in
// the mode it was shifted into. UTF-8 is replaced the Unicode way, one U+FFFD per maximal
// subpart; in the double-byte charsets an ASCII byte after a lead byte stands for itself,
// and any other byte is the trail of a pair that is not assigned.
TEST(CharsetToWide, ReplacesEachBrokenSequenceOnce) {
    const struct {
        const char* charset;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        // 亜 is 30 21 in the two-byte mode of ISO-2022-JP; 22 2F is a pair JIS X 0208 lacks.
        {"ISO-2022-JP", "\x1B$B\x30\x21\x30", u"亜\uFFFD"},
        {"ISO-2022-JP", "\x1B$B\x30\x21\x22\x2F\x30\x21\x1B(Bz", u"亜\uFFFD亜z"},
        {"ISO-2022-JP", "a\x1B$", u"a\uFFFD"},
        // EUC-KR as the pages' label reads it (windows-949) and as glibc names it: B0 A1 is 가,
        // C9 B0 a pair neither assigns.
        {"CP949", "a\xC9\xB0\xB0\xA1z", u"a\uFFFD가z"},
        {"CP949", "a\xB0!", u"a\uFFFD!"},
        {"CP949", "a\xB0\xA1\xB0", u"a가\uFFFD"},
        {"EUC-KR", "a\xC9\xB0\xB0\xA1z", u"a\uFFFD가z"},
        {"EUC-KR", "a\xB0", u"a\uFFFD"},
        // GBK: A2 A0 is a pair it lacks, and A0 D6 would be a character of its own.
        {"CP936", "\xA2\xA0\xD6\xD0", u"\uFFFD中"},
        {"CP936", "\xD6!", u"\uFFFD!"},
        {"CP936", "a\xD6", u"a\uFFFD"},
        // Shift_JIS as the label reads it (windows-31j) and as glibc names it: 88 9F is 亜,
        // 85 9F a pair neither assigns, and 9F 88 would be a character of its own.
        {"CP932", "\x85\x9F\x88\x9F", u"\uFFFD亜"},
        {"CP932", "\x85\x40z", u"\uFFFD@z"},
        {"CP932", "a\x88", u"a\uFFFD"},
        {"SHIFT_JIS", "\x85\x9F\x88\x9F", u"\uFFFD亜"},
        {"SHIFT_JIS", "a\x88", u"a\uFFFD"},
        // GB18030: 81 30 81 30 is U+0080; a lead and a digit start four bytes, and the bytes
        // after a lead that break that form are read again. 84 31 A5 30 has the form but
        // names no character.
        {"GB18030", "a\x81\x30<\x81\x30\x81\x30", u"a\uFFFD0<\u0080"},
        {"GB18030", "\x81\x30\xC4\xE3\x84\x31\xA5\x30z", u"\uFFFD0你\uFFFDz"},
        {"GB18030", "\xE9\x36\x19\xFA", u"\uFFFD6\x19\uFFFD"},
        {"GB18030", "a\x81\x30\x81", u"a\uFFFD"},
        // UTF-8: E4 B8 AD is 中; no well-formed sequence starts F0 80 or ED A0 (a surrogate).
        {"UTF-8", "a\xE4\xB8", u"a\uFFFD"},
        {"UTF-8", "a\xE4\xB8z", u"a\uFFFDz"},
        {"UTF-8", "\xE4\xB8\xE4\xB8\xAD", u"\uFFFD中"},
        {"UTF-8", "\xF0\x9F\x98z", u"\uFFFDz"},
        {"UTF-8", "\xF0\x80z", u"\uFFFD\uFFFDz"},
        {"UTF-8", "\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz"},
        // UTF-16 keeps the byte order its mark gave past a lone surrogate.
        {"UTF-16",
         "\xFF\xFE"
         "a\0\x00\xD8z\0"s,
         u"a\uFFFDz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset + (" " + c.bytes));
        EXPECT_EQ(charset_to_wide(c.bytes, c.charset), wide(c.text));
    }
}

// Text dense with what cannot be converted (a page of junk) is converted in short stretches
// after each such character; a character that a stretch's end cuts in two is still read
// whole, in each direction, whatever the alignment.
TEST(CharsetToWide, ReadsCharactersWholeAcrossTheStretchesAfterABadOne) {
    const struct {
        const char* charset;
        std::string start;  // a shift into the mode the characters are written in
        std::string bad;
        std::string good;
        char16_t good_character;
    } cases[] = {
        {"UTF-8", "", "\xFF", "\xE4\xB8\xAD", u'中'},
        {"SHIFT_JIS", "", "\x85\x9F", "\x88\x9F", u'亜'},
        {"EUC-KR", "", "\xC9\xB0", "\xB0\xA1", u'가'},
        {"ISO-2022-JP", "\x1B$B", "\x22\x2F", "\x30\x21", u'亜'},
    };
    for (const auto& c : cases) {
        for (std::size_t shift = 0; shift < 3; ++shift) {
            SCOPED_TRACE(std::string(c.charset) + " after " + std::to_string(shift));
            std::string bytes = std::string(shift, 'a') + c.start;
            std::u16string text(shift, u'a');
            for (int round = 0; round < 6; ++round) {
                bytes += c.bad;
                text += u'\uFFFD';
                for (int i = 0; i < 150; ++i)
                    bytes += c.good;
                text.append(150, c.good_character);
            }
            EXPECT_EQ(charset_to_wide(bytes, c.charset), wide(text));
        }
    }
    // To GBK, which lacks U+FFFD and 😀; the pair of 😀 straddles the stretches' ends too.
    for (std::size_t shift = 0; shift < 3; ++shift) {
        SCOPED_TRACE("to GBK after " + std::to_string(shift));
        std::u16string text(shift, u'a');
        std::string gbk(shift, 'a');
        for (int round = 0; round < 40; ++round) {
            text += round % 2 ? u"\uFFFD" : u"😀";
            gbk += '?';
            for (int i = 0; i < 1 + round * 3; ++i) {
                text += u'中';
                gbk += "\xD6\xD0";
            }
        }
        EXPECT_EQ(wide_to_multibyte(wide(text), kCodePageGbk), gbk);
    }
}

}  // namespace
