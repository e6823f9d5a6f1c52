#include "platform/charset_stream.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/charset_labels.h"
#include "runtime/charset.h"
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
        // Labels as the WHATWG Encoding Standard maps them: every GB2312 label reads as GBK.
        {"GB2312", "\x86\xB4\x88\xD2\xD6\xD0", "\x86\xB4\x88\xD2\xD6\xD0"},
        {"csgb2312", "\x86\xB4", "\x86\xB4"},
        {"x-user-defined", "a\x80", "a?"},
        {"hz-gb-2312", "~{<:~}", "?"},
        {"iso-2022-kr", "", ""},
        {"utf-16le", std::string_view("\xFF\xFEz\0", 4), "z"},
        // Characters GBK lacks and bytes not valid in the charset become "?".
        {"utf-8", "\xF0\x9F\x98\x80!", "?!"},
        {"utf-8", "z\xFFz", "z?z"},
        {"euc-kr", "z\xA2\xE8", "z?"},  // a converter that takes in the bad pair
        // A sequence cut off in a two-byte mode is one "?" (亜 is 8184 in GBK).
        {"iso-2022-jp", "\x1B$B\x30\x21\x30", "\x81\x84?"},
        {"utf-8", "a\xE4\xB8", "a?"},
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
    for (const char* charset :
         {"x-unknown-set", "", "utf-8//IGNORE", "utf 8", "CP936", "GB18030-2000"}) {
        SCOPED_TRACE(charset);
        Text page = raw("as received");
        EXPECT_FALSE(redecode_body_text(bytes("\xE4\xB8\xAD"), raw(charset), page));
        EXPECT_EQ(page, raw("as received"));
    }
}

// The standard's label table: case ignored, ASCII whitespace around a label trimmed.
TEST(CharsetLabels, MapToTheStandardsEncodings) {
    struct Case {
        const char* label;
        const char* converter;
    } cases[] = {
        {"gb2312", "CP936"},
        {"GB2312", "CP936"},
        {"csgb2312", "CP936"},
        {"x-gbk", "CP936"},
        {"Chinese", "CP936"},
        {"iso-ir-58", "CP936"},
        {"gb18030", "GB18030"},
        {"big5", "BIG5-HKSCS"},
        {"x-x-big5", "BIG5-HKSCS"},
        {" \t\nutf8\f\r", "UTF-8"},
        {"UNICODE-1-1-UTF-8", "UTF-8"},
        {"us-ascii", "CP1252"},
        {"iso_8859-1:1987", "CP1252"},
        {"latin5", "CP1254"},
        {"logical", "ISO-8859-8"},
        {"tis-620", "CP874"},
        {"x-mac-ukrainian", "MAC-CYRILLIC"},
        {"sjis", "CP932"},
        {"ks_c_5601-1987", "CP949"},
        {"utf-16", "UTF-16LE"},
        {"unicodefffe", "UTF-16BE"},
        {"iso-2022-cn-ext", "replacement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto converter = converter_for_charset_label(c.label);
        ASSERT_TRUE(converter.has_value());
        EXPECT_EQ(*converter, c.converter);
        // Every converter but the replacement is one iconv knows.
        if (*converter != kReplacementConverter) {
            EXPECT_TRUE(charset_is_known(std::string(*converter).c_str(), "UTF-16LE"));
        }
    }
    for (const char* label : {"", " ", "gb 2312", "gb2312x", "2312", "utf-7", "\xA0utf-8", "cp936"})
        EXPECT_FALSE(converter_for_charset_label(label).has_value()) << label;
}

// The list of all labels gives each label once, with the converter the lookup gives for it.
TEST(CharsetLabels, AllLabelsListsEachLabelOnceWithItsConverter) {
    const auto all = all_charset_labels();
    std::set<std::string_view> seen;
    for (const auto& [label, converter] : all) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(seen.insert(label).second);
        EXPECT_FALSE(label.empty() || label.find(' ') != std::string_view::npos);
        EXPECT_EQ(converter_for_charset_label(label), converter);
    }
    EXPECT_TRUE(seen.contains("utf-8") && seen.contains("x-user-defined") &&
                seen.contains("replacement"));
}

}  // namespace
