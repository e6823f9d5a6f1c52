/*
 * Cuts an address into host, port and path by searching for fixed markers, with 1-based positions
 * and -1 for a marker not found. url_port and url_path_part both start from url_host_part's
 * result: the first keeps the port and the second searches for the host.
 */
#include "web/url_parts.h"

#include "runtime/numbers.h"
#include "runtime/text_ops.h"
#include "web/marker_cutters.h"

namespace {

// The text after 1-based position `position` to its end.
Text text_after(const Text& text, int position) {
    return text_mid(text, position + 1, text_byte_length(text));
}

// The position of the last "." that lies wholly before `position`; -1 when there is none or
// `position` is itself -1.
int last_dot_before(const Text& text, int position) {
    if (position <= 1) return -1;
    return find_text_backward(text, gbk("."), position - 1);
}

// Everything before the first colon; a host with no colon comes back whole.
Text cut_port(const Text& host) {
    int colon = find_text(host, gbk(":"));
    return colon == -1 ? host : text_left(host, colon - 1);
}

// Each level moves h back to the previous dot, and the dot before h starts the domain. For
// "a.b.example.com" with one level, h becomes 12 and d becomes 4, so domain_only gives
// "example.com"; otherwise the dot at 2 gives "b.example.com". Once any step finds no dot, the
// whole host is returned.
Text host_by_levels(const Text& address, bool domain_only, int levels) {
    Text u = replace_text(to_lower(address), gbk("http://"), Text());
    u = replace_text(u, gbk("https://"), Text());
    if (int slash = find_text(u, gbk("/")); slash != -1) u = text_left(u, slash - 1);
    int h = text_byte_length(u);
    for (int i = 0; i < levels; ++i)
        h = last_dot_before(u, h);
    const int d = last_dot_before(u, h);
    if (domain_only) return d == -1 ? u : text_after(u, d);
    const int before = last_dot_before(u, d);
    return d != -1 && before != -1 ? text_after(u, before) : u;
}

}  // namespace

Text url_host_part(const Text& address, bool domain_only, bool keep_port,
                   std::optional<int> levels) {
    Text host;
    if (levels) {
        host = host_by_levels(address, domain_only, *levels);
    } else {
        Text u = to_lower(address);
        // The appended slash gives text_between an end marker when the address has no path.
        if (text_right(u, 1) != gbk("/")) u += gbk("/");
        if (text_left(u, 8) == gbk("https://")) {
            host = text_between(u, gbk("https://"), gbk("/"));
        } else {
            // An address with no scheme is read as http.
            if (find_text(u, gbk("http://")) == -1) u = gbk("http://") + u;
            host = text_between(u, gbk("http://"), gbk("/"));
        }
        if (domain_only) {
            TextList labels = split_text(host, gbk("."));
            if (labels.count() >= 2)
                host = labels.at(labels.count() - 1) + gbk(".") + labels.at(labels.count());
        }
    }
    return keep_port ? host : cut_port(host);
}

int url_port(const Text& address) {
    const Text host_and_port = url_host_part(address, false, true);
    if (int colon = find_text_backward(host_and_port, gbk(":")); colon != -1)
        return to_int(text_after(host_and_port, colon));
    return to_lower(text_left(address, 5)) == gbk("https") ? 443 : 80;
}

Text url_path_part(const Text& address) {
    // The slash is searched for only from where the host starts, so the slashes of the scheme are
    // not taken for the path.
    const int host_at = find_text(address, url_host_part(address), 1, true);
    const int slash = find_text(address, gbk("/"), host_at);
    return slash == -1 ? gbk("/") : text_mid(address, slash, text_byte_length(address));
}

Text header_value_after_colon(const Text& text) {
    const int colon = find_text(text, gbk(":"));
    return colon == -1 ? Text() : trim_text(text_after(text, colon));
}
