/*
 * Checks the GBK text routines: conversion between UTF-8 and GBK, the wide GBK kept for file
 * names, cutting, searching, replacing, splitting, trimming, lower-casing and comparing. Positions
 * are 1-based and -1 means not found. Searches step a whole character at a time, so a match never
 * begins on the second byte of a two-byte character. When case is ignored, only ASCII letters
 * fold. A character-by-character reference search and trim are checked against the fast forms on
 * random bytes.
 */
#include "runtime/text_ops.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/text_testing.h"

namespace {

TEST(GbkLiteral, ConvertsUtf8SourceToGbkBytes) {
    EXPECT_EQ(gbk("中").bytes(), "\xD6\xD0");
    EXPECT_EQ(gbk("信息：").bytes(), "\xD0\xC5\xCF\xA2\xA3\xBA");
    EXPECT_EQ(to_utf8(raw("\xD6\xD0"
                          "a")),
              "中a");
    // A character GBK lacks, and bytes that are not GBK, become question marks.
    EXPECT_EQ(gbk("\xF0\x9F\x98\x80").bytes(), "?");
    EXPECT_EQ(to_utf8(raw("a\xFF")), "a?");
}

// File names keep characters GBK lacks, and no GBK text converts differently for it:
// every byte and pair that GBK reads (the euro sign at 0x80 included, which GB18030 alone
// would not read) reads the same, and every character GBK writes is written the same.
TEST(WideGbk, EveryGbkTextConvertsAsGbkDoes) {
    int read = 0;
    for (int lead = 0x80; lead <= 0xFE; ++lead) {
        // A trail of -1 stands for no second byte, so 0x80 is also tried alone before its pairs
        // from 0x40 to 0xFE.
        for (int trail = lead == 0x80 ? -1 : 0x40; trail <= 0xFE; ++trail) {
            std::string bytes(1, static_cast<char>(lead));
            if (trail >= 0) bytes += static_cast<char>(trail);
            const std::string utf8 = to_utf8(raw(bytes));
            // Bytes that plain GBK does not read come out as '?', so only what it reads is
            // compared.
            if (utf8.find('?') != std::string::npos) continue;
            ++read;
            ASSERT_EQ(from_wide_gbk(raw(bytes)), utf8) << lead << " " << trail;
        }
    }
    // The floor keeps the test from passing when nearly everything was skipped.
    EXPECT_GT(read, 21000);
    int written = 0;
    for (char32_t code = 0x80; code < 0x10000; ++code) {
        if (code >= 0xD800 && code < 0xE000) continue;
        std::string utf8;
        // Two bytes below 0x800, three above; for 0xE9, 0xC0|3 and 0x80|0x29 give C3 A9.
        if (code < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (code >> 12)),
                    static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (code & 0x3F))};
        }
        const Text text = gbk(utf8);
        if (text.bytes().find('?') != std::string::npos) continue;
        ++written;
        ASSERT_EQ(to_wide_gbk(utf8), text) << static_cast<unsigned>(code);
    }
    EXPECT_GT(written, 21000);
}

// Positions start at 1 and counts clamp to the text. A count past the end takes what is there, so
// text_mid(t, 6, 9) is just "f". A start past the end or a negative count gives an empty text.
TEST(TextCut, LeftRightMidClampOutOfRangeCounts) {
    Text t = raw("abcdef");
    EXPECT_EQ(text_left(t, 2), raw("ab"));
    EXPECT_EQ(text_left(t, 99), t);
    EXPECT_EQ(text_left(t, -3), Text());
    EXPECT_EQ(text_right(t, 2), raw("ef"));
    EXPECT_EQ(text_right(t, 99), t);
    EXPECT_EQ(text_mid(t, 2, 3), raw("bcd"));
    EXPECT_EQ(text_mid(t, 0, 2), raw("ab"));
    EXPECT_EQ(text_mid(t, 6, 9), raw("f"));
    EXPECT_EQ(text_mid(t, 7, 1), Text());
    EXPECT_EQ(text_mid(t, 2, -1), Text());
}

TEST(FindText, StepsOverTwoByteCharactersAndHonoursStart) {
    // "\xB0\x61" is one GBK character whose trail byte is 'a': no match inside it.
    Text t =
        raw("\xB0\x61"
            "xa");
    // B0 61 fills bytes 1 and 2, so the first 'a' that starts a character is byte 4.
    EXPECT_EQ(find_text(t, raw("a")), 4);
    EXPECT_EQ(find_text(t, raw("a"), 2), 2);  // counted from the search's start
    EXPECT_EQ(find_text(t, raw("A")), -1);
    EXPECT_EQ(find_text(t, raw("A"), 1, true), 4);
    EXPECT_EQ(find_text(t, raw("zz")), -1);
    EXPECT_EQ(find_text(t, raw("a"), 99), -1);
    // An empty needle is found at the start itself, but never in an empty text.
    EXPECT_EQ(find_text(t, Text(), 1), 1);
    EXPECT_EQ(find_text(Text(), Text(), 1), -1);
    // The backward search gives the last match, and its start bounds where that match may begin:
    // from 2, only the "ab" at 1 qualifies.
    EXPECT_EQ(find_text_backward(raw("abab"), raw("ab")), 3);
    EXPECT_EQ(find_text_backward(raw("abab"), raw("ab"), 2), 1);
    EXPECT_EQ(find_text_backward(raw("\xB0\x61"), raw("a")), -1);
}

TEST(IgnoredCase, OnlyAsciiLettersFoldNeverTheSecondByteOfACharacter) {
    // B0 41 and B0 61 are two different characters whose second bytes are "A" and "a".
    const Text upper_trail = raw("\xB0\x41");
    const Text lower_trail = raw("\xB0\x61");
    EXPECT_EQ(find_text(upper_trail, lower_trail, 1, true), -1);
    EXPECT_EQ(find_text(raw("x") + upper_trail + raw("Y"), lower_trail + raw("y"), 1, true), -1);
    EXPECT_EQ(find_text(raw("x") + lower_trail + raw("Y"), lower_trail + raw("y"), 1, true), 2);
    EXPECT_EQ(find_text_backward(upper_trail, lower_trail, -1, true), -1);
    // Here and in compare_text the flag reads the other way: false ignores case, yet the trail 41
    // still differs from 61.
    EXPECT_EQ(replace_text(upper_trail + raw("A"), lower_trail + raw("a"), raw("-"), 1, -1, false),
              upper_trail + raw("A"));
    EXPECT_EQ(compare_text(upper_trail, lower_trail, false), -1);
    EXPECT_EQ(
        compare_text(raw("Q") + lower_trail + raw("Z"), raw("q") + lower_trail + raw("z"), false),
        0);
}

TEST(ReplaceText, AllOrCountedOccurrencesWithCaseOption) {
    EXPECT_EQ(replace_text(raw("a-b-c"), raw("-"), raw("+")), raw("a+b+c"));
    // The fourth argument is the start position and the fifth the number of replacements.
    EXPECT_EQ(replace_text(raw("a-b-c"), raw("-"), raw("+"), 1, 1), raw("a+b-c"));
    // Starting at 3, the '-' at 2 lies before the search and stays.
    EXPECT_EQ(replace_text(raw("a-b-c"), raw("-"), raw("+"), 3), raw("a-b+c"));
    EXPECT_EQ(replace_text(raw("Set-Cookie: x"), raw("set-cookie:"), Text(), 1, -1, false),
              raw(" x"));
    EXPECT_EQ(replace_text(raw("abc"), Text(), raw("x")), raw("abc"));
}

TEST(SplitText, EmptyPiecesBetweenSeparatorsButNoneAtTheEnd) {
    EXPECT_EQ(split_text(Text(), raw(";")).count(), 0);
    EXPECT_EQ(split_text(raw("a;;b;"), raw(";")), (TextList{raw("a"), Text(), raw("b")}));
    EXPECT_EQ(split_text(raw(";a"), raw(";")), (TextList{Text(), raw("a")}));
    EXPECT_EQ(split_text(raw("a; b"), raw("; ")), (TextList{raw("a"), raw("b")}));
    // The third argument caps the number of pieces returned.
    EXPECT_EQ(split_text(raw("a;b;c"), raw(";"), 2), (TextList{raw("a"), raw("b")}));
}

TEST(Blanks, TrimAndRemoveAsciiAndFullWidthBlanksOnly) {
    Text full = raw("\xA1\xA1");
    // Only spaces and full-width blanks go; tab and line break stay even at the ends.
    EXPECT_EQ(trim_text(raw(" ") + full + raw("\tx y\n ") + full), raw("\tx y\n"));
    EXPECT_EQ(trim_text(full + full), Text());
    // A trail byte A1 of another character is not half a blank.
    EXPECT_EQ(trim_end(raw("\xB0\xA1\xA1")), raw("\xB0\xA1\xA1"));
    EXPECT_EQ(remove_spaces(raw(" a b") + full + raw("c ")), raw("abc"));
}

TEST(TextHelpers, LowerCaseRepeatCompare) {
    EXPECT_EQ(to_lower(raw("AbC\xB0\x41")), raw("abc\xB0\x41"));
    EXPECT_EQ(char_from_code(13), raw("\r"));
    EXPECT_EQ(spaces(3), raw("   "));
    EXPECT_EQ(repeat_text(3, raw("ab")), raw("ababab"));
    EXPECT_EQ(compare_text(raw("a"), raw("b")), -1);
    // Without ignoring case, comparison goes by byte value, so 'B' (0x42) sorts before 'a' (0x61),
    // and a prefix sorts first.
    EXPECT_EQ(compare_text(raw("B"), raw("a")), -1);
    EXPECT_EQ(compare_text(raw("B"), raw("b"), false), 0);
    EXPECT_EQ(compare_text(raw("ab"), raw("a")), 1);
}

// The search and the trimming as the text's definition reads, one character at a time: the
// fast forms must agree with these on any bytes.
namespace reference {

// A lead byte with a byte after it starts a two-byte character; a lead byte at the very end stands
// alone.
std::size_t width(const std::string& s, std::size_t i) {
    return is_gbk_lead_byte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

unsigned char fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The needle is split into characters on its own, and only the first byte of each character is
// folded.
bool matches_at(const std::string& s, std::size_t i, const std::string& needle, bool fold_case) {
    if (i + needle.size() > s.size()) return false;
    for (std::size_t k = 0; k < needle.size(); k += width(needle, k)) {
        for (std::size_t b = k; b < k + width(needle, k); ++b) {
            auto x = static_cast<unsigned char>(s[i + b]),
                 y = static_cast<unsigned char>(needle[b]);
            if (fold_case && b == k) x = fold(x), y = fold(y);  // second bytes never fold
            if (x != y) return false;
        }
    }
    return true;
}

int find(const std::string& s, const std::string& needle, int start, bool fold_case) {
    // A start below 1 counts as 1. A start on a trail byte makes the scan read that byte as a
    // character of its own.
    for (std::size_t i = start < 1 ? 0 : start - 1; i < s.size(); i += width(s, i)) {
        if (matches_at(s, i, needle, fold_case)) return static_cast<int>(i + 1);
    }
    return -1;
}

std::string trim(const std::string& s) {
    std::size_t i = 0;
    auto blank = [&](std::size_t at) {
        // Two A1 bytes are blank only when they form one character at this position; near the end
        // compare reads fewer bytes and fails.
        return s[at] == ' ' || (s.compare(at, 2, "\xA1\xA1") == 0 && width(s, at) == 2);
    };
    while (i < s.size() && blank(i))
        i += width(s, i);
    // keep ends just past the last character that is not blank. With B0 A1 A1, the first two bytes
    // are one character and the lone A1 is not blank, so all three bytes stay.
    std::size_t keep = i;
    for (std::size_t at = i; at < s.size(); at += width(s, at)) {
        if (!blank(at)) keep = at + width(s, at);
    }
    return s.substr(i, keep - i);
}

}  // namespace reference

// Texts made of few bytes, so that runs of lead bytes, letters of both cases, blanks and
// full-width blanks meet in every arrangement.
TEST(FastSearchAndTrim, AgreeWithTheCharacterByCharacterDefinition) {
    // A1, B0 and 81 can open two-byte characters, and 41 and 61 repeat 'A' and 'a', so pairs form
    // and break in every way.
    const std::string alphabet = "aA<= \xA1\xB0\x81\x41\x61";
    std::mt19937 random(7);
    auto random_bytes = [&](std::size_t max_length) {
        // Lengths run from 0 to max_length, so empty texts and needles come up.
        std::string out(random() % (max_length + 1), ' ');
        for (char& c : out)
            c = alphabet[random() % alphabet.size()];
        return out;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random_bytes(24);
        const std::string needle = random_bytes(3);
        // Starts run from -1 to 4, so starts below 1 are covered.
        const int start = static_cast<int>(random() % 6) - 1;
        for (bool fold_case : {false, true}) {
            ASSERT_EQ(find_text(raw(text), raw(needle), start, fold_case),
                      reference::find(text, needle, start, fold_case))
                << testing::PrintToString(text) << " " << testing::PrintToString(needle) << " "
                << start << " " << fold_case;
        }
        ASSERT_EQ(trim_text(raw(text)).bytes(), reference::trim(text))
            << testing::PrintToString(text);
        const int from = static_cast<int>(random() % 8), count = static_cast<int>(random() % 12);
        // The cut-and-trim shortcut must equal trimming the cut, with starts and counts that can
        // pass the text's end.
        ASSERT_EQ(text_mid_trimmed(raw(text), from, count),
                  trim_text(text_mid(raw(text), from, count)));
    }
}

}  // namespace
