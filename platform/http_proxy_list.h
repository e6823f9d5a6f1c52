// The proxy-list form both HTTP session layers take: entries separated by ";" or blanks,
// each "[scheme=][http://]host[:port]". An entry with a scheme serves requests of that
// scheme only ("http=proxy:8080"); one without serves every scheme.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProxyServer {
    std::string host;  // as in an address; IPv6 in brackets
    int port = 80;
    friend bool operator==(const ProxyServer&, const ProxyServer&) = default;
};

class ProxyList {
  public:
    struct Entry {
        std::string scheme;  // lower case; empty: every scheme
        ProxyServer server;
    };

    ProxyList() = default;
    explicit ProxyList(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    // The proxy for a request of `scheme` ("http" or "https"): the first entry naming that
    // scheme, else the first entry naming none; nullopt means a direct connection.
    std::optional<ProxyServer> for_scheme(std::string_view scheme) const;

  private:
    std::vector<Entry> entries_;
};

// nullopt when the text holds no entry or an entry that cannot be read (no host, a host
// that is not a host name, a port that is not a number from 1 to 65535, a proxy protocol
// other than plain HTTP).
std::optional<ProxyList> parse_proxy_list(std::string_view text);
