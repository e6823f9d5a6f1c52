// A page turn and a keyword search as the program runs them, against their floor: the same
// addresses fetched each on a fresh connection, by one curl process for the search and by
// libcurl in this process for the page turn. The main window is
// loaded as the program loads it (its start-up runs against the local site); then each round
// runs the program's handler, lets the window paint, and runs the floor. Medians of the
// rounds and their ratio are printed.
//
// Usage: bench_page_turn_and_keyword_search HOST CA_FILE page-turn|keyword-search [ROUNDS]
#include <curl/curl.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "browse/grid_fill.h"
#include "browse/list_page_addresses.h"
#include "program/program_globals.h"
#include "program/site_addresses.h"
#include "program/window_names.h"
#include "runtime/text_ops.h"
#include "runtime/user_services_recorder.h"
#include "runtime/window.h"
#include "runtime/window_program.h"
#include "runtime/window_properties.h"
#include "windows/open_windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds (user and system) of this process, or of its ended children.
double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void use_site(const std::string& host) {
    const Text site = Text::from_bytes(host);
    override_site_hosts({site, site,
                         Text::from_bytes("http://" + host + "/forum/thread-1024-1-1.html"), site,
                         site});
}

void click(std::string_view control) {
    QWidget* widget = control_widget(main_window, control);
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

// The window paints what the handler changed, as the message loop would next.
void paint() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct Times {
    double wall = 0;
    double cpu = 0;
};

// One curl process fetching every address in turn; "Connection: close" makes each transfer
// open a connection of its own.
Times curl_times(const std::vector<std::string>& addresses, const std::string& ca_file) {
    std::vector<std::string> args{"curl", "-s", "--cacert", ca_file, "-H", "Connection: close"};
    for (const std::string& address : addresses) {
        args.push_back("-o");
        args.push_back("/dev/null");
        args.push_back(address);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    const double cpu_start = cpu_seconds(RUSAGE_CHILDREN);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ) != 0) return {-1, 0};
    int status = 0;
    waitpid(pid, &status, 0);
    const Times times{seconds_since(start), cpu_seconds(RUSAGE_CHILDREN) - cpu_start};
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? times : Times{-1, 0};
}

// The same transfers made by libcurl inside this process, each on a connection of its own:
// the floor of a page turn, whose downloads are too short for a process start to be left in.
Times libcurl_times(const std::vector<std::string>& addresses) {
    const auto start = Clock::now();
    const double cpu_start = cpu_seconds(RUSAGE_SELF);
    for (const std::string& address : addresses) {
        CURL* transfer = curl_easy_init();
        curl_easy_setopt(transfer, CURLOPT_URL, address.c_str());
        curl_easy_setopt(transfer, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(transfer, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(
            transfer, CURLOPT_WRITEFUNCTION,
            +[](char*, size_t size, size_t count, void*) { return size * count; });
        const CURLcode result = curl_easy_perform(transfer);
        curl_easy_cleanup(transfer);
        if (result != CURLE_OK) return {-1, 0};
    }
    return {seconds_since(start), cpu_seconds(RUSAGE_SELF) - cpu_start};
}

std::vector<std::string> shown_picture_addresses(const TextList& list, int start) {
    std::vector<std::string> addresses;
    for (int i = start; i < start + 8; ++i)
        addresses.push_back(picture_download_address(list.at(i)).bytes());
    return addresses;
}

struct Round {
    Times program;
    std::vector<std::string> addresses;  // what the program fetched, for the floor
};

// Next, then previous: each turns within the latest list's first site page, so each is
// eight picture downloads and no list page.
Round turn_page(int round) {
    const bool forward = round % 2 == 0;
    const auto start = Clock::now();
    const double cpu_start = cpu_seconds(RUSAGE_SELF);
    click(forward ? "搜索_下一页" : "搜索_上一页");
    paint();
    const Times times{seconds_since(start), cpu_seconds(RUSAGE_SELF) - cpu_start};
    const SearchPanelState& panel = globals.search_panel;
    return {times, shown_picture_addresses(panel.latest_list, (panel.page - 1) * 8 + 1)};
}

// 熊猫宝宝 finds nothing until it is shortened to 熊猫: five search pages, then eight pictures.
Round search(int) {
    const Text keyword = gbk("熊猫宝宝");
    set_property(main_window, "搜索_搜索框", property::edit_content, keyword);
    const auto start = Clock::now();
    const double cpu_start = cpu_seconds(RUSAGE_SELF);
    click("搜索_搜索按钮");
    paint();
    const Times times{seconds_since(start), cpu_seconds(RUSAGE_SELF) - cpu_start};
    const SearchPanelState& panel = globals.search_panel;
    std::vector<std::string> addresses;
    for (int length = static_cast<int>(keyword.size());
         length >= static_cast<int>(panel.keyword_prefix.size()); --length) {
        addresses.push_back(search_page_address(text_left(keyword, length)).bytes());
    }
    for (const std::string& picture : shown_picture_addresses(panel.search_list, 1))
        addresses.push_back(picture);
    return {times, addresses};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s HOST CA_FILE page-turn|keyword-search [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string ca_file = argv[2];
    const bool page_turn = std::strcmp(argv[3], "page-turn") == 0;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
    QApplication application(argc, argv);
    initialise_run_time();
    UserServicesRecorder services;  // a search that finds nothing must not wait for a user
    use_site(argv[1]);
    bind_window_handlers();
    init_program_globals();
    load_window(main_window);
    paint();

    std::vector<double> program_wall, program_cpu, curl_wall, curl_cpu;
    std::size_t addresses = 0;
    // One unmeasured round first: connections, caches and the code paths warm up alike.
    for (int round = -1; round < rounds; ++round) {
        const Round done = page_turn ? turn_page(round) : search(round);
        const Times floor =
            page_turn ? libcurl_times(done.addresses) : curl_times(done.addresses, ca_file);
        if (floor.wall < 0) {
            std::fprintf(stderr, "curl failed\n");
            return 1;
        }
        if (round < 0) continue;
        program_wall.push_back(done.program.wall);
        program_cpu.push_back(done.program.cpu);
        curl_wall.push_back(floor.wall);
        curl_cpu.push_back(floor.cpu);
        addresses = done.addresses.size();
    }
    std::printf("%s: %zu addresses, medians of %d alternating rounds\n",
                page_turn ? "page turn" : "keyword search", addresses, rounds);
    const double wall = median(program_wall), floor_wall = median(curl_wall);
    const double cpu = median(program_cpu), floor_cpu = median(curl_cpu);
    const char* floor_name = page_turn ? "libcurl" : "curl";
    std::printf("  wall time  program %7.1f ms   %s %7.1f ms   program/floor %.2f\n", wall * 1e3,
                floor_name, floor_wall * 1e3, wall / floor_wall);
    std::printf("  CPU time   program %7.1f ms   %s %7.1f ms   program/floor %.2f\n", cpu * 1e3,
                floor_name, floor_cpu * 1e3, cpu / floor_cpu);
    return 0;
}
