// What a capped body costs: the page fetch or the picture download of a 100 MB reply from a
// loopback server, which the transfer cuts at kMaxResponseBodyBytes. Prints the process's
// peak resident memory above what it held before the call, and that as a ratio to the cap.
// Peak memory only grows, so each run measures one call; run it by hand:
//
//     bench_capped_body_memory fetch|fetch-utf8|fetch-utf8-x|fetch-body|download
//
// fetch is the page fetch as the program calls it, with the address alone, of a page of "x";
// fetch-utf8 serves a page of blanks that declares charset=utf-8, so the fetch re-decodes the
// body, in steps cut after blanks (a page with no byte below 0x30 to cut after is re-decoded
// whole: fetch-utf8-x); fetch-body asks for the body bytes as well, which the fetch then
// keeps beside the page text.
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "platform/http_transfer.h"
#include "tests/support/loopback_server.h"
#include "web/http_download_bytes.h"
#include "web/http_fetch_page.h"

namespace {

constexpr std::uint64_t kReplyBytes = 100'000'000;

double peak_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind != "fetch" && kind != "fetch-utf8" && kind != "fetch-utf8-x" && kind != "fetch-body" &&
        kind != "download") {
        std::fprintf(stderr, "usage: %s fetch|fetch-utf8|fetch-utf8-x|fetch-body|download\n",
                     argv[0]);
        return 2;
    }
    const std::string prefix = kind.starts_with("fetch-utf8") ? "<meta charset=\"utf-8\">" : "";
    LoopbackServer server(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kReplyBytes) + "\r\n\r\n" +
              prefix)
            .stream(kReplyBytes - prefix.size(), kind == "fetch-utf8" ? ' ' : 'x'));
    const double before = peak_mib();
    std::size_t got = 0;
    if (kind == "download") {
        got = http_download_bytes(Text::from_bytes(server.url("/big"))).size();
    } else if (kind == "fetch-body") {
        fetch_options options;
        got = http_fetch_page(Text::from_bytes(server.url("/big")), options).size();
    } else {
        got = http_fetch_page(Text::from_bytes(server.url("/big"))).size();
    }
    const double cap_mib = static_cast<double>(kMaxResponseBodyBytes) / (1 << 20);
    const double used = peak_mib() - before;
    std::printf("%s: %zu bytes kept, peak +%.1f MiB, %.2f x the %.0f MiB cap\n", kind.c_str(), got,
                used, used / cap_mib, cap_mib);
    return 0;
}
