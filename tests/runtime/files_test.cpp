#include "runtime/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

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
    ASSERT_TRUE(replace_file_contents(file, byte_set_from("one")));
    ASSERT_EQ(::chmod((folder_ / "settings.ini").c_str(), 0640), 0);
    ASSERT_TRUE(replace_file_contents(file, byte_set_from("two")));
    EXPECT_EQ(read_whole_file(file), byte_set_from("two"));
    EXPECT_EQ(fs::status(folder_ / "settings.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_FALSE(replace_file_contents(path("none/settings.ini"), byte_set_from("x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A settings write in the situations a user meets: through links, in a folder that takes
// no new file, on a full disk. A write that is done leaves no temporary file behind, and
// one that is not leaves the old content.
class SettingsWriteTest : public FilesTest {
  protected:
    // Who writes: this process, or a child that has no rights beyond the files' own (a
    // root test run writes as the user "nobody"), or a child limited to small files (the
    // full disk where no tmpfs can be mounted).
    enum class Writer { this_process, unprivileged, small_files_only };

    void TearDown() override {
        for (const fs::path& disk : mounted_)
            ::umount2(disk.c_str(), MNT_DETACH);
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        FilesTest::TearDown();
    }

    // A folder the writer may not add to, holding a file it may write, or not.
    static fs::path read_only_folder(const fs::path& here, bool file_writable) {
        const fs::path file = here / "settings.ini";
        std::ofstream(file) << "old content, longer than the new";
        if (::geteuid() == 0 && file_writable) {
            EXPECT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        }
        using fs::perms;
        fs::permissions(file,
                        file_writable ? perms::owner_read | perms::owner_write : perms::owner_read);
        fs::permissions(
            here, perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
        return file;
    }

    // A small file system that is full: a tmpfs where the test may mount one; elsewhere
    // the writer is limited to files smaller than the new content.
    fs::path full_disk(const fs::path& here) {
        if (::mount("tmpfs", here.c_str(), "tmpfs", 0, "size=64k") == 0) mounted_.push_back(here);
        std::ofstream(here / "settings.ini") << "old";
        if (!mounted_.empty()) {
            std::ofstream filler(here / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
        }
        return here / "settings.ini";
    }

    // The write, by `writer`; true when it reports the content stored.
    bool write(Writer writer, const fs::path& file, const std::string& content) {
        const auto replace = [&] {
            return replace_file_contents(to_wide_gbk(file.string()), byte_set_from(content));
        };
        if (writer == Writer::this_process ||
            (writer == Writer::small_files_only && !mounted_.empty()))
            return replace();
        const pid_t child = ::fork();
        if (child == 0) {
            if (writer == Writer::unprivileged && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(3);
            const rlimit limit{16, 16};
            if (writer == Writer::small_files_only &&
                (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0))
                ::_exit(3);
            ::_exit(replace() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child status " << status;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static std::string content_of(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Temporary files of replacements anywhere below the test's folder.
    int temporaries() const {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            count += entry.path().filename().string().find(".tmp-") != std::string::npos;
        return count;
    }

    static constexpr uid_t kNobody = 65534;
    std::vector<fs::path> mounted_;
};

TEST_F(SettingsWriteTest, ThroughLinksInReadOnlyFoldersAndOnAFullDisk) {
    const std::string fresh = gbk("[收藏]\n地址=/new\n").bytes();
    // The path written and the file that holds the content.
    using Paths = std::pair<fs::path, fs::path>;
    struct Case {
        const char* situation;
        std::function<Paths(const fs::path& here)> arrange;
        Writer writer;
        bool stored;
        const char* content_after;  // nullptr: the new content
    } cases[] = {
        {"a link to a file in another folder",
         [](const fs::path& here) {
             fs::create_directory(here / "real");
             std::ofstream(here / "real" / "settings.ini") << "old";
             fs::create_symlink("real/settings.ini", here / "link.ini");
             return Paths{here / "link.ini", here / "real" / "settings.ini"};
         },
         Writer::this_process, true, nullptr},
        {"a dangling link",
         [](const fs::path& here) {
             fs::create_symlink(here / "target.ini", here / "link.ini");
             return Paths{here / "link.ini", here / "target.ini"};
         },
         Writer::this_process, true, nullptr},
        {"a dangling link into a missing folder",
         [](const fs::path& here) {
             fs::create_symlink(here / "none" / "target.ini", here / "link.ini");
             return Paths{here / "link.ini", here / "none" / "target.ini"};
         },
         Writer::this_process, false, ""},
        {"a read-only folder with a writable file",
         [](const fs::path& here) {
             const fs::path file = read_only_folder(here, true);
             return Paths{file, file};
         },
         Writer::unprivileged, true, nullptr},
        {"a read-only folder with a read-only file",
         [](const fs::path& here) {
             const fs::path file = read_only_folder(here, false);
             return Paths{file, file};
         },
         Writer::unprivileged, false, "old content, longer than the new"},
        {"a full disk",
         [this](const fs::path& here) {
             const fs::path file = full_disk(here);
             return Paths{file, file};
         },
         Writer::small_files_only, false, "old"},
    };
    // Every writer must be able to reach the cases' folders.
    fs::permissions(folder_, fs::perms::others_exec, fs::perm_options::add);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const fs::path here = folder_ / std::to_string(++number);
        fs::create_directory(here);
        const auto [written, holder] = c.arrange(here);
        EXPECT_EQ(write(c.writer, written, fresh), c.stored);
        EXPECT_EQ(content_of(holder), c.content_after ? c.content_after : fresh);
        EXPECT_EQ(fs::is_symlink(written), written != holder) << "a link stays a link";
        EXPECT_EQ(temporaries(), 0);
    }
}

// Temporary files left by killed writes are found by their name and removed; one that a
// running write holds, and files that only look alike, stay.
TEST_F(FilesTest, LeftoverTemporaryFilesOfKilledWritesAreRemoved) {
    std::ofstream(folder_ / "settings.ini") << "[s]\nk=v\n";
    const std::vector<std::string> leftovers = {"settings.ini.tmp-4242-0", "settings.ini.tmp-17-3"};
    const std::vector<std::string> others = {"settings.ini.tmp-notes", "settings.ini.tmp-1-",
                                             "other.ini.tmp-4242-0", "settings.ini",
                                             "settings.ini.tmp-5-5"};
    for (const auto& name : leftovers)
        std::ofstream(folder_ / name) << "[s]\nk=";
    for (const auto& name : others)
        std::ofstream(folder_ / name, std::ios::app);
    const int held = ::open((folder_ / "settings.ini.tmp-5-5").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Reached through a link, as the write reaches the file.
    fs::create_symlink(folder_ / "settings.ini", folder_ / "link.ini");

    remove_leftover_replacements(path("link.ini"));
    ::close(held);
    for (const auto& name : leftovers)
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    for (const auto& name : others)
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

// Two copies of the program started together in one folder, over and over: each start
// removes what killed writes left beside the settings file, and the other copy writes the
// settings meanwhile. No start removes a temporary file that a write is still using, so no
// write that would have worked fails, and none is left behind.
TEST_F(FilesTest, TwoCopiesInOneFolderNeverRemoveEachOthersWrites) {
    const Text file = path("settings.ini");
    constexpr int kWrites = 2000;
    // Set by the writing copy when it is done; the starting copy goes on until then.
    auto* done = static_cast<std::atomic<bool>*>(::mmap(nullptr, sizeof(std::atomic<bool>),
                                                        PROT_READ | PROT_WRITE,
                                                        MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(done, MAP_FAILED);
    new (done) std::atomic<bool>(false);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const auto run_copy = [&](bool writes) {
        ::close(start[1]);
        char go = 0;
        if (::read(start[0], &go, 1) != 0) ::_exit(3);  // both go when the pipe closes
        int failed = 0;
        for (int round = 0; writes ? round < kWrites : !done->load(); ++round) {
            remove_leftover_replacements(file);
            if (writes)
                failed += !replace_file_contents(
                    file, byte_set_from("[s]\nk=" + std::to_string(round) + "\n"));
        }
        done->store(true);
        ::_exit(std::min(failed, 100) + 10);
    };
    pid_t copies[2];
    for (pid_t& copy : copies) {
        copy = ::fork();
        ASSERT_GE(copy, 0);
        if (copy == 0) run_copy(&copy == &copies[0]);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        ASSERT_TRUE(WIFEXITED(status)) << "copy status " << status;
        EXPECT_EQ(WEXITSTATUS(status) - 10, 0) << "writes that failed";
    }
    ::munmap(done, sizeof(std::atomic<bool>));
    EXPECT_EQ(read_whole_file(file), byte_set_from("[s]\nk=" + std::to_string(kWrites - 1) + "\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Names the file system gives that GBK cannot hold keep every character on their way
// through a text and back, and name the same file; what GBK holds stays GBK to the byte.
TEST_F(FilesTest, NamesGbkCannotHoldReachTheFileSystemWhole) {
    struct Case {
        const char* name;
        const char* gbk_bytes;  // nullptr: GBK lacks a character of it
    } cases[] = {
        {"björn", nullptr},
        {"表情 \xF0\x9F\x90\xBC", nullptr},  // U+1F43C, a panda face
        {"\xE2\x82\xAC 1", "\x80 1"},        // the euro sign, which GBK writes as 0x80
        {"\xE9\xBE\xB4", nullptr},           // U+9FB4, two bytes in GB18030 only
        {"我的收藏", "\xCE\xD2\xB5\xC4\xCA\xD5\xB2\xD8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text name = to_wide_gbk(c.name);
        EXPECT_EQ(from_wide_gbk(name), c.name);
        if (c.gbk_bytes) {
            EXPECT_EQ(name.bytes(), c.gbk_bytes);
            EXPECT_EQ(name, gbk(c.name));
        } else {
            EXPECT_EQ(name.bytes().find('?'), std::string::npos);
        }
        const Text file = join_path(Text::from_bytes(folder_.string()), name);
        ASSERT_TRUE(write_bytes_to_file(file, ByteSet{7}));
        EXPECT_TRUE(fs::exists(folder_ / c.name));
        EXPECT_TRUE(file_exists(file));
        EXPECT_EQ(read_whole_file(file), ByteSet{7});
        EXPECT_TRUE(replace_file_contents(file, ByteSet{8}));
        EXPECT_EQ(read_whole_file(file), ByteSet{8});
        EXPECT_TRUE(delete_file(file));
    }
    // Bytes that are neither GBK nor GB18030 still read as "?".
    EXPECT_EQ(from_wide_gbk(Text::from_bytes("a\xFF")), "a?");
    EXPECT_EQ(to_wide_gbk("a\xFF"), Text::from_bytes("a?"));
}

TEST_F(FilesTest, RunDirectoryIsTheExecutablesFolderNotTheCurrentOne) {
    const fs::path exe_folder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    EXPECT_EQ(run_directory(), to_wide_gbk(exe_folder.string()));
    fs::current_path(before);
    EXPECT_NE(to_utf8(run_directory()).back(), '/');
}

}  // namespace
