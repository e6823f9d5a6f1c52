/*
 * Builds the meme site's addresses by joining a scheme, the host from site_hosts and a fixed path.
 * The caller appends a site page number to the list bases, and the search addresses end with the
 * encoded keyword.
 */
#include "browse/list_page_addresses.h"

#include "program/site_addresses.h"
#include "web/code_pages.h"

namespace {

Text on_meme_site(const char* scheme, const char* path) {
    return Text::from_bytes(scheme) + site_hosts().meme_site + Text::from_bytes(path);
}

// The site expects the keyword as percent-encoded UTF-8.
Text encoded_keyword(const Text& keyword_prefix) {
    return url_encode(keyword_prefix, true, true);
}

}  // namespace

Text latest_list_base() {
    return on_meme_site("http://", "/photo/list/?page=");
}

Text sets_list_base() {
    return on_meme_site("http://", "/article/list/?page=");
}

Text templates_list_base() {
    return on_meme_site("http://", "/zz/list?page=");
}

// The search pages use https, while the three list bases use http.
Text search_page_address(const Text& keyword_prefix) {
    return on_meme_site("https://", "/search?keyword=") + encoded_keyword(keyword_prefix);
}

Text more_results_base(const Text& keyword_prefix) {
    return on_meme_site("https://", "/search?type=photo&more=1&keyword=") +
           encoded_keyword(keyword_prefix) + Text::from_bytes("&page=");
}
