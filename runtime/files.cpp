#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

// The file-system name of a GBK path; the empty path names nothing.
std::string native(const Text& path) {
    return to_utf8(path);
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
    if (path.empty()) return false;
    // Non-blocking, so that a named pipe of that name is refused instead of waited on.
    const int fd = ::open(native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

ByteSet read_whole_file(const Text& path) {
    ByteSet bytes;
    read_file_bytes(path, bytes);
    return bytes;
}

bool replace_file_atomically(const Text& path, const ByteSet& bytes) {
    if (path.empty()) return false;
    const std::string target = native(path);
    // A name of our own beside the target, so the rename stays within one file system.
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    struct stat existing {};
    bool ok = write_all(fd, bytes);
    if (ok && ::stat(target.c_str(), &existing) == 0) {
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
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
