#include "platform/http_proxy_list.h"

#include "platform/http_request_parts.h"

namespace {

std::optional<ProxyList::Entry> read_entry(std::string_view text) {
    ProxyList::Entry entry;
    if (std::size_t equals = text.find('='); equals != std::string_view::npos) {
        entry.scheme = ascii_lower(text.substr(0, equals));
        if (!is_http_token(entry.scheme)) return std::nullopt;
        text = text.substr(equals + 1);
    }
    if (std::size_t scheme_end = text.find("://"); scheme_end != std::string_view::npos) {
        if (ascii_lower(text.substr(0, scheme_end)) != "http") return std::nullopt;
        text = text.substr(scheme_end + 3);
    }
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    // The port follows the last colon, unless that colon lies inside IPv6 brackets.
    std::size_t colon = text.rfind(':');
    // "[::1]:8080" finds the colon before 8080 with no "]" after it, so the port is read; in
    // "[::1]" a "]" follows the last colon, so no port is read and 80 stays.
    if (colon != std::string_view::npos && text.find(']', colon) == std::string_view::npos) {
        std::optional<int> port = read_port_number(text.substr(colon + 1));
        if (!port) return std::nullopt;
        entry.server.port = *port;
        text = text.substr(0, colon);
    }
    if (!is_valid_host_name(text)) return std::nullopt;
    entry.server.host = std::string(text);
    return entry;
}

}  // namespace

std::optional<ProxyServer> ProxyList::for_scheme(std::string_view scheme) const {
    for (const Entry& entry : entries_)
        if (entry.scheme == scheme) return entry.server;
    for (const Entry& entry : entries_)
        if (entry.scheme.empty()) return entry.server;
    return std::nullopt;
}

std::optional<ProxyList> parse_proxy_list(std::string_view text) {
    std::vector<ProxyList::Entry> entries;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("; ");
        std::string_view piece = text.substr(0, end);
        // Runs of separators, as in "a; b", give empty pieces, which are skipped below.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (piece.empty()) continue;
        std::optional<ProxyList::Entry> entry = read_entry(piece);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    if (entries.empty()) return std::nullopt;
    return ProxyList(std::move(entries));
}
