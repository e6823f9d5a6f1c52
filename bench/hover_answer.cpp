// How long a window keeps a user waiting: presses a point of it, then every 0.2 s moves the
// pointer onto or off a spot whose look follows the pointer, and reads the screen back (from
// outside the program, as any other client would) until the window has answered the move.
// A move not yet answered when the next is due is waited for, so the longest answer is the
// longest stretch the window gave no answer.
//
// Usage: bench_hover_answer WINDOW ON_X,ON_Y OFF_X,OFF_Y AREA_X,AREA_Y,W,H PRESS_X,PRESS_Y
//                           PRESSES GAP_S SECONDS
// Points and the area are in the window's coordinates; the area is what changes between the
// pointer on ON and on OFF. The presses (xdotool click) are GAP_S apart; moves go on for
// SECONDS after the first press. Prints "LONGEST_S FIRST_S ANSWERS": the longest answer, the
// first answer counted from the first press, and how many moves were answered. With no
// presses, the window's answer to the first move onto ON (the probe of a window just shown)
// counts too. Exits 1 when the area looks the same for ON and OFF.
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct Point {
    int x, y;
};

struct Area {
    int x, y, width, height;
};

bool parse(const char* text, Point& point) {
    return std::sscanf(text, "%d,%d", &point.x, &point.y) == 2;
}

bool parse(const char* text, Area& area) {
    return std::sscanf(text, "%d,%d,%d,%d", &area.x, &area.y, &area.width, &area.height) == 4;
}

class Screen {
  public:
    Screen(xcb_connection_t* connection, xcb_window_t window)
        : connection_(connection), window_(window) {}

    std::vector<std::uint8_t> pixels(const Area& area) {
        const auto cookie = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, area.x,
                                          area.y, area.width, area.height, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection_, cookie, nullptr), &std::free);
        if (!reply) return {};
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        return {data, data + xcb_get_image_data_length(reply.get())};
    }

    void move_to(const Point& point) {
        xcb_warp_pointer(connection_, XCB_NONE, window_, 0, 0, 0, 0, point.x, point.y);
        xcb_flush(connection_);
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

// A press and release with no pause between them.
void click() {
    const char* arguments[] = {"xdotool", "mousedown", "1", "mouseup", "1", nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, const_cast<char**>(arguments), environ) ==
        0)
        waitpid(child, nullptr, 0);
}

void sleep_until(Clock::time_point when) {
    std::this_thread::sleep_until(when);
}

int usage(const char* name) {
    std::fprintf(stderr,
                 "usage: %s WINDOW ON_X,ON_Y OFF_X,OFF_Y AREA_X,AREA_Y,W,H PRESS_X,PRESS_Y "
                 "PRESSES GAP_S SECONDS\n",
                 name);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Point on{}, off{}, press{};
    Area area{};
    if (argc != 9 || !parse(argv[2], on) || !parse(argv[3], off) || !parse(argv[4], area) ||
        !parse(argv[5], press))
        return usage(argv[0]);
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int presses = std::atoi(argv[6]);
    const Seconds gap(std::atof(argv[7]));
    const Seconds seconds(std::atof(argv[8]));
    constexpr Seconds probe_every(0.2);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    Screen screen(connection, window);

    // The two looks of the area. The look with the pointer on is waited for, up to SECONDS:
    // a window that is still busy when the probe starts (just shown, its pictures still
    // coming) answers late, and that wait is an answer too.
    std::vector<std::uint8_t> looks[2];
    const Point points[2] = {on, off};
    screen.move_to(off);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    looks[1] = screen.pixels(area);
    const Clock::time_point looked = Clock::now();
    screen.move_to(on);
    while ((looks[0] = screen.pixels(area)) == looks[1] && Clock::now() - looked < seconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double first_look = Seconds(Clock::now() - looked).count();
    if (looks[0].empty() || looks[0] == looks[1]) {
        std::fprintf(stderr, "the area looks the same with the pointer on and off\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    looks[0] = screen.pixels(area);
    std::fprintf(stderr, "look %.3f\n", first_look);

    screen.move_to(press);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point start = Clock::now();
    Clock::time_point last_press = start;
    for (int i = 0; i < presses; ++i) {
        sleep_until(start + std::chrono::duration_cast<Clock::duration>(gap * i));
        last_press = Clock::now();
        click();
    }

    // The first move counts from the last press: the window cannot answer it sooner.
    double longest = presses == 0 ? first_look : 0, first_answer = 0;
    int answers = 0;
    Clock::time_point next = Clock::now();
    for (int i = 1; Clock::now() - start < seconds; ++i) {
        sleep_until(next);
        const int target = i % 2 == 1 ? 0 : 1;  // on first: the pointer was off, on the press
        const Clock::time_point moved = i == 1 ? last_press : Clock::now();
        screen.move_to(points[target]);
        while (screen.pixels(area) != looks[target] && Clock::now() - start < seconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double answer = Seconds(Clock::now() - moved).count();
        // Every answer, from the first press on, for a look at the course of a run.
        std::fprintf(stderr, "%.3f %.3f\n", Seconds(moved - start).count(), answer);
        longest = std::max(longest, answer);
        if (i == 1) first_answer = Seconds(Clock::now() - start).count();
        ++answers;
        next = std::max(moved + std::chrono::duration_cast<Clock::duration>(probe_every),
                        Clock::now());
    }
    xcb_disconnect(connection);
    std::printf("%.3f %.3f %d\n", longest, first_answer, answers);
    return 0;
}
