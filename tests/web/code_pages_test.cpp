/*
 * Checks the conversions between GBK texts, little-endian UTF-16 byte sets and UTF-8, and URL
 * encoding, by comparing their output with literal bytes. The cases cover terminators, bytes that
 * are not GBK, combining marks, unknown code pages and a large input.
 */
#include "web/code_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/text_testing.h"

namespace {

using namespace std::string_literals;

// Builds expected byte sets the way raw() builds texts. Inputs use the "s" suffix because embedded
// zero bytes would cut a plain C string short.
ByteSet bytes(std::string_view raw) {
    return byte_set_from(raw);
}

TEST(TextToUtf16Bytes, AddsOrDropsTheTerminator) {
    // By default a two-byte zero terminator is appended; passing true leaves it off. An empty text
    // gives an empty set either way.
    EXPECT_EQ(text_to_utf16_bytes(raw("abc")), bytes("a\0b\0c\0\0\0"s));
    EXPECT_EQ(text_to_utf16_bytes(raw("abc"), true), bytes("a\0b\0c\0"s));
    EXPECT_EQ(text_to_utf16_bytes(raw("\xD6\xD0")), bytes("\x2D\x4E\0\0"s));
    EXPECT_EQ(text_to_utf16_bytes(Text()), ByteSet());
    EXPECT_EQ(text_to_utf16_bytes(Text(), true), ByteSet());
    // Bytes that are not GBK become "?"; the text ends at its first zero byte.
    EXPECT_EQ(text_to_utf16_bytes(raw("a\xFF\xD6")), bytes("a\0?\0?\0\0\0"s));
    // The zero byte ends the text, so only "a" is converted, with no terminator.
    EXPECT_EQ(text_to_utf16_bytes(raw("a\0b"s), true), bytes("a\0"s));
}

TEST(Utf16BytesToText, StopsAtTheFirstZeroUnit) {
    // Decoding stops at the first zero unit, so the "b" after it is never read.
    EXPECT_EQ(utf16_bytes_to_text(bytes("a\0\0\0b\0"s)), raw("a"));
    // The final "c" has no second byte to make a whole unit, so it is dropped and the result is
    // "ab".
    EXPECT_EQ(utf16_bytes_to_text(bytes("a\0b\0c"s)), raw("ab"));
    EXPECT_EQ(utf16_bytes_to_text(bytes("\x2D\x4E"
                                        "a\0"s)),
              raw("\xD6\xD0"
                  "a"));
    EXPECT_EQ(utf16_bytes_to_text(ByteSet()), Text());
    // A single byte is less than one unit, so nothing is decoded.
    EXPECT_EQ(utf16_bytes_to_text(bytes("a")), Text());
    // A character GBK lacks, and a lone surrogate, become "?".
    EXPECT_EQ(utf16_bytes_to_text(bytes("\x3D\xD8\x00\xDE\x00\xDC"
                                        "a\0"s)),
              raw("??a"));
}

// UTF-16 units as the little-endian bytes of a byte set.
ByteSet wide(std::u16string_view units) {
    std::string out;
    for (char16_t unit : units) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return byte_set_from(out);
}

// A letter and the combining marks after it become the precomposed character first, where
// Unicode has one; nothing else is normalised.
TEST(Utf16BytesToText, ComposesALetterWithItsCombiningMarks) {
    // Each case gives UTF-16 input and the exact GBK bytes expected after composition.
    struct Case {
        const char* name;
        std::u16string units;
        std::string_view gbk_bytes;
    } cases[] = {
        {"a and acute", u"a\u0301", "\xA8\xA2"},
        {"e and grave after a Chinese character", u"\u4E2De\u0300z", "\xD6\xD0\xA8\xA8z"},
        {"u, diaeresis and acute", u"u\u0308\u0301", "\xA8\xB6"},
        {"composed but not in GBK: one ?", u"a\u0323\u0302b", "?b"},
        {"no precomposed form: the mark alone is ?", u"x\u0301", "x?"},
        {"a mark with nothing before it", u"\u0301a", "?a"},
        {"a compatibility ideograph stays", u"\uF92C", "\xFD\x9C"},
        {"a lone surrogate before a mark", u"\xD800\u0301a", "??a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16_bytes_to_text(wide(c.units)).bytes(), c.gbk_bytes);
    }
}

TEST(CodePageChain, GbkToUtf8ThroughUtf16) {
    EXPECT_EQ(gbk_to_utf8(raw("a\xD6\xD0\xCE\xC4")), raw("a\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_EQ(gbk_to_utf8(raw("\x80")), raw("\xE2\x82\xAC"));
    EXPECT_EQ(gbk_to_utf8(raw("z\xFFz")), raw("z?z"));
    EXPECT_EQ(gbk_to_utf8(Text()), Text());

    EXPECT_EQ(multibyte_to_utf16(raw("\xE4\xB8\xAD")), bytes("\x2D\x4E\0\0"s));
    // The defaults differ by direction. multibyte_to_utf16 reads UTF-8 unless a page is given (936
    // here), while utf16_to_multibyte writes GBK unless given 65001. An empty input still gets the
    // two-byte terminator.
    EXPECT_EQ(multibyte_to_utf16(raw("\xD6\xD0"), 936), bytes("\x2D\x4E\0\0"s));
    EXPECT_EQ(multibyte_to_utf16(Text(), 936), bytes("\0\0"s));
    EXPECT_EQ(utf16_to_multibyte(bytes("\x2D\x4E\0\0"s)), raw("\xD6\xD0"));
    EXPECT_EQ(utf16_to_multibyte(bytes("\x2D\x4E"s), 65001), raw("\xE4\xB8\xAD"));
    // A code page with no conversion gives nothing rather than failing.
    EXPECT_EQ(multibyte_to_utf16(raw("abc"), 4242), ByteSet());
    // An unknown page, 4242 or -7, gives an empty result in both directions.
    EXPECT_EQ(utf16_to_multibyte(bytes("a\0"s), -7), Text());
}

TEST(UrlEncode, PercentEncodesAllButTheSafeSet) {
    struct Case {
        std::string text;  // UTF-8 source
        bool keep_safe, utf8;
        std::string encoded;
    };
    // The third case shows that keep_safe keeps only letters, digits, "-" and "." ("_", "~" and
    // "/" are encoded, and a space becomes %20). Without keep_safe every byte is encoded, so "a-b"
    // gives "%61%2D%62". The utf8 flag converts the GBK text to UTF-8 before encoding.
    const Case cases[] = {
        {"中文", true, true, "%E4%B8%AD%E6%96%87"},
        {"中文", true, false, "%D6%D0%CE%C4"},
        {"a-b.c/d_e~f g", true, false, "a-b.c%2Fd%5Fe%7Ef%20g"},
        {"a-b", false, false, "%61%2D%62"},
        {"AZaz09+\n", true, true, "AZaz09%2B%0A"},
        {"", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(url_encode(gbk(c.text), c.keep_safe, c.utf8).bytes(), c.encoded);
    }
    // Invalid GBK is encoded byte for byte, or as the "?" it reads as in UTF-8.
    EXPECT_EQ(url_encode(raw("\xFFz"), true), raw("%FFz"));
    // In UTF-8 mode the invalid 0xFF first becomes "?", which then encodes as %3F.
    EXPECT_EQ(url_encode(raw("\xFFz"), true, true), raw("%3Fz"));
    // The zero byte ends the input. The defaults also encode letters, so "a" becomes "%61".
    EXPECT_EQ(url_encode(raw("a\0b"s)), raw("%61"));
}

// The input is 100000 × 3 = 300000 bytes holding 200000 characters. UTF-16 takes 200000 × 2 bytes
// plus the 2-byte terminator, which is 400002. UTF-8 takes 3 + 1 bytes per repeat, which is
// 400000. URL encoding takes 3 × 3 + 1 = 10 bytes per repeat, which is 1000000.
TEST(CodePages, HugeTextsConvertWhole) {
    std::string gbk_bytes;
    for (int i = 0; i < 100000; ++i)
        gbk_bytes += "\xD6\xD0z";
    Text text = raw(gbk_bytes);
    ByteSet wide = text_to_utf16_bytes(text);
    EXPECT_EQ(wide.size(), 400002u);
    EXPECT_EQ(utf16_bytes_to_text(wide), text);
    EXPECT_EQ(gbk_to_utf8(text).size(), 400000u);
    EXPECT_EQ(url_encode(text, true, true).size(), 1000000u);
}

}  // namespace
