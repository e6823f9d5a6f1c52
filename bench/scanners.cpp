// The marker cutters and the list-page parsing against their floor: a plain std::string::find
// loop over the same page that gives the same items. Each round times the program's work and
// then the floor; the medians of the rounds and their ratio are printed. Pending window
// events are not pumped here (no window exists), so the figures leave the pump out.
//
// Usage: bench_scanners PAGE_FILE... (GBK pages as the program reads them)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>

#include "browse/parsing/list_page_parsing.h"
#include "web/marker_cutters.h"

namespace {

using Strings = std::vector<std::string>;
// An odd count, so the median is a single middle value: with 15 rounds, `median` returns the
// eighth smallest time.
constexpr int rounds = 15;
// Results go here, so that no work is optimised away.
volatile std::size_t sink = 0;

// A path that cannot be opened gives an empty string, because the iterators read nothing from a
// stream that failed to open.
std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the space character is trimmed; tabs and line breaks stay.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The caller has already found '<' at `at`, so only the next three bytes are compared. OR-ing with
// 0x20 lowers ASCII capitals, so "<IMG" and "<Img" match as well as "<img".
bool is_tag_start(std::string_view page, std::size_t at) {
    if (at + 4 > page.size()) return false;
    for (std::size_t k = 1; k < 4; ++k) {
        if ((page[at + k] | 0x20) != "<img"[k]) return false;
    }
    return true;
}

// Every "<img" (any letter case) up to the next ">", trimmed, blank ones skipped.
template <typename Take>
void floor_each_tag(std::string_view page, Take take) {
    // After a non-blank tag the search resumes at its '>'. A blank tag skips only the "<img", so a
    // '<' inside it is looked at again. An "<img" with no '>' after it ends the walk, so no later
    // tag is taken.
    std::size_t p = 0;
    while ((p = page.find('<', p)) != std::string_view::npos) {
        if (!is_tag_start(page, p)) {
            ++p;
            continue;
        }
        const std::size_t end = page.find('>', p + 4);
        if (end == std::string_view::npos) return;
        const std::string_view tag = trim_blanks(page.substr(p + 4, end - p - 4));
        if (tag.empty()) {
            p += 4;
            continue;
        }
        take(tag);
        p = end;
    }
}

// Takes the first `left` and the first `right` after it. A missing marker and an empty value both
// give an empty view, so callers cannot tell them apart.
std::string_view floor_between(std::string_view text, std::string_view left, char right) {
    const std::size_t a = text.find(left);
    if (a == std::string_view::npos) return {};
    const std::size_t b = text.find(right, a + left.size());
    if (b == std::string_view::npos) return {};
    return text.substr(a + left.size(), b - a - left.size());
}

Strings floor_tags(std::string_view page) {
    Strings tags;
    floor_each_tag(page, [&](std::string_view tag) { tags.emplace_back(tag); });
    return tags;
}

// The floor's reading of a list page, compared field by field with the program's. The defaulted ==
// needs the same addresses in the same order and an exactly equal page number.
struct ListReading {
    Strings addresses;
    double last_site_page = 0;
    friend bool operator==(const ListReading&, const ListReading&) = default;
};

ListReading floor_list(std::string_view page) {
    ListReading reading;
    // An address is kept only when data-original is non-empty and the class value contains both
    // "lazy" and "image_zq" as substrings, so a class such as "lazyload image_zq" also passes.
    floor_each_tag(page, [&](std::string_view tag) {
        const std::string_view address = floor_between(tag, "data-original=\"", '"');
        const std::string_view classes = floor_between(tag, "class=\"", '"');
        if (!address.empty() && classes.find("lazy") != std::string_view::npos &&
            classes.find("image_zq") != std::string_view::npos)
            reading.addresses.emplace_back(address);
    });
    const std::string_view left = "<ul class=\"pagination\">", right = "</a></li></ul>\n";
    const std::size_t a = page.find(left);
    // A missing left marker keeps b at npos, so a + left.size() is never computed from npos.
    const std::size_t b = a == std::string_view::npos ? a : page.find(right, a + left.size());
    if (b == std::string_view::npos) return reading;
    const std::string_view block = page.substr(a + left.size(), b - a - left.size());
    std::vector<std::string_view> numbers;
    // Each "page=" value runs up to the next '"'. A kept number moves the search to that quote; a
    // blank one moves it only past "page=".
    for (std::size_t p = block.find("page="); p != std::string_view::npos;
         p = block.find("page=", p)) {
        const std::size_t q = block.find('"', p + 5);
        if (q == std::string_view::npos) break;
        const std::string_view number = trim_blanks(block.substr(p + 5, q - p - 5));
        if (number.empty()) {
            p += 5;
            continue;
        }
        numbers.push_back(number);
        p = q;
    }
    // The second-to-last number is taken: numbers 1, 2, 3, 40, 2 give 40. Fewer than two numbers
    // leave 0, and text strtod cannot read gives 0.
    if (numbers.size() >= 2)
        reading.last_site_page =
            std::strtod(std::string(numbers[numbers.size() - 2]).c_str(), nullptr);
    return reading;
}

// Built once, outside the timed calls, so the timings leave out building the markers.
const Text tag_left = Text::from_bytes("<img"), tag_right = Text::from_bytes(">");
const PaginationMarkers latest_markers = latest_list_pagination_markers();

// The program's work, as the program does it.
void collect_tags(const Text& page, TextList& tags) {
    collect_all_between(page, tag_left, tag_right, tags);
}

double read_list(const Text& page, TextList& addresses) {
    extract_image_urls(page, addresses);
    return read_last_site_page(page, latest_markers.left, latest_markers.right);
}

Strings as_strings(const TextList& items) {
    Strings out;
    for (const Text& item : items)
        out.push_back(item.bytes());
    return out;
}

// Before any timing, checks that the program and the floor agree on the tags, the picture
// addresses and the last site page, so the ratio compares the same work.
bool same_items(const Text& page, std::string_view bytes) {
    TextList tags, addresses;
    collect_tags(page, tags);
    ListReading reading;
    reading.last_site_page = read_list(page, addresses);
    reading.addresses = as_strings(addresses);
    return as_strings(tags) == floor_tags(bytes) && reading == floor_list(bytes);
}

// Takes a copy, so the caller's times keep their round order.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The thread's CPU time: other work on a busy machine does not count.
double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// CPU seconds per call of `work`, over `calls` calls.
double seconds_per_call(const std::function<void()>& work, int calls) {
    const double start = cpu_seconds();
    for (int i = 0; i < calls; ++i)
        work();
    // Total CPU time over the batch divided by the call count, which averages out the clock's
    // resolution on short calls.
    return (cpu_seconds() - start) / calls;
}

void compare(const char* what, std::size_t page_bytes, const std::function<void()>& program,
             const std::function<void()>& floor) {
    // Doubles the batch until the floor alone takes at least 0.02 s. At 0.003 s a call, 1, 2 and 4
    // calls fall short and 8 calls (0.024 s) stop the loop. The program then runs the same number
    // of calls.
    int calls = 1;
    while (seconds_per_call(floor, calls) * calls < 0.02)
        calls *= 2;
    std::vector<double> program_times, floor_times;
    // Program and floor alternate within each round, so a slow spell of the machine tends to
    // affect both.
    for (int round = 0; round < rounds; ++round) {
        program_times.push_back(seconds_per_call(program, calls));
        floor_times.push_back(seconds_per_call(floor, calls));
    }
    // MB/s is page megabytes over seconds per call: 2,000,000 bytes in 0.004 s is 500 MB/s. A
    // ratio above 1 means the program is slower than the floor.
    const double program_median = median(program_times), floor_median = median(floor_times);
    const double megabytes = static_cast<double>(page_bytes) / 1e6;
    std::printf("%-22s %9zu bytes  program %8.1f MB/s  floor %8.1f MB/s  program/floor %.2f\n",
                what, page_bytes, megabytes / program_median, megabytes / floor_median,
                program_median / floor_median);
}

}  // namespace

// Exits 2 on a usage error, 1 when the floor and the program disagree, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PAGE_FILE...\n", argv[0]);
        return 2;
    }
    std::printf(
        "medians of %d alternating rounds; the program's work should take at most 3x "
        "the floor's time\n",
        rounds);
    for (int i = 1; i < argc; ++i) {
        const std::string one_page = read_file(argv[i]);
        std::printf("%s\n", argv[i]);
        // The same page and then sixteen of it in a row: the time per byte should not grow.
        for (int copies : {1, 16}) {
            std::string bytes;
            for (int c = 0; c < copies; ++c)
                bytes += one_page;
            // The Text is built outside the timed work, so its conversion is not counted.
            const Text page = Text::from_bytes(bytes);
            // A disagreement stops the run before timing, since figures for different outputs
            // would mean nothing.
            if (!same_items(page, bytes)) {
                std::fprintf(stderr, "the floor does not give the program's items for %s\n",
                             argv[i]);
                return 1;
            }
            const std::string label = copies == 1 ? "" : " x16";
            compare(("collect_all_between" + label).c_str(), bytes.size(),
                    [&] {
                        // The list is built inside each call, so filling it is part of the timed
                        // work.
                        TextList tags;
                        collect_tags(page, tags);
                        sink = tags.count();
                    },
                    [&] { sink = floor_tags(bytes).size(); });
            compare(("list-page parsing" + label).c_str(), bytes.size(),
                    [&] {
                        TextList addresses;
                        // Only the page number reaches the sink, which matches the floor's side
                        // that keeps only last_site_page.
                        sink = static_cast<std::size_t>(read_list(page, addresses));
                    },
                    [&] { sink = static_cast<std::size_t>(floor_list(bytes).last_site_page); });
        }
    }
    return 0;
}
