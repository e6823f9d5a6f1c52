#include "platform/charset_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Hands out the body in pieces of `size` bytes, as a session does.
struct Pieces {
    Pieces(std::string body, std::size_t size) : body(std::move(body)), size(size) {}
    std::string body;
    std::size_t size;
    std::size_t at = 0;  // how much was handed out

    BodyPieceSource source() {
        return [this](std::string& piece) {
            if (at >= body.size()) return false;
            piece += body.substr(at, size);
            at += size;
            return true;
        };
    }
};

// Plain text to just short of a megabyte, where the conversion's first step ends, then `part`
// a few times with a little text between: the step is cut amid them. (Characters that need
// replacing are few, as in a page: each costs far more to convert than others.)
std::string around_a_step(const std::string& part) {
    std::string body((1u << 20) - 64, 'x');
    for (int i = 0; i < 4; ++i)
        body += part + std::string(40, 'y');
    return body;
}

// A body handed over in pieces gives exactly the page that the whole body gives, whatever the
// encoding, wherever the pieces and the conversion's steps fall: on broken and cut-off
// sequences, characters beyond GBK, a byte-order mark and a zero that ends the page.
TEST(RedecodeBodyPieces, GivesThePageTheWholeBodyGives) {
    const struct {
        const char* name;
        const char* charset;
        std::string body;
    } cases[] = {
        {"UTF-8 with broken and cut-off sequences", "utf-8",
         "\xEF\xBB\xBF" + around_a_step("<p>\xE4\xB8\xAD a\xE4\xB8 \xF0\x9F\x98\x80\xFF\"") +
             "\xE4\xB8"},
        {"UTF-8 ended by a zero past the first step", "utf-8",
         around_a_step("ab \xE4\xB8\xAD") + std::string("\0tail", 5) + "z "},
        {"UTF-8 without a byte below 0x30 for megabytes", "utf-8",
         std::string(3u << 20, 'x') + " " + std::string(3u << 20, 'x')},
        {"GBK with lone lead bytes before blanks", "gbk", around_a_step("\xD6\xD0 \x81 \x81\"z")},
        {"GB18030 four-byte sequences", "gb18030",
         around_a_step("\x81\x30\x81\x30 \x95\x32\x82\x36/")},
        {"Shift_JIS", "shift_jis", around_a_step("\x82\xA0\x81 \x82\"")},
        {"EUC-KR with bad pairs", "euc-kr", around_a_step("z\xA2\xE8 \xB0\xA1 ")},
        {"windows-1252", "latin1", around_a_step("caf\xE9 \x81 ")},
        {"ISO-2022-JP, whose shift state spans blanks", "iso-2022-jp",
         around_a_step("\x1B$B0! 0!\x1B(B a ") + "\x1B$B0"},
        {"UTF-16, gathered whole", "utf-16le",
         "\xFF\xFE" + around_a_step(std::string("z\0 \0", 4))},
        {"the replacement encoding", "hz-gb-2312", "~{<:~}"},
        {"a short body", "utf-8", "a\xE4\xB8"},
        {"an empty body", "utf-8", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Text whole;
        ASSERT_TRUE(
            redecode_body_text(std::string_view(c.body), Text::from_bytes(c.charset), whole));
        for (std::size_t size : {std::size_t{1} << 16, std::size_t{4093}}) {
            Pieces pieces(c.body, size);
            Text page;
            ASSERT_TRUE(redecode_body_pieces(pieces.source(), c.body.size(),
                                             Text::from_bytes(c.charset), page));
            EXPECT_EQ(page.size(), whole.size());
            EXPECT_TRUE(page == whole);
        }
    }
}

TEST(RedecodeBodyPieces, AnUnknownLabelTakesNoPiece) {
    Pieces pieces("abcd", 2);
    Text page = Text::from_bytes("as received");
    EXPECT_FALSE(redecode_body_pieces(pieces.source(), 4, Text::from_bytes("x-no-such-set"), page));
    EXPECT_EQ(pieces.at, 0u);
    EXPECT_EQ(page, Text::from_bytes("as received"));
}

}  // namespace
