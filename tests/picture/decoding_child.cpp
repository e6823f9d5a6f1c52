/*
 * Runs both decodings in a forked child and measures how much they raise its peak resident memory,
 * which is reset first, and how much CPU time they take. The child sends the outcome struct back
 * raw through a pipe. The parent reads it, waits for the child, and returns a default outcome,
 * with peak -1, on any failure.
 */
#include "tests/picture/decoding_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "pictures/picture_decoding.h"

namespace {

// Returns VmHWM, the peak resident size in kB, or -1 when the line is absent.
long peak_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Adds seconds and microseconds: 2 s and 500000 µs give 2.5.
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

DecodingOutcome decode_in_child(const ByteSet& bytes) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak restarts from now
        const long before = peak_kib();
        const double cpu_before = cpu_seconds();
        DecodingOutcome outcome;
        // As a picture box decodes: frame by frame, keeping none at the file's size.
        outcome.picture = decode_picture_frames(bytes, [](PictureFrame&) { return true; });
        outcome.still = picture_object_from_bytes(bytes).has_bitmap();
        outcome.peak_added_kib = peak_kib() - before;
        outcome.cpu_seconds = cpu_seconds() - cpu_before;
        const ssize_t written = write(channel[1], &outcome, sizeof outcome);
        // Uses _exit, so the copied buffers and exit handlers of the parent are not run again in
        // the child.
        _exit(written == sizeof outcome ? 0 : 1);
    }
    close(channel[1]);
    DecodingOutcome outcome;
    const ssize_t got = read(channel[0], &outcome, sizeof outcome);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A short read, or a child killed by a signal, gives the default outcome.
    if (got != sizeof outcome || !WIFEXITED(status)) return {};
    return outcome;
}
