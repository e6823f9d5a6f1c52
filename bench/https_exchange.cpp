// Fetches pages one after another, each on a fresh connection as the program does, for
// bench/https_exchange.py to time against curl.
// Usage: https_exchange BASE_URL COUNT [page|exchange]
// Fetches BASE_URL/photo/list/?page=1 .. COUNT, through the program's page fetch ("page", the
// default: the exchange and the page's own processing) or through the HTTP exchange alone
// ("exchange": the request with the page fetch's header lines, the response read whole).
// Exits with status 1 when a fetch does not come back with status 200.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/http_transfer.h"
#include "runtime/text.h"
#include "web/fetch_options.h"
#include "web/http_fetch_page.h"

namespace {

bool fetch_page(const std::string& url) {
    fetch_options options;
    const Text text = http_fetch_page(gbk(url), options);
    if (options.status_text == gbk("200 OK") && !text.empty()) return true;
    std::fprintf(stderr, "%s: %s\n", url.c_str(), to_utf8(options.status_text).c_str());
    return false;
}

bool exchange_only(const std::string& base, const std::string& target) {
    HttpTransferRequest request;
    request.secure = base.starts_with("https://");
    const std::string authority = base.substr(base.find("://") + 3);
    request.host = authority.substr(0, authority.rfind(':'));
    request.port = std::atoi(authority.c_str() + authority.rfind(':') + 1);
    request.target = target;
    request.header_lines = {
        "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
        "Accept: text/html, application/xhtml+xml, */*",
        "Accept-Encoding: gbk, GB2312",
        "Accept-Language: zh-cn",
        "Content-Type: application/x-www-form-urlencoded",
        "Cache-Control: no-cache"};
    const HttpTransferResult result = perform_http_transfer(request);
    if (result.outcome == HttpTransferOutcome::complete &&
        std::string_view(result.raw_headers).starts_with("HTTP/1.1 200"))
        return true;
    std::fprintf(stderr, "%s%s: no complete 200 answer\n", base.c_str(), target.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 3 ? argv[3] : "page";
    if (argc < 3 || argc > 4 || (mode != "page" && mode != "exchange")) {
        std::fprintf(stderr, "usage: %s BASE_URL COUNT [page|exchange]\n", argv[0]);
        return 2;
    }
    const std::string base = argv[1];
    const int count = std::atoi(argv[2]);
    for (int page = 1; page <= count; ++page) {
        const std::string target = "/photo/list/?page=" + std::to_string(page);
        if (!(mode == "page" ? fetch_page(base + target) : exchange_only(base, target))) return 1;
    }
    return 0;
}
