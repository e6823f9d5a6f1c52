// The charset step of the page fetch on a page of junk against the same step on an honest
// page of the same size: a body of random bytes declared as a charset turns into a page dense
// with characters that GBK lacks, and each of those must not cost more than a few honest ones.
//
//   build/bench_junk_page_redecoding [MiB] [rounds] [charset...]
//
// Prints, per charset (by default a few with multi-byte characters), the medians of both and
// their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/charset_stream.h"

namespace {

double seconds_to_redecode(const ByteSet& body, const char* charset) {
    Text page;
    const auto start = std::chrono::steady_clock::now();
    if (!redecode_body_text(body, Text::from_bytes(charset), page)) std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Chinese text with markup, as the site's pages are, in UTF-8.
ByteSet honest_page(std::size_t size) {
    const std::string line =
        "<li><a href=\"/photo/1.html\">熊猫宝宝表情包，配字：今天也要加油</a></li>\n";
    ByteSet body;
    while (body.size() + line.size() <= size)
        body.insert(body.end(), line.begin(), line.end());
    body.resize(size, ' ');
    return body;
}

ByteSet junk_page(std::size_t size) {
    std::mt19937 random(1);
    ByteSet body(size);
    for (auto& byte : body)
        byte = static_cast<std::uint8_t>(random() % 255 + 1);  // no zero
    return body;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t size = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 4) << 20;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const ByteSet honest = honest_page(size);
    const ByteSet junk = junk_page(size);
    std::vector<const char*> charsets(argv + std::min(argc, 3), argv + argc);
    if (charsets.empty())
        charsets = {"utf-8", "gbk", "gb18030", "shift_jis", "euc-kr", "iso-2022-jp", "big5"};
    std::printf("%-12s %12s %12s %8s\n", "charset", "honest (s)", "junk (s)", "ratio");
    for (const char* charset : charsets) {
        std::vector<double> honest_times;
        std::vector<double> junk_times;
        for (int round = 0; round < rounds; ++round) {
            honest_times.push_back(seconds_to_redecode(honest, "utf-8"));
            junk_times.push_back(seconds_to_redecode(junk, charset));
        }
        const double h = median(honest_times);
        const double j = median(junk_times);
        std::printf("%-12s %12.3f %12.3f %8.1f\n", charset, h, j, j / h);
    }
}
