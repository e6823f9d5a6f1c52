// The program as it starts, pointed at a local site (bench/startup.sh watches its screen);
// the main window is shown only after the start-up has fetched the announcement, the forum
// thread, the latest list and its eight pictures.
//
// Usage: bench_startup_program HOST         runs the start-up against the site at HOST
//        bench_startup_program HOST --urls  prints the addresses the start-up fetches
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program_entry.h"
#include "browse/grid_fill.h"
#include "browse/list_page_addresses.h"
#include "browse/parsing/list_page_parsing.h"
#include "program/site_addresses.h"
#include "runtime/numbers.h"
#include "runtime/window_program.h"
#include "web/http_fetch_page.h"

namespace {

void use_site(const std::string& host) {
    const Text site = Text::from_bytes(host);
    override_site_hosts({site, site,
                         Text::from_bytes("http://" + host + "/forum/thread-1024-1-1.html"), site,
                         site});
}

int print_startup_addresses() {
    const Text list_page = latest_list_base() + to_text(1);
    for (const Text& address :
         {announcement_page_address(), site_hosts().forum_thread_url, list_page}) {
        std::printf("%s\n", address.c_str());
    }
    TextList pictures;
    extract_image_urls(http_fetch_page(list_page), pictures);
    for (int i = 1; i <= 8 && i <= pictures.count(); ++i) {
        std::printf("%s\n", picture_download_address(pictures.at(i)).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s HOST [--urls]\n", argv[0]);
        return 2;
    }
    use_site(argv[1]);
    if (argc > 2 && std::strcmp(argv[2], "--urls") == 0) return print_startup_addresses();
    return run_program(argc, argv, program_entry);
}
