// Fetches pages one after another through the program's page fetch, each on a fresh
// connection as the program does, for bench/https_exchange.sh to time against curl.
// Usage: https_exchange BASE_URL COUNT   (pages BASE_URL/photo/list/?page=1 .. COUNT)
// Exits with status 1 when a fetch does not come back "200 OK".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/text.h"
#include "web/fetch_options.h"
#include "web/http_fetch_page.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BASE_URL COUNT\n", argv[0]);
        return 2;
    }
    const std::string base = argv[1];
    const int count = std::atoi(argv[2]);
    for (int page = 1; page <= count; ++page) {
        fetch_options options;
        const Text url = gbk(base + "/photo/list/?page=" + std::to_string(page));
        const Text text = http_fetch_page(url, options);
        if (options.status_text != gbk("200 OK") || text.empty()) {
            std::fprintf(stderr, "page %d: %s\n", page, to_utf8(options.status_text).c_str());
            return 1;
        }
    }
    return 0;
}
