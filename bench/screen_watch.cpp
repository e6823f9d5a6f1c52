// Times a program from exec until what it shows can be read back from the X server: it
// starts the program, reads the given rectangles of the screen again and again (from
// outside the program, as any other client would) until each holds enough saturated
// pixels, then ends the program. Saturated means what the pictures of the local site and
// the floor's coloured label show, and what neither the root window, nor a window not yet
// painted, nor an empty white box does.
//
// Usage: bench_screen_watch X,Y,W,H,PIXELS [X,Y,W,H,PIXELS ...] -- PROGRAM [ARGUMENTS ...]
// Prints "WALL_MS CPU_MS": exec to the last rectangle filled, and the program's CPU time
// (user and system) until it was ended. Exits 1 when the screen is not filled in 60 s.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
    int16_t x, y;
    uint16_t width, height;
    int pixels;  // saturated pixels that make the rectangle filled
};

bool saturated(const uint8_t* bgrx) {
    const int blue = bgrx[0], green = bgrx[1], red = bgrx[2];
    const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
    return high > 128 && (high - low) * 10 > high * 3;
}

// The screen is read as 32-bit B G R X words: what Xvfb gives for its 24-bit depth. Every
// rectangle is asked for before the first answer is read, so a look at the screen is one
// round trip.
std::vector<int> saturated_pixels(xcb_connection_t* connection, xcb_window_t root,
                                  const std::vector<Probe>& probes) {
    std::vector<xcb_get_image_cookie_t> cookies;
    for (const Probe& probe : probes) {
        cookies.push_back(xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, probe.x,
                                        probe.y, probe.width, probe.height, ~0u));
    }
    std::vector<int> counts;
    for (const xcb_get_image_cookie_t cookie : cookies) {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection, cookie, nullptr), &std::free);
        int count = 0;
        if (reply) {
            const uint8_t* data = xcb_get_image_data(reply.get());
            const int length = xcb_get_image_data_length(reply.get());
            for (int at = 0; at + 3 < length; at += 4)
                count += saturated(data + at);
        }
        counts.push_back(count);
    }
    return counts;
}

// How many of the rectangles hold enough saturated pixels.
std::size_t filled(xcb_connection_t* connection, xcb_window_t root,
                   const std::vector<Probe>& probes) {
    const std::vector<int> counts = saturated_pixels(connection, root, probes);
    std::size_t count = 0;
    for (std::size_t i = 0; i < probes.size(); ++i)
        count += counts[i] >= probes[i].pixels;
    return count;
}

int usage(const char* name) {
    std::fprintf(stderr, "usage: %s X,Y,W,H,PIXELS ... -- PROGRAM [ARGUMENTS ...]\n", name);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Probe> probes;
    int command = 1;
    for (; command < argc && std::strcmp(argv[command], "--") != 0; ++command) {
        int x, y, width, height, pixels;
        if (std::sscanf(argv[command], "%d,%d,%d,%d,%d", &x, &y, &width, &height, &pixels) != 5)
            return usage(argv[0]);
        probes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels});
    }
    if (probes.empty() || command + 1 >= argc) return usage(argv[0]);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    // A window of the round before may still be on its way out.
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
    while (filled(connection, root, probes) > 0 && Clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[command + 1], argv + command + 1);
        std::_Exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    bool all = false;
    while (!(all = filled(connection, root, probes) == probes.size()) && Clock::now() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before the screen was filled\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    if (!all) {
        std::fprintf(stderr, "the screen was not filled in time\n");
        return 1;
    }
    const double cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("%.3f %.3f\n", wall_ms, cpu_ms);
    return 0;
}
