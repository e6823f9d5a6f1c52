/*
 * Tests the INI functions against a real file in a fresh temporary folder: each test sets the
 * file's raw bytes with put, calls read_ini_value, write_ini_value or replace_ini_file, and checks
 * the exact bytes with content. Together the tests settle how names match (any letter case, blanks
 * trimmed, the first match wins), how a write keeps the rest of the file byte for byte, and how
 * values of any bytes come back unchanged. They also check that a refused or failed write leaves
 * the file and folder as they were.
 */
#include "runtime/ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/files.h"
#include "tests/text_testing.h"

namespace {

namespace fs = std::filesystem;

// file_ names a file inside the folder that SetUp makes, and it does not exist until a test writes
// it.
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern becomes the
        // folder's name; on a null return the assertion ends SetUp before folder_ and file_ are
        // set.
        std::string pattern = (fs::temp_directory_path() / "memegrid-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = Text::from_bytes((folder_ / "ZQ_scdz.ini").string());
    }
    // remove_all also takes any sub folder a test made, such as the one in
    // FailedWriteLosesNothing.
    void TearDown() override { fs::remove_all(folder_); }

    // A failed ASSERT inside this void helper ends only the helper, so the calling test goes on
    // after a failed put.
    void put(std::string_view bytes) const {
        ASSERT_TRUE(write_bytes_to_file(file_, byte_set_from(bytes)));
    }
    // Gives the file's raw bytes, so the comparisons see every line ending and byte; a missing
    // file reads as empty.
    std::string content() const {
        const ByteSet bytes = read_whole_file(file_);
        return std::string(byte_set_view(bytes));
    }

    fs::path folder_;
    Text file_;
};

// Without a default argument the result is an empty Text; a missing file, section or key, or an
// empty path, gives the default.
TEST_F(IniFileTest, AbsentFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(read_ini_value(file_, gbk("收藏"), gbk("地址")), Text());
    EXPECT_EQ(read_ini_value(file_, gbk("收藏"), gbk("地址"), raw("d")), raw("d"));
    put("[other]\nkey=1\n");
    EXPECT_EQ(read_ini_value(file_, gbk("收藏"), gbk("地址"), raw("d")), raw("d"));
    EXPECT_EQ(read_ini_value(file_, raw("other"), raw("none"), raw("d")), raw("d"));
    EXPECT_EQ(read_ini_value(Text(), raw("other"), raw("key"), raw("d")), raw("d"));
}

// A write into a missing file makes it with the section line first and "\n" line endings.
TEST_F(IniFileTest, WriteCreatesTheFileThatReadsBack) {
    const Text folder = gbk("/home/ann/memegrid/我的收藏");
    EXPECT_TRUE(write_ini_value(file_, gbk("收藏"), gbk("地址"), folder));
    EXPECT_EQ(content(), gbk("[收藏]\n地址=/home/ann/memegrid/我的收藏\n").bytes());
    EXPECT_EQ(read_ini_value(file_, gbk("收藏"), gbk("地址")), folder);
}

// The CRLF endings stay out of the value, and "Empty=" gives an empty Text rather than the
// default, since the key is there with no value.
TEST_F(IniFileTest, NamesMatchInAnyLetterCaseAndBlanksAroundAreIgnored) {
    put("; settings\r\n[ Paths ]\r\n  Folder = /tmp/x  \r\nEmpty=\r\n[Other]\r\nfolder=no\r\n");
    EXPECT_EQ(read_ini_value(file_, raw("paths"), raw("FOLDER")), raw("/tmp/x"));
    EXPECT_EQ(read_ini_value(file_, raw(" PATHS "), raw(" folder"), raw("d")), raw("/tmp/x"));
    EXPECT_EQ(read_ini_value(file_, raw("paths"), raw("empty"), raw("d")), Text());
    // A key before any section and a comment line are no entries of a section.
    put("k=top\n[s]\n;k=comment\n");
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k"), raw("d")), raw("d"));
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw(";k"), raw("d")), raw("d"));
}

// The first [s] and its first k win, and the later [S] is never consulted, so j reads as absent;
// the write changes only that first k and leaves the duplicate k=2 alone.
TEST_F(IniFileTest, TheFirstSectionAndKeyOfANameCount) {
    put("[s]\nk=1\nk=2\n[S]\nk=3\nj=4\n");
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw("1"));
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("j"), raw("d")), raw("d"));
    EXPECT_TRUE(write_ini_value(file_, raw("S"), raw("K"), raw("9")));
    EXPECT_EQ(content(), "[s]\nk=9\nk=2\n[S]\nk=3\nj=4\n");
}

TEST_F(IniFileTest, WriteKeepsEverythingElseOfTheFile) {
    // CRLF line endings throughout and no line break after "z=3", so each step below shows what
    // the writer adds.
    const std::string original = "; comment\r\n[a]\r\nx = 1\r\ny=2\r\n\r\n[" + gbk("收藏").bytes() +
                                 "]\r\n" + gbk("地址").bytes() + "=old\r\n\r\n[b]\r\nz=3";
    put(original);

    // Replacing a value keeps the key's spelling and the line endings.
    EXPECT_TRUE(write_ini_value(file_, gbk("收藏"), gbk("地址"), raw("new")));
    std::string expected = original;
    // "=old" is four bytes, so only the value changes and the key keeps its spelling.
    expected.replace(expected.find("=old"), 4, "=new");
    EXPECT_EQ(content(), expected);

    // A new key goes after the section's last entry, before the blank line.
    EXPECT_TRUE(write_ini_value(file_, raw("A"), raw("w"), raw("4")));
    // "y=2\r\n" is five bytes, so the new line lands right after it, before the blank line, and
    // takes the file's CRLF ending.
    expected.insert(expected.find("y=2\r\n") + 5, "w=4\r\n");
    EXPECT_EQ(content(), expected);

    // A new key in the last section, whose last line has no line break yet.
    EXPECT_TRUE(write_ini_value(file_, raw("b"), raw("v"), raw("5")));
    // The file ended in "z=3" with no break, so the write first ends that line, then adds the
    // entry.
    expected += "\r\nv=5\r\n";
    EXPECT_EQ(content(), expected);

    // A new section goes at the end.
    EXPECT_TRUE(write_ini_value(file_, raw("c"), raw("u"), raw("6")));
    expected += "[c]\r\nu=6\r\n";
    EXPECT_EQ(content(), expected);
    EXPECT_EQ(read_ini_value(file_, raw("a"), raw("x")), raw("1"));
}

// A lone "\r" after the last value has no "\n" after it, so it is read as part of the value and
// kept by a write elsewhere.
TEST_F(IniFileTest, ALastLineEndingInALoneCarriageReturnKeepsItsValue) {
    put("[s]\nk=v\r");
    ASSERT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw("v\r"));
    EXPECT_TRUE(write_ini_value(file_, raw("t"), raw("a"), raw("b")));
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw("v\r"));
    EXPECT_EQ(read_ini_value(file_, raw("t"), raw("a")), raw("b"));
}

// Each value overwrites the same key and is read back at once, so whatever quoting the writer adds
// for blanks, quotes, brackets, high bytes or the embedded NUL must be undone exactly by the
// reader.
TEST_F(IniFileTest, ValuesReadBackExactly) {
    const Text values[] = {
        raw("  padded  "), raw("\"quoted\""), raw("'single'"),     raw("a=b;c"),
        raw("\"half"),     raw("[x]"),        raw("\x81\xFF\x80"), raw(std::string("nul\0in", 6)),
        gbk("D:\\路径\\")};
    for (const Text& value : values) {
        EXPECT_TRUE(write_ini_value(file_, raw("s"), raw("k"), value)) << value.bytes();
        EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), value) << value.bytes();
    }
    // Hand-written quotes around a value are not part of it.
    put("[s]\nk = \"/tmp/a b\" \n");
    // Quotes written by hand are taken off, and the blanks outside them are trimmed first.
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw("/tmp/a b"));
}

// 12,000 bytes of "a" come back as 10,239. With 10,238 bytes of "a" first, the first two-byte
// character would end at byte 10,240, one past that limit, so it is dropped whole and 10,238 bytes
// remain.
TEST_F(IniFileTest, LongValueIsCutToTheBufferWithoutSplittingACharacter) {
    std::string ascii(12000, 'a');
    put("[s]\nk=" + ascii + "\n");
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")).size(), 10239u);
    // 10,238 ASCII bytes then a two-byte character: it does not fit whole and is left out.
    std::string mixed = std::string(10238, 'a') + gbk("中文").bytes();
    put("[s]\nk=" + mixed + "\n");
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw(std::string(10238, 'a')));
}

// Each case has a line break, an "=" in a key, a "]" in a section, an empty or blank name, a key
// starting like a comment or section, or a name ending in a lead byte. Both write_ini_value and
// replace_ini_file must refuse every case, and the file keeps its first content.
TEST_F(IniFileTest, UnwritableNamesAndValuesLeaveTheFileAlone) {
    put("[s]\nk=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {{"s", "k", "1\n[evil]\nk=2"},
                 {"s", "k", "a\rb"},
                 {"s\n", "k", "v"},
                 {"s", "k=x", "v"},
                 {"s]", "k", "v"},
                 {"", "k", "v"},
                 {"s", "  ", "v"},
                 {"s", ";k", "v"},
                 {"s", "[k", "v"},
                 // A lone lead byte last in a section name takes its "]" as a second byte.
                 {"s\x81", "k", "v"},
                 {"\xD6\xD0\xFE", "k", "v"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(write_ini_value(file_, raw(c.section), raw(c.key), raw(c.value))) << c.value;
        EXPECT_FALSE(replace_ini_file(file_, raw(c.section), raw(c.key), raw(c.value))) << c.value;
    }
    EXPECT_EQ(content(), "[s]\nk=1\n");
}

// Everything else in the file is dropped and "\n" endings are used. The value is quoted because
// its outer blanks would otherwise be trimmed on reading, and the folder count of one shows no
// temporary file is left.
TEST_F(IniFileTest, ReplacingTheFileLeavesTheOneEntry) {
    put("[other]\r\nx=1\r\n[S]\r\nk=old\r\nmore=2\r\n");
    EXPECT_TRUE(replace_ini_file(file_, gbk("收藏"), gbk("地址"), gbk(" /新 ")));
    EXPECT_EQ(content(), gbk("[收藏]\n地址=\" /新 \"\n").bytes());
    EXPECT_EQ(read_ini_value(file_, gbk("收藏"), gbk("地址")), gbk(" /新 "));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, FailedWriteLosesNothing) {
    // A folder where the file should be: it cannot be read, so it is not replaced.
    const Text folder_path = Text::from_bytes((folder_ / "sub").string());
    ASSERT_TRUE(create_directory(folder_path));
    EXPECT_FALSE(write_ini_value(folder_path, raw("s"), raw("k"), raw("v")));
    EXPECT_TRUE(fs::is_directory(folder_ / "sub"));
    // A missing folder: nothing is made.
    EXPECT_FALSE(write_ini_value(Text::from_bytes((folder_ / "none" / "a.ini").string()), raw("s"),
                                 raw("k"), raw("v")));
    EXPECT_FALSE(write_ini_value(Text(), raw("s"), raw("k"), raw("v")));
    // Only the one file remains after writes: no temporary is left beside it.
    EXPECT_TRUE(write_ini_value(file_, raw("s"), raw("k"), raw("v")));
    // The two entries are the sub folder made above and the ini file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(IniFileTest, AnyBytesInTheFileAreSafe) {
    // The length of 19 makes the string keep its embedded NUL bytes, which the parser must pass
    // over like any other byte.
    put(std::string("\xFF[\x81]\n[\n=\n\0=\0\n[s\nk=v", 19));
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw("v"));
    // Reading section "\x81" gives the default because, as the comment below says, a "]" right
    // after that byte is taken as its second byte.
    EXPECT_EQ(read_ini_value(file_, raw("\x81"), raw("x"), raw("d")), raw("d"));
    // 81 5D is one character, so its second byte does not close a section name.
    EXPECT_TRUE(write_ini_value(file_, raw("t\x81]"), raw("k"), raw("1")));
    EXPECT_EQ(read_ini_value(file_, raw("t\x81]"), raw("k")), raw("1"));
    // The written name includes the "]", so a read without it finds no such section.
    EXPECT_EQ(read_ini_value(file_, raw("t\x81"), raw("k"), raw("d")), raw("d"));
    // A write still works in a file holding these stray bytes.
    EXPECT_TRUE(write_ini_value(file_, raw("s"), raw("k"), raw("w")));
    EXPECT_EQ(read_ini_value(file_, raw("s"), raw("k")), raw("w"));
}

}  // namespace
