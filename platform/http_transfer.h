// One HTTP exchange over libcurl, the engine under both HTTP session layers: it sends a
// request exactly as described (verb, target, header lines in their order, body), follows
// redirects by the given rules, and tells how far it got, so that the layers above can
// report a failure to send, to receive a response or to read the body as their callers
// expect. Blocking, on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_proxy_list.h"
#include "runtime/byte_set.h"

struct HttpCredentials {
    std::string user;
    std::string password;
};

// Milliseconds. Connecting (the TLS handshake and a proxy tunnel included) is limited by the
// connect limit, which libcurl also counts resolving the name in, having no limit of its own
// for that; the send and receive limits apply to every stall once connected, so a slow but
// moving transfer is never cut.
struct HttpTimeouts {
    long long resolve_ms = 30000;
    long long connect_ms = 30000;
    long long send_ms = 30000;
    long long receive_ms = 30000;
};

struct HttpRedirectRules {
    bool follow = true;
    bool http_to_https = true;   // an http request may be sent on to an https address
    bool https_to_http = false;  // and the other way round
};

struct HttpTransferRequest {
    bool secure = false;
    std::string host;  // a host name, IPv4 address or bracketed IPv6 address
    int port = 80;
    std::string target;  // path and query, ready for the request line
    std::string verb = "GET";
    ByteSet body;                                       // empty: no body and no Content-Length
    std::vector<std::string> header_lines;              // "Name: value", sent in this order
    ProxyList proxies;                                  // empty: direct connections
    std::optional<HttpCredentials> server_credentials;  // Basic, sent with the request
    std::optional<HttpCredentials> proxy_credentials;   // Basic, sent to the proxy
    HttpTimeouts timeouts;
    bool cookie_engine = false;  // keep the cookies responses set for the redirects that follow
    HttpRedirectRules redirects;
};

enum class HttpTransferOutcome {
    complete,        // the whole response arrived
    send_failed,     // the request did not go out whole: connection, TLS, tunnel or sending failed
    receive_failed,  // the request went out but no complete response header came back
    read_failed,     // the header came back but the body did not arrive whole
};

struct HttpTransferResult {
    HttpTransferOutcome outcome = HttpTransferOutcome::send_failed;
    // The final response's header section as received, each line ended by CR LF, the
    // status line first and an empty line last; empty when no header section arrived.
    std::string raw_headers;
    ByteSet body;  // the body as received (the part that arrived after read_failed)
};

// The largest body kept. Pages and pictures are far smaller; the limit bounds the memory a
// broken or hostile server can make the program take. Past it the read fails.
constexpr std::size_t kMaxResponseBodyBytes = 64u << 20;
// Redirects followed for one request before it counts as failed.
constexpr int kMaxRedirects = 10;

HttpTransferResult perform_http_transfer(HttpTransferRequest request);

// True when a response header arrived (the body may have broken off).
bool has_response(const HttpTransferResult& result);

// Hands out the received body piece by piece: copies the bytes from `position` on into
// `buffer`, as many as fit, moves `position` past them and sets `count` (0 at the end).
// False, with `count` 0, once everything that arrived of a body that broke off was read.
bool read_body_piece(const HttpTransferResult& result, std::size_t& position, ByteSet& buffer,
                     std::uint32_t& count);
