#include "platform/charset_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/charset_labels.h"
#include "runtime/charset.h"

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
        // 21 bytes, so that in pieces of 64 KiB the first step ends right after the 0x19 of
        // the second E9 36 19.
        {"GB18030 four-byte starts broken by markup and a control", "gb18030",
         around_a_step("\xE9\x36\x19\xFA<p>a\x81\x30</p>ab\x81\x30\xC4\xE3z")},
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

// The page made of `body` handed over in pieces of `piece_size` bytes and converted in steps
// of about `step_bytes`.
Text page_in_pieces(const std::string& body, const char* charset, std::size_t piece_size,
                    std::size_t step_bytes) {
    Pieces pieces(body, piece_size);
    Text page;
    EXPECT_TRUE(redecode_body_pieces(pieces.source(), body.size(), Text::from_bytes(charset), page,
                                     step_bytes));
    return page;
}

// A broken GB18030 sequence is one "?" (U+FFFD in GBK) for its lead, and every byte after
// the lead that does not belong to it is read again, so no markup or character after it is
// lost; a sequence cut off by the end of the body is one "?" for all that is left. The same
// whole and in pieces of every size, whatever size of step the conversion takes.
TEST(RedecodeBodyPieces, ABrokenGb18030SequenceLosesNothingAfterItsLead) {
    const struct {
        const char* name;
        std::string body;
        std::string page;  // GBK
    } cases[] = {
        {"a lead and a digit before markup", "<p>a\x81\x30</p>", "<p>a?0</p>"},
        {"a lead and a digit before a character",
         "ab\x81\x30\xC4\xE3"
         "cd",
         "ab?0\xC4\xE3"
         "cd"},
        {"a lead and a digit before a control and a lead", "\xE9\x36\x19\xFA", "?6\x19?"},
        {"a lead, a digit and a lead before a blank", "\x81\x30\x81 z", "?0? z"},
        {"a lead and a digit before a pair, then a lead", "\x81\x30\x81\xC4\xE3", "?0\x81\xC4?"},
        {"a lead at the end", "a\x81", "a?"},
        {"a lead and a digit at the end", "a\x81\x30", "a?"},
        {"a lead, a digit and a lead at the end", "a\x81\x30\x81", "a?"},
        {"a lead, a digit and a non-lead at the end", "a\x81\x30/", "a?0/"},
        {"a lead before an ASCII byte", "\x81\x7F<\x81<", "?\x7F<?<"},
        {"a lead before a byte no pair ends in", "\x81\xFFz", "?z"},
        // U+0080 and U+1F600, which GBK lacks, each one "?" for its four bytes.
        {"valid four-byte sequences",
         "\x81\x30\x81\x30"
         "1\x95\x32\x82\x36/",
         "?1?/"},
        {"a well-formed four-byte sequence that names no character", "\x84\x31\xA5\x30z", "?z"},
        {"valid pairs", "\xC4\xE3\x81\x80\xA2\xE3", "\xC4\xE3\x81\x80\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Text whole;
        ASSERT_TRUE(
            redecode_body_text(std::string_view(c.body), Text::from_bytes("gb18030"), whole));
        EXPECT_EQ(whole.bytes(), c.page);
        for (std::size_t piece_size = 1; piece_size <= c.body.size(); ++piece_size) {
            for (std::size_t step_bytes = 1; step_bytes <= c.body.size(); ++step_bytes) {
                SCOPED_TRACE("pieces of " + std::to_string(piece_size) + ", steps of " +
                             std::to_string(step_bytes));
                EXPECT_EQ(page_in_pieces(c.body, "gb18030", piece_size, step_bytes).bytes(),
                          c.page);
            }
        }
    }
}

// One label for each converter that the label table names.
std::vector<std::string> one_label_per_converter() {
    std::vector<std::string> labels;
    std::set<std::string_view> converters;
    for (const auto& [label, converter] : all_charset_labels())
        if (converters.insert(converter).second) labels.emplace_back(label);
    return labels;
}

// Text in many scripts, with markup, to be written in each charset.
constexpr std::string_view kSampleUtf8 =
    "<li><a href=\"/photo/1.html\">\xE7\x86\x8A\xE7\x8C\xAB \xE8\xA1\xA8\xE6\x83\x85"
    "</a></li>\r\n<p class=x>caf\xC3\xA9 \xC3\x9F\xC3\xB8 \xCE\xB1\xCE\xB2 "
    "\xD0\x9F\xD1\x80\xD0\xB8 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
    "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xE0\xB8\xA1\xE0\xB8\xB2 "
    "\xE3\x81\x8B\xE3\x81\xAA \xE3\x82\xAB\xE3\x83\x8A \xED\x91\x9C\xEC\xA0\x95 "
    "\xE4\xB8\x82\xE2\x82\xAC \xF0\x9F\x98\x80 \xF0\xA0\x80\x80 x\xCC\x81</p>\n";

// Bytes drawn from `random`: uniform ones, the sample text as the charset writes it, or that
// text with bytes changed, put in, taken out and cut, bytes below 0x30 (where a conversion's
// steps may end) among them.
std::string random_body(std::mt19937& random, std::string_view converter, int kind) {
    const auto byte = [&random](int low, int high) {
        return static_cast<char>(std::uniform_int_distribution<int>(low, high)(random));
    };
    if (kind == 0) {
        std::string body(std::uniform_int_distribution<std::size_t>(0, 600)(random), '\0');
        for (char& c : body)
            c = byte(1, 255);
        return body;
    }
    std::string body =
        converter == kReplacementConverter
            ? std::string(kSampleUtf8)
            : convert_charset(kSampleUtf8, "UTF-8", std::string(converter).c_str(), "?");
    if (kind == 1) return body;
    for (int change = std::uniform_int_distribution<int>(1, 12)(random); change > 0; --change) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, body.size())(random);
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0:
                if (at < body.size()) body[at] = byte(1, 255);
                break;
            case 1:
                body.insert(at, 1, byte(1, 255));
                break;
            case 2:
                body.insert(at, 1, byte(1, 0x2F));
                break;
            case 3:
                if (at < body.size()) body.erase(at, 1);
                break;
            default:
                body.resize(std::max<std::size_t>(at, body.size() / 2));
                break;
        }
    }
    return body;
}

// Every converter of the label table gives the same page for a body converted whole and in
// pieces, wherever the pieces and the conversion's steps end: over random bytes, valid text
// and valid text changed here and there, so broken and cut-off sequences of every kind.
TEST(RedecodeBodyPieces, EveryConverterGivesThePageWholeAndInPiecesAlike) {
    const struct {
        std::size_t piece_size;
        std::size_t step_bytes;
    } cuts[] = {{1, 1},
                {1, 6},
                {2, 3},
                {3, 1},
                {5, 17},
                {7, 64},
                {64, 5},
                {4093, 150},
                {65536, 2},
                {1, std::size_t{1} << 20},
                {65536, std::size_t{1} << 20}};
    std::mt19937 random(20240611);
    for (const std::string& label : one_label_per_converter()) {
        const std::string_view converter = *converter_for_charset_label(label);
        for (int round = 0; round < 24; ++round) {
            const int kind = round % 3;
            const std::string body = random_body(random, converter, kind);
            SCOPED_TRACE(label +
                         (kind == 0   ? " random"
                          : kind == 1 ? " valid"
                                      : " mutated") +
                         " body " + ::testing::PrintToString(body));
            Text whole;
            ASSERT_TRUE(redecode_body_text(std::string_view(body), Text::from_bytes(label), whole));
            for (const auto& cut : cuts) {
                SCOPED_TRACE("pieces of " + std::to_string(cut.piece_size) + ", steps of " +
                             std::to_string(cut.step_bytes));
                const Text page =
                    page_in_pieces(body, label.c_str(), cut.piece_size, cut.step_bytes);
                ASSERT_EQ(page.bytes(), whole.bytes());
            }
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
