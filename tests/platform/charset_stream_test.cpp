#include "platform/charset_stream.h"

#include <gtest/gtest.h>
#include "tests/text_testing.h"

namespace {

ByteSet bytes(std::string_view raw) {
    return byte_set_from(raw);
}
struct RedecodeCase {
    const char* charset;
    std::string_view body;
    std::string_view gbk_text;
};

TEST(RedecodeBodyText, DecodesTheDeclaredCharsetIntoGbk) {
    const RedecodeCase cases[] = {
        {"utf-8", "<p>\xE4\xB8\xAD\xE6\x96\x87</p>", "<p>\xD6\xD0\xCE\xC4</p>"},
        {"UTF-8", "\xEF\xBB\xBFz\xE4\xB8\xAD", "z\xD6\xD0"},  // the mark is not text
        {"big5", "\xA4\xA4", "\xD6\xD0"},
        {"GBK", "a\xD6\xD0", "a\xD6\xD0"},
        {"utf-16le", std::string_view("\xFF\xFEz\0", 4), "z"},
        // Characters GBK lacks and bytes not valid in the charset become "?".
        {"utf-8", "\xF0\x9F\x98\x80!", "?!"},
        {"utf-8", "z\xFFz", "z?z"},
        {"iso-8859-1", "caf\xE9 \xFE", "caf\xA8\xA6 ?"},
        // The text ends at its first zero character, as every text does.
        {"utf-8", std::string_view("ab\0cd", 5), "ab"},
        {"utf-8", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        Text page = raw("as received");
        EXPECT_TRUE(redecode_body_text(bytes(c.body), raw(c.charset), page));
        EXPECT_EQ(page.bytes(), c.gbk_text);
    }
}

// A long page goes through in steps; characters that straddle the steps (surrogate pairs
// among them) come out whole, and the first zero still ends the page.
TEST(RedecodeBodyText, ALongPageComesOutWhole) {
    std::string body;
    std::string expected;
    for (int i = 0; i < 300000; ++i) {
        body +=
            "\xE4\xB8\xAD\xE6\x96\x87"
            "a"
            "\xF0\x9F\x98\x80";  // 中文a and an emoji
        expected +=
            "\xD6\xD0\xCE\xC4"
            "a?";
    }
    Text page = raw("as received");
    EXPECT_TRUE(redecode_body_text(bytes(body + std::string("\0tail", 5)), raw("utf-8"), page));
    EXPECT_EQ(page.bytes().size(), expected.size());
    EXPECT_TRUE(page.bytes() == expected);
}

TEST(RedecodeBodyText, UnknownCharsetKeepsThePageAsReceived) {
    for (const char* charset : {"x-unknown-set", "", "utf-8//IGNORE"}) {
        SCOPED_TRACE(charset);
        Text page = raw("as received");
        EXPECT_FALSE(redecode_body_text(bytes("\xE4\xB8\xAD"), raw(charset), page));
        EXPECT_EQ(page, raw("as received"));
    }
}

}  // namespace
