/*
 * Provides a handle-based HTTP interface on top of perform_http_transfer. internet_open makes a
 * session holding the agent and proxies, internet_connect a connection holding host and port, and
 * internet_open_request a request whose transfer settings come from both plus its flags.
 * internet_send_request adds the header lines and body, runs one blocking transfer and stores its
 * result. Reading the body, taking it whole, counting bytes left and copying the raw headers work
 * only once a response header has arrived. Connections and requests keep references to their
 * session, so the session must outlive them.
 */
#include "platform/internet_session.h"

#include <algorithm>
#include <optional>

#include "platform/http_proxy_list.h"
#include "platform/http_request_parts.h"

class InternetSession {
  public:
    InternetSession(std::string agent, ProxyList proxies)
        : agent(std::move(agent)), proxies(std::move(proxies)) {}
    std::string agent;
    ProxyList proxies;
};

class InternetConnection {
  public:
    InternetConnection(const InternetSession& session, std::string host, int port)
        : session(session), host(std::move(host)), port(port) {}
    const InternetSession& session;
    std::string host;
    int port;
};

class InternetRequest {
  public:
    explicit InternetRequest(const InternetSession& session) : session(session) {}
    const InternetSession& session;
    HttpTransferRequest settings;
    std::optional<HttpTransferResult> result;  // once sent and answered
};

void InternetHandleCloser::operator()(InternetSession* session) const {
    delete session;
}
void InternetHandleCloser::operator()(InternetConnection* connection) const {
    delete connection;
}
void InternetHandleCloser::operator()(InternetRequest* request) const {
    delete request;
}

namespace {

// One set shared by every session and request, starting at the HttpTimeouts defaults; each send
// copies it, so a change affects only later sends.
HttpTimeouts& default_timeouts() {
    static HttpTimeouts timeouts;
    return timeouts;
}

// Header names match regardless of case, so a caller's "user-agent" line counts as a User-Agent.
bool holds_header(const std::vector<std::string>& lines, std::string_view name) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return equal_ignoring_case(header_line_name(line), name);
    });
}

// True even when the body broke off, since only the header section is required.
bool answered(const InternetRequest& request) {
    return request.result && has_response(*request.result);
}

}  // namespace

InternetSessionHandle internet_open(std::string_view agent, int access_type,
                                    std::string_view proxy) {
    // A control character in the agent would break the User-Agent header line.
    if (has_control_character(agent)) return nullptr;
    if (access_type == kInternetOpenTypeDirect)
        return InternetSessionHandle(new InternetSession(std::string(agent), ProxyList()));
    if (access_type != kInternetOpenTypeProxy) return nullptr;
    // A malformed proxy string fails the whole open rather than falling back to direct
    // connections.
    std::optional<ProxyList> proxies = parse_proxy_list(proxy);
    if (!proxies) return nullptr;
    return InternetSessionHandle(new InternetSession(std::string(agent), std::move(*proxies)));
}

InternetConnectionHandle internet_connect(InternetSession& session, std::string_view host, int port,
                                          int service) {
    if (service != kInternetServiceHttp || !is_valid_host_name(host) || port < 1 || port > 65535)
        return nullptr;
    return InternetConnectionHandle(new InternetConnection(session, std::string(host), port));
}

InternetRequestHandle internet_open_request(InternetConnection& connection, std::string_view verb,
                                            std::string_view path, std::string_view version,
                                            std::uint32_t flags) {
    std::optional<std::string> target = request_target_from_path(path);
    if (!is_http_token(verb) || (!version.empty() && version != "HTTP/1.1") || !target)
        return nullptr;
    InternetRequestHandle request(new InternetRequest(connection.session));
    HttpTransferRequest& settings = request->settings;
    settings.secure = (flags & kInternetFlagSecure) != 0;
    settings.host = connection.host;
    settings.port = connection.port;
    settings.target = std::move(*target);
    settings.verb = std::string(verb);
    // Copied, so the request keeps the proxies the session had when it was opened.
    settings.proxies = connection.session.proxies;
    settings.cookie_engine = (flags & kInternetFlagNoCookies) == 0;
    settings.body_in_one_piece = true;  // read whole by the picture download
    settings.redirects.follow = (flags & kInternetFlagNoAutoRedirect) == 0;
    // Each crossing is allowed only when its flag is set; without flags, a redirect between http
    // and https is not followed in either direction.
    settings.redirects.http_to_https = (flags & kInternetFlagIgnoreRedirectToHttps) != 0;
    settings.redirects.https_to_http = (flags & kInternetFlagIgnoreRedirectToHttp) != 0;
    return request;
}

bool internet_send_request(InternetRequest& request, std::string_view headers,
                           const ByteSet& body) {
    // A request is sent once; a second send fails and leaves the first result in place.
    if (request.result) return false;
    std::optional<std::vector<std::string>> lines = parse_header_block(headers);
    if (!lines) return false;
    HttpTransferRequest& settings = request.settings;
    // Added ahead of the caller's lines, and only when they carry no User-Agent of their own.
    if (!request.session.agent.empty() && !holds_header(*lines, "User-Agent"))
        settings.header_lines.push_back("User-Agent: " + request.session.agent);
    settings.header_lines.insert(settings.header_lines.end(), lines->begin(), lines->end());
    settings.body = body;
    settings.timeouts = default_timeouts();
    request.result = perform_http_transfer(settings);
    return answered(request);
}

bool internet_read_file(InternetRequest& request, ByteSet& buffer, std::uint32_t& count_read) {
    count_read = 0;
    // count_read is already 0 here, so a refused read reports no bytes.
    if (!answered(request)) return false;
    return read_body_piece(*request.result, buffer, count_read);
}

bool internet_take_whole_body(InternetRequest& request, ByteSet& body) {
    return answered(request) && request.result->body.take_whole(body);
}

std::size_t internet_body_bytes_left(const InternetRequest& request) {
    return answered(request) ? request.result->body.size() : 0;
}

bool internet_query_info(InternetRequest& request, std::uint32_t info_level, std::string& buffer) {
    if (info_level != kInternetQueryRawHeadersCrlf || !answered(request)) return false;
    const std::string& headers = request.result->raw_headers;
    // Needs room for the terminator too: a 200-byte header section needs a buffer of at least 201;
    // the buffer is never resized.
    if (headers.size() + 1 > buffer.size()) return false;
    std::copy(headers.begin(), headers.end(), buffer.begin());
    buffer[headers.size()] = '\0';
    return true;
}

// Returns the previous set so a caller can restore it later.
HttpTimeouts internet_set_default_timeouts(const HttpTimeouts& timeouts) {
    HttpTimeouts previous = default_timeouts();
    default_timeouts() = timeouts;
    return previous;
}
