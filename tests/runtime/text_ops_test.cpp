#include "runtime/text_ops.h"

#include <gtest/gtest.h>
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
    EXPECT_EQ(find_text(t, raw("a")), 4);
    EXPECT_EQ(find_text(t, raw("a"), 2), 2);  // counted from the search's start
    EXPECT_EQ(find_text(t, raw("A")), -1);
    EXPECT_EQ(find_text(t, raw("A"), 1, true), 4);
    EXPECT_EQ(find_text(t, raw("zz")), -1);
    EXPECT_EQ(find_text(t, raw("a"), 99), -1);
    EXPECT_EQ(find_text(t, Text(), 1), 1);
    EXPECT_EQ(find_text(Text(), Text(), 1), -1);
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
    EXPECT_EQ(replace_text(upper_trail + raw("A"), lower_trail + raw("a"), raw("-"), 1, -1, false),
              upper_trail + raw("A"));
    EXPECT_EQ(compare_text(upper_trail, lower_trail, false), -1);
    EXPECT_EQ(
        compare_text(raw("Q") + lower_trail + raw("Z"), raw("q") + lower_trail + raw("z"), false),
        0);
}

TEST(ReplaceText, AllOrCountedOccurrencesWithCaseOption) {
    EXPECT_EQ(replace_text(raw("a-b-c"), raw("-"), raw("+")), raw("a+b+c"));
    EXPECT_EQ(replace_text(raw("a-b-c"), raw("-"), raw("+"), 1, 1), raw("a+b-c"));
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
    EXPECT_EQ(split_text(raw("a;b;c"), raw(";"), 2), (TextList{raw("a"), raw("b")}));
}

TEST(Blanks, TrimAndRemoveAsciiAndFullWidthBlanksOnly) {
    Text full = raw("\xA1\xA1");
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
    EXPECT_EQ(compare_text(raw("B"), raw("a")), -1);
    EXPECT_EQ(compare_text(raw("B"), raw("b"), false), 0);
    EXPECT_EQ(compare_text(raw("ab"), raw("a")), 1);
}

}  // namespace
