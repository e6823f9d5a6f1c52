#include "runtime/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/run_directory.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, so tests running in parallel processes never meet.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "memegrid-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The GBK path of a name inside the folder (the folder's own name is ASCII).
    Text path(std::string_view utf8_name) const {
        return join_path(Text::from_bytes(folder_.string()), gbk(utf8_name));
    }

    fs::path folder_;
};

TEST_F(FilesTest, WriteCreatesOrTruncatesAndReadGivesTheBytes) {
    const Text file = path("a.bin");
    const ByteSet long_bytes = {0x47, 0x49, 0x46, 0x00, 0xFF, 0x0A};
    EXPECT_TRUE(write_bytes_to_file(file, long_bytes));
    EXPECT_EQ(read_whole_file(file), long_bytes);
    EXPECT_TRUE(write_bytes_to_file(file, ByteSet{0x01}));
    EXPECT_EQ(read_whole_file(file), ByteSet{0x01});
    EXPECT_TRUE(write_bytes_to_file(file, ByteSet{}));
    EXPECT_TRUE(file_exists(file));
    EXPECT_EQ(fs::file_size(folder_ / "a.bin"), 0u);

    ByteSet big(3 * 65536 + 17);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 31);
    EXPECT_TRUE(write_bytes_to_file(file, big));
    EXPECT_EQ(read_whole_file(file), big);
}

TEST_F(FilesTest, FailuresAreResults) {
    const Text missing_folder_file = path("none/a.bin");
    EXPECT_FALSE(write_bytes_to_file(missing_folder_file, ByteSet{1}));
    EXPECT_FALSE(write_bytes_to_file(Text(), ByteSet{1}));
    EXPECT_TRUE(read_whole_file(path("missing")).empty());
    EXPECT_TRUE(read_whole_file(Text()).empty());
    EXPECT_TRUE(read_whole_file(Text::from_bytes(folder_.string())).empty());  // a folder
    ByteSet bytes{9};
    EXPECT_FALSE(read_file_bytes(path("missing"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(file_exists(Text()));
    EXPECT_FALSE(delete_file(Text()));
    EXPECT_FALSE(create_directory(Text()));
}

TEST_F(FilesTest, GbkNamesReachTheFileSystemAsUtf8) {
    const Text file = path("缓存1.gif");
    EXPECT_EQ(file, Text::from_bytes(folder_.string()) + gbk("/缓存1.gif"));
    ASSERT_TRUE(write_bytes_to_file(file, ByteSet{1, 2}));
    EXPECT_TRUE(fs::exists(folder_ / "缓存1.gif"));
    EXPECT_TRUE(file_exists(file));
    EXPECT_TRUE(delete_file(file));
    EXPECT_FALSE(fs::exists(folder_ / "缓存1.gif"));
    EXPECT_FALSE(file_exists(file));
    EXPECT_FALSE(delete_file(file));
}

TEST_F(FilesTest, ExistsForFilesAndFoldersDeleteOnlyFiles) {
    const Text sub = path("我的收藏");
    EXPECT_FALSE(file_exists(sub));
    EXPECT_TRUE(create_directory(sub));
    EXPECT_TRUE(fs::is_directory(folder_ / "我的收藏"));
    EXPECT_TRUE(file_exists(sub));
    EXPECT_FALSE(create_directory(sub));  // already there
    EXPECT_FALSE(delete_file(sub));
    EXPECT_TRUE(fs::is_directory(folder_ / "我的收藏"));
    // One level only: a missing parent makes it fail.
    EXPECT_FALSE(create_directory(path("a/b")));
    EXPECT_FALSE(fs::exists(folder_ / "a"));
}

TEST_F(FilesTest, JoinAlwaysInsertsTheSeparator) {
    EXPECT_EQ(join_path(Text::from_bytes("/home/ann"), gbk("我的收藏")), gbk("/home/ann/我的收藏"));
    EXPECT_EQ(join_path(Text::from_bytes("/"), Text::from_bytes("x")), Text::from_bytes("//x"));
    EXPECT_EQ(join_path(Text(), Text::from_bytes("x")), Text::from_bytes("/x"));
}

TEST_F(FilesTest, ReplaceAtomicallyKeepsModeAndLeavesNoTemporary) {
    const Text file = path("settings.ini");
    ASSERT_TRUE(replace_file_atomically(file, byte_set_from("one")));
    ASSERT_EQ(::chmod((folder_ / "settings.ini").c_str(), 0640), 0);
    ASSERT_TRUE(replace_file_atomically(file, byte_set_from("two")));
    EXPECT_EQ(read_whole_file(file), byte_set_from("two"));
    EXPECT_EQ(fs::status(folder_ / "settings.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_FALSE(replace_file_atomically(path("none/settings.ini"), byte_set_from("x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, RunDirectoryIsTheExecutablesFolderNotTheCurrentOne) {
    const fs::path exe_folder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    EXPECT_EQ(run_directory(), gbk(exe_folder.string()));
    fs::current_path(before);
    EXPECT_NE(to_utf8(run_directory()).back(), '/');
}

}  // namespace
