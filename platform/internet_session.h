// HTTP sessions with the calls and constants of the system's picture-download interface:
// open a session with an agent and an optional proxy list, connect to a host and port, open
// a request with flags, send it with a header block and a body, read the body in pieces and
// copy the raw response header into a buffer. Strings are bytes of the system code page.
//
// A request is carried out over libcurl when it is sent; reading hands out what arrived.
// Everything is synchronous on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http_transfer.h"
#include "runtime/byte_set.h"

constexpr int kInternetOpenTypeDirect = 1;
constexpr int kInternetOpenTypeProxy = 3;
constexpr int kInternetServiceHttp = 3;

constexpr std::uint32_t kInternetFlagReload = 0x80000000;
constexpr std::uint32_t kInternetFlagNeedFile = 0x00000010;
constexpr std::uint32_t kInternetFlagNoCookies = 0x00080000;
constexpr std::uint32_t kInternetFlagNoAutoRedirect = 0x00200000;
constexpr std::uint32_t kInternetFlagSecure = 0x00800000;
constexpr std::uint32_t kInternetFlagIgnoreRedirectToHttps = 0x00004000;
constexpr std::uint32_t kInternetFlagIgnoreRedirectToHttp = 0x00008000;

constexpr std::uint32_t kInternetQueryRawHeadersCrlf = 22;

class InternetSession;
class InternetConnection;
class InternetRequest;

// Handles own what they name; closing one releases it.
struct InternetHandleCloser {
    void operator()(InternetSession* session) const;
    void operator()(InternetConnection* connection) const;
    void operator()(InternetRequest* request) const;
};
using InternetSessionHandle = std::unique_ptr<InternetSession, InternetHandleCloser>;
using InternetConnectionHandle = std::unique_ptr<InternetConnection, InternetHandleCloser>;
using InternetRequestHandle = std::unique_ptr<InternetRequest, InternetHandleCloser>;

// A session whose requests carry `agent` as their User-Agent (unless a request's header
// block holds one). `proxy` is used with kInternetOpenTypeProxy: a proxy list
// ("[scheme=][http://]host[:port]" entries separated by ";" or blanks). nullptr for an agent
// holding a control character, another access type, or a proxy list that cannot be read.
InternetSessionHandle internet_open(std::string_view agent, int access_type,
                                    std::string_view proxy);

// nullptr for another service than HTTP, a host that is not a host name, or a port outside
// 1 to 65535. Nothing is connected yet: that happens when a request is sent.
InternetConnectionHandle internet_connect(InternetSession& session, std::string_view host, int port,
                                          int service);

// The flags mean: kInternetFlagSecure, TLS with verified peers; kInternetFlagNoCookies, the
// responses' cookies are not kept for the redirects that follow; kInternetFlagNoAutoRedirect,
// redirects are not followed; redirects from http to https and from https to http are
// followed only with kInternetFlagIgnoreRedirectToHttps and kInternetFlagIgnoreRedirectToHttp
// (otherwise the redirecting response is the answer). Reload and NeedFile are accepted:
// there is no cache to bypass. nullptr for a verb that is not a token, a version other than
// HTTP/1.1, or a path that does not begin with "/" or holds a control character.
InternetRequestHandle internet_open_request(InternetConnection& connection, std::string_view verb,
                                            std::string_view path, std::string_view version,
                                            std::uint32_t flags);

// Adds the header lines of `headers` (separated by CR LF) in their order and carries out
// the request with `body` (empty: none). False when a header line is malformed or the
// request did not lead to a response; reading then gives nothing.
bool internet_send_request(InternetRequest& request, std::string_view headers, const ByteSet& body);

// Reads up to `buffer.size()` bytes of the body. `count_read` is 0 at the end of the body
// and when the body broke off; the call then returns false for the break.
bool internet_read_file(InternetRequest& request, ByteSet& buffer, std::uint32_t& count_read);
// The whole body, handed over without a copy, when none of it was read and it came in one
// piece of the length the response gave; false, and the body is read as before, otherwise
// (a body of unknown length, or one that broke off).
bool internet_take_whole_body(InternetRequest& request, ByteSet& body);
// How many bytes of the body are there to read: the whole body has arrived before reading
// starts, so a reader can make room for it at once instead of growing by copies.
std::size_t internet_body_bytes_left(const InternetRequest& request);

// With kInternetQueryRawHeadersCrlf: copies the response header section, every line ended
// by CR LF, followed by a zero byte, to the start of `buffer` when both fit in its size;
// otherwise fails and leaves `buffer` as it was. Fails too when there is no response.
bool internet_query_info(InternetRequest& request, std::uint32_t info_level, std::string& buffer);

// Closes a session, connection or request handle; an empty one is left as it is.
template <typename Handle>
void internet_close_handle(std::unique_ptr<Handle, InternetHandleCloser>& handle) {
    handle.reset();
}

// The time-outs of the requests sent from now on (30 s each at first), process-wide as the
// system's own settings are; returns the previous ones.
HttpTimeouts internet_set_default_timeouts(const HttpTimeouts& timeouts);
