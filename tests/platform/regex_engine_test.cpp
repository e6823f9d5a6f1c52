#include "platform/regex_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/text_testing.h"

namespace {

RegexEngine engine(std::string_view utf8_pattern, bool ignore_case = false, bool multiline = false,
                   bool global = true) {
    RegexEngine e;
    e.pattern = gbk(utf8_pattern);
    e.ignore_case = ignore_case;
    e.multiline = multiline;
    e.global = global;
    return e;
}

// The matched values, as UTF-8 for readable failures.
std::vector<std::string> values(const RegexEngine& e, const Text& subject) {
    std::vector<std::string> out;
    auto matches = e.execute(subject);
    if (!matches) return {"<failed>"};
    for (const auto& m : *matches)
        out.push_back(to_utf8(m.value));
    return out;
}

using Values = std::vector<std::string>;

TEST(RegexEngine, BehavesLikeTheScriptEnginesClass) {
    struct Case {
        RegexEngine e;
        std::string subject;  // UTF-8
        Values expected;
    };
    const Case cases[] = {
        // \w, \d, \s and \b are ASCII only: Chinese characters are not word characters.
        {engine(R"(\w+)"), "中a_1文b", {"a_1", "b"}},
        {engine(R"([^\w]+)"), "a中文b", {"中文"}},
        {engine(R"(\s)"), "a\u3000b c", {" "}},
        // The dot stops at a line feed but not at a carriage return.
        {engine("a.+"), "ab\ncd\r\nax\ry", {"ab", "ax\ry"}},
        {engine("a.b"), "a\nb", {}},
        // Multi-line: ^ and $ at every line feed and carriage return, so an empty line
        // lies between the two of a CR LF; otherwise $ only at the very end.
        {engine("^x$", false, true), "x\nx\r\nx\rx", {"x", "x", "x", "x"}},
        {engine("^$", false, true), "a\r\nb\n", {"", ""}},
        {engine("[$^]x|\\^", false, true), "$x^x^", {"$x", "^x", "^"}},
        {engine("[]^]", false, true), "]^", {"]", "^"}},
        {engine("x$"), "x\n", {}},
        {engine("x$"), "ax", {"x"}},
        // Letter case, lazy quantifiers, the first match only.
        {engine("ab", true), "AB aB", {"AB", "aB"}},
        {engine("ab"), "AB aB", {}},
        {engine("<.+?>"), "<a><b>", {"<a>", "<b>"}},
        {engine("a", false, false, false), "aaa", {"a"}},
        // Empty matches move on by one character, two-byte ones included.
        {engine("x*"), "中x", {"", "x", ""}},
        {engine(""), "ab", {"", "", ""}},
        // JavaScript-style escapes; a group that took no part is empty in a back reference.
        {engine(R"(\u4e2d\x41)"), "中A", {"中A"}},
        {engine(R"((a)?\1b)"), "b", {"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.e.pattern) + " / " + c.subject);
        EXPECT_EQ(values(c.e, gbk(c.subject)), c.expected);
    }
}

TEST(RegexEngine, SubmatchesAndGbkByteOffsets) {
    // Two-byte characters count two bytes, the euro sign 0x80 one.
    Text subject = raw("\xD6\xD0k=1;\x80k=;\xCE\xC4k=3");
    auto matches = engine(R"(k=(\d)?(;)?)").execute(subject);
    ASSERT_TRUE(matches.has_value());
    ASSERT_EQ(matches->size(), 3u);
    EXPECT_EQ((*matches)[0].byte_offset, 2);
    EXPECT_EQ((*matches)[0].submatches[0].value, raw("1"));
    EXPECT_EQ((*matches)[0].submatches[0].byte_offset, 4);
    EXPECT_EQ((*matches)[0].submatches[1].byte_offset, 5);
    EXPECT_EQ((*matches)[1].byte_offset, 7);
    EXPECT_EQ((*matches)[1].submatches[0].value, Text());
    EXPECT_EQ((*matches)[1].submatches[0].byte_offset, -1);
    EXPECT_EQ((*matches)[1].submatches[1].byte_offset, 9);
    EXPECT_EQ((*matches)[2].byte_offset, 12);
    EXPECT_EQ((*matches)[2].value, raw("k=3"));
    EXPECT_EQ((*matches)[2].submatches[1].byte_offset, -1);
}

// Every byte of the subject counts once, whatever it read as: a valid but unassigned pair
// reads as one "?" and still takes two bytes; a stray byte takes one. Values are the
// subject's own bytes.
TEST(RegexEngine, OffsetsCountEveryByteOfTheSubject) {
    struct Case {
        std::string_view subject;
        int offset;
        std::string_view value;
    } cases[] = {
        {"\xA2\xA0k=1", 2, "k=1"},
        {"\xFE\xFE\xA2\xA0k=1", 4, "k=1"},
        {"\xD6\xD0\xFE\xFEk=1", 4, "k=1"},
        {"\x81 k=1", 2, "k=1"},     // a lead byte before a blank, which is no trail byte
        {"\xFF\x80k=1", 2, "k=1"},  // a stray byte and the euro sign
        {"\x81\x7Fk=1", 2, "k=1"},  // 7F is no trail byte: two characters
        {"a\xA2\xA0k=1", 3, "k=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.subject)));
        auto matches = engine(R"(k=(\d))").execute(raw(c.subject));
        ASSERT_TRUE(matches.has_value());
        ASSERT_EQ(matches->size(), 1u);
        EXPECT_EQ((*matches)[0].byte_offset, c.offset);
        EXPECT_EQ((*matches)[0].value, raw(c.value));
        EXPECT_EQ((*matches)[0].submatches[0].byte_offset, c.offset + 2);
    }
    // A match over an unassigned pair gives the pair's bytes, not the "?" it read as.
    auto matches =
        engine("a.b").execute(raw("xa\xA2\xA0"
                                  "b"));
    ASSERT_TRUE(matches.has_value() && matches->size() == 1u);
    EXPECT_EQ((*matches)[0].value, raw("a\xA2\xA0"
                                       "b"));
    EXPECT_EQ((*matches)[0].byte_offset, 1);
}

TEST(RegexEngine, ReplacementSyntax) {
    struct Case {
        RegexEngine e;
        std::string subject, replacement, expected;
    };
    const Case cases[] = {
        {engine(R"((\w)(\d))"), "a1-b2", "$2$1", "1a-2b"},
        {engine("b"), "abc", "[$`|$&|$']", "a[a|b|c]c"},
        {engine("b"), "abc", "$$x$", "a$x$c"},
        // $0 is no group; two digits name a group only when the pattern has it.
        {engine("(b)"), "abc", "$0$12$", "a$0b2$c"},
        {engine("(a)|(b)"), "ab", "<$2>", "<><b>"},
        {engine("a", false, false, false), "aaa", "x", "xaa"},
        {engine("x*"), "ab", "-", "-a-b-"},
        {engine("文"), "中文字", "[$&]", "中[文]字"},
        {engine("z"), "abc", "x", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        auto out = c.e.replace(gbk(c.subject), gbk(c.replacement));
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(to_utf8(*out), c.expected);
    }
}

TEST(RegexEngine, InvalidPatternsAndRunawayRunsFail) {
    for (const char* pattern : {"(", "a[", "*a", "a{2,1}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(engine(pattern).execute(raw("abc")).has_value());
        EXPECT_FALSE(engine(pattern).replace(raw("abc"), raw("x")).has_value());
    }
    // Catastrophic backtracking ends at PCRE2's match limit instead of hanging.
    EXPECT_FALSE(engine(R"((a+)+\d)").execute(Text::from_bytes(std::string(40, 'a'))).has_value());
}

TEST(RegexEngine, TakesAnyBytes) {
    // Not GBK: the bad bytes read as "?" and matching goes on.
    EXPECT_EQ(values(engine("z.z"), raw("z\xFFz")), (Values{"z?z"}));
    // A text ends at its first zero byte, the pattern's too.
    EXPECT_EQ(values(engine("b"), raw(std::string_view("ab\0b", 4))), (Values{"b"}));
    EXPECT_EQ(values(engine(std::string_view("a\0b", 3)), raw("ab")), (Values{"a"}));
    EXPECT_EQ(values(engine("a"), Text()), Values{});

    std::string huge;
    for (int i = 0; i < 20000; ++i)
        huge += "\xD6\xD0w ";
    auto matches = engine(R"(\w)").execute(Text::from_bytes(huge));
    ASSERT_TRUE(matches.has_value());
    ASSERT_EQ(matches->size(), 20000u);
    EXPECT_EQ(matches->back().byte_offset, 19999 * 4 + 2);
    auto replaced = engine(R"(\w)").replace(Text::from_bytes(huge), raw("v"));
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->size(), huge.size());
}

}  // namespace
