#include "runtime/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// The file-system name of a path; every character of a name the file system gave keeps
// its place (to_wide_gbk), and the empty path names nothing.
std::string native(const Text& path) {
    return from_wide_gbk(path);
}

bool write_all(int fd, const ByteSet& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads a whole regular file by its file-system name into `bytes` (left empty on failure).
bool read_native_file(const std::string& name, ByteSet& bytes) {
    bytes.clear();
    // Non-blocking, so that a named pipe of that name is refused instead of waited on.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        std::uint8_t chunk[65536];
        while (true) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace

bool write_bytes_to_file(const Text& path, const ByteSet& bytes) {
    if (path.empty()) return false;
    const int fd = ::open(native(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = write_all(fd, bytes);
    return (::close(fd) == 0) && written;
}

bool read_file_bytes(const Text& path, ByteSet& bytes) {
    bytes.clear();
    return !path.empty() && read_native_file(native(path), bytes);
}

ByteSet read_whole_file(const Text& path) {
    ByteSet bytes;
    read_file_bytes(path, bytes);
    return bytes;
}

namespace {

// Temporary files of a replacement are named after the file they replace, so that one left
// by a killed write is found beside it: "<name>.tmp-<process>-<count>".
constexpr std::string_view kTemporaryMarker = ".tmp-";

// The file a path finally names: a symbolic link, or a chain of them, is followed to its
// target, which need not exist (a dangling link names the file it would create).
std::string link_target(std::string path) {
    namespace fs = std::filesystem;
    for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
        std::error_code not_a_link;
        const fs::path target = fs::read_symlink(path, not_a_link);
        if (not_a_link) break;
        path = target.is_absolute() ? target.string()
                                    : (fs::path(path).parent_path() / target).string();
    }
    return path;
}

// True when `name` still names the file open as `fd`.
bool names_open_file(const std::string& name, int fd) {
    struct stat by_name {};
    struct stat open_file {};
    return ::lstat(name.c_str(), &by_name) == 0 && ::fstat(fd, &open_file) == 0 &&
           by_name.st_dev == open_file.st_dev && by_name.st_ino == open_file.st_ino;
}

// Creates a temporary file beside `target`, locked for as long as it is open so that the
// clean-up at a start leaves it alone while it is written. -1, with errno from the failed
// creation, when none can be made.
int create_temporary_beside(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        // Another copy starting between the creation and the lock takes the file for a
        // leftover and removes it; once locked, a file that still has its name is ours to
        // keep, and one that lost it is left for a new name.
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && !names_open_file(temporary, fd)) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// "<digits>-<digits>": the rest of a temporary file's name after the marker.
bool is_temporary_suffix(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

// The new bytes in the temporary file, renamed over the target: readers and a crash see
// the old file or the new one, never a part. An existing target keeps its permissions.
bool replace_by_rename(int fd, const std::string& temporary, const std::string& target,
                       const ByteSet& bytes) {
    struct stat existing {};
    bool ok = write_all(fd, bytes);
    if (ok && ::stat(target.c_str(), &existing) == 0) {
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    ::close(fd);  // after the rename, so that the lock lasts as long as the name
    return ok;
}

// The new bytes written over the existing file where it lies, for a folder that takes no
// new file while the file itself is writable. A write that fails part way puts the old
// bytes back, which fit where they were.
bool replace_in_place(const std::string& target, const ByteSet& bytes) {
    ByteSet old_bytes;
    if (!read_native_file(target, old_bytes)) return false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const auto write_from_start = [fd](const ByteSet& content) {
        return ::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, content) &&
               ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 && ::fsync(fd) == 0;
    };
    const bool ok = write_from_start(bytes);
    if (!ok) write_from_start(old_bytes);
    return (::close(fd) == 0) && ok;
}

}  // namespace

bool replace_file_contents(const Text& path, const ByteSet& bytes) {
    if (path.empty()) return false;
    const std::string target = link_target(native(path));
    std::string temporary;
    const int fd = create_temporary_beside(target, temporary);
    if (fd >= 0) return replace_by_rename(fd, temporary, target, bytes);
    // A folder without write permission (a read-only program folder) holding a writable
    // file; any other failure (a full disk, a missing folder) is the result.
    return (errno == EACCES || errno == EPERM) && replace_in_place(target, bytes);
}

void remove_leftover_replacements(const Text& path) {
    if (path.empty()) return;
    namespace fs = std::filesystem;
    const fs::path target = link_target(native(path));
    const std::string prefix = target.filename().string() + std::string(kTemporaryMarker);
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !is_temporary_suffix(name.substr(prefix.size()))) continue;
        // A temporary file still being written is locked by its writer.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat info {};
        // Locked, it is a leftover if the name still holds the file opened: it is not
        // removed when another start removed it meanwhile and a write made a new one.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && names_open_file(entry.path(), fd))
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

bool file_exists(const Text& path) {
    if (path.empty()) return false;
    struct stat info {};
    return ::stat(native(path).c_str(), &info) == 0;
}

bool delete_file(const Text& path) {
    if (path.empty()) return false;
    return ::unlink(native(path).c_str()) == 0;
}

bool create_directory(const Text& path) {
    if (path.empty()) return false;
    return ::mkdir(native(path).c_str(), 0777) == 0;
}

Text join_path(const Text& folder, const Text& name) {
    return folder + Text::from_bytes("/") + name;
}
