// Decoding cost of picture files: for each file, the median time of decode_picture and
// picture_object_from_bytes over several runs, and the peak memory one decoding adds, measured
// in a child process of its own so that every file starts from the same footprint.
//
//     picture_decode_bench [--runs N] FILE...
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/picture_decoding.h"

namespace {

ByteSet read_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return ByteSet(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The process's peak resident memory so far, in KiB (VmHWM).
long peak_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

template <typename Decode>
double median_ms(int runs, Decode decode) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        decode();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs in a child: one decoding, then the others; prints one line for the file.
void measure(const char* path, int runs) {
    const ByteSet bytes = read_file(path);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak restarts from here
    const long before = peak_kib();
    const bool decoded = decode_picture(bytes).has_value();
    const long peak_added = peak_kib() - before;
    const double picture_ms = median_ms(runs, [&] { (void)decode_picture(bytes); });
    const double object_ms = median_ms(runs, [&] { (void)picture_object_from_bytes(bytes); });
    std::printf("%-28s %9zu bytes  %-10s decode %9.3f ms  still %9.3f ms  peak +%8.1f MiB\n",
                std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path, bytes.size(),
                decoded ? "picture" : "no picture", picture_ms, object_ms, peak_added / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            measure(argv[i], runs);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("%-28s crashed or was killed (status %d)\n", argv[i], status);
    }
    return 0;
}
