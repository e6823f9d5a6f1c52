// HTTP sessions with the calls and constants of the system's page-fetch interface: open a
// session, connect to a host and port, open a request, set its time-outs, credentials and
// options, add its header block, send, receive, read the body and the raw response header.
// Strings go in and come out as wide strings: UTF-16 little-endian units in a byte set, read
// up to the first zero unit. Header texts and credentials travel as the system code page
// (GBK) and the path as UTF-8, percent-encoded where needed.
//
// A request collects its settings and is carried out over libcurl when it is sent; receiving
// and reading then hand out what arrived, and fail where the exchange failed. Everything is
// synchronous on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/byte_set.h"

constexpr int kHttpAccessTypeNoProxy = 1;
constexpr int kHttpAccessTypeNamedProxy = 3;

constexpr int kHttpSchemeHttp = 1;
constexpr int kHttpSchemeHttps = 2;

constexpr std::uint32_t kHttpFlagSecure = 0x00800000;

constexpr std::uint32_t kHttpAuthTargetServer = 0;
constexpr std::uint32_t kHttpAuthTargetProxy = 1;
constexpr std::uint32_t kHttpAuthSchemeBasic = 1;

constexpr std::uint32_t kHttpOptionDisableFeature = 63;
constexpr std::uint32_t kHttpOptionEnableFeature = 79;
constexpr std::uint32_t kHttpDisableCookies = 1;
constexpr std::uint32_t kHttpDisableRedirects = 2;

constexpr std::uint32_t kHttpAddRequestFlagAdd = 0x20000000;
constexpr std::uint32_t kHttpAddRequestFlagReplace = 0x80000000;

constexpr std::uint32_t kHttpQueryRawHeadersCrlf = 22;

// True when the HTTP engine can carry plain and secure requests.
bool http_check_platform();

// The parts of an absolute http or https address, each a wide string without terminator.
struct HttpUrlComponents {
    int scheme = kHttpSchemeHttp;
    ByteSet host;
    int port = 80;       // the scheme's default port when the address names none
    ByteSet url_path;    // from the first "/" after the host, up to the query; may be empty
    ByteSet extra_info;  // the query and the fragment, from "?" or "#"; may be empty
};

// Splits the first `length` characters of `url` (all of it when negative). nullopt for an
// address that is not http or https, has no host, or names a port that is not a number
// from 1 to 65535. User information before an "@" is passed over.
std::optional<HttpUrlComponents> http_crack_url(const ByteSet& url, int length = -1);

class HttpSession;
class HttpConnection;
class HttpRequest;

// Handles own what they name; closing one releases it.
struct HttpHandleCloser {
    void operator()(HttpSession* session) const;
    void operator()(HttpConnection* connection) const;
    void operator()(HttpRequest* request) const;
};
using HttpSessionHandle = std::unique_ptr<HttpSession, HttpHandleCloser>;
using HttpConnectionHandle = std::unique_ptr<HttpConnection, HttpHandleCloser>;
using HttpRequestHandle = std::unique_ptr<HttpRequest, HttpHandleCloser>;

// A session with no proxy, or with a named proxy list ("[scheme=][http://]host[:port]"
// entries separated by ";" or blanks). nullptr for another access type or a proxy list
// that cannot be read.
HttpSessionHandle http_open(int access_type, const ByteSet& proxy_name);

// nullptr when `host` is not a host name or the port lies outside 1 to 65535. Nothing is
// connected yet: that happens when a request is sent.
HttpConnectionHandle http_connect(HttpSession& session, const ByteSet& host, int port);

// `verb` must be an HTTP token and `path` begin with "/" without control characters;
// nullptr otherwise. With kHttpFlagSecure the request goes over TLS with verified peers.
// A new request keeps the responses' cookies for its redirects and follows redirects
// (not from https to http), until options say otherwise.
HttpRequestHandle http_open_request(HttpConnection& connection, const ByteSet& verb,
                                    const ByteSet& path, std::uint32_t flags);

// Milliseconds; -1 means no limit. False for any other negative value or one beyond
// 2^31 - 1, which the interface cannot carry.
bool http_set_timeouts(HttpRequest& request, long long resolve_ms, long long connect_ms,
                       long long send_ms, long long receive_ms);

// Basic credentials for the server or the proxy, sent with the request. False for another
// scheme or target, or a user name or password that Basic cannot carry (a colon in the
// user name, a control character in either).
bool http_set_credentials(HttpRequest& request, std::uint32_t target, std::uint32_t scheme,
                          const ByteSet& user, const ByteSet& password);

// kHttpOptionDisableFeature with kHttpDisableCookies and/or kHttpDisableRedirects switches
// those off. kHttpOptionEnableFeature is accepted and changes nothing here. False for other
// options or values.
bool http_set_option(HttpRequest& request, std::uint32_t option, std::uint32_t value);

// Adds the header lines of a block (separated by CR LF) to those sent, in their order; lines
// with an empty value ask for no header. `length` counts characters, without terminator.
// False when a line is not a header line (no colon, a name that is not a token, a control
// character in the value); nothing is added then.
bool http_add_request_headers(HttpRequest& request, const ByteSet& headers, long length,
                              std::uint32_t flags);

// Connects and sends the request with `body` (empty: no body). False when no request could
// go out: the connection, the TLS handshake or the proxy tunnel failed or timed out.
bool http_send_request(HttpRequest& request, const ByteSet& body);

// False when no complete response header came: the peer closed or timed out first, the
// reply was not HTTP, a redirect failed, or the request was never sent.
bool http_receive_response(HttpRequest& request);

// Bytes ready to read (0 at the end of the body). While a body that broke off is being
// read, its missing part is announced too, and reading it fails.
bool http_query_data_available(HttpRequest& request, std::uint32_t& count);
// Reads up to `buffer.size()` bytes into `buffer`.
bool http_read_data(HttpRequest& request, ByteSet& buffer, std::uint32_t& count_read);
// How many bytes of the body are there to read: the whole body has arrived before reading
// starts, so a reader can make room for it at once instead of growing by copies.
std::size_t http_body_bytes_left(HttpRequest& request);

// With kHttpQueryRawHeadersCrlf: the response header section as a wide string with its
// terminator, the status line first, every line ended by CR LF and the whole by an empty
// line. `size` is the buffer's room in bytes; when that is too small (an empty buffer, for
// instance) the call fails and sets `size` to the bytes needed. On success `size` is the
// bytes written without the terminator.
bool http_query_headers(HttpRequest& request, std::uint32_t info_level, ByteSet& buffer,
                        std::uint32_t& size);

// Closes a session, connection or request handle; an empty one is left as it is.
template <typename Handle>
void http_close_handle(std::unique_ptr<Handle, HttpHandleCloser>& handle) {
    handle.reset();
}
