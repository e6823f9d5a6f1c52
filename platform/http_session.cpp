/*
 * Implements the handle-based HTTP calls over the transfer layer. A session holds a proxy list, a
 * connection holds a host and port plus a reference to its session, and a request copies both into
 * an HttpTransferRequest as its settings are made. Sending runs perform_http_transfer once and
 * stores the result, and every later call only reads that stored result. Wide strings are cut at
 * their first zero unit and converted through code pages, and a failed conversion is treated as an
 * empty string.
 */
#include "platform/http_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/http_proxy_list.h"
#include "platform/http_request_parts.h"
#include "platform/http_transfer.h"

class HttpSession {
  public:
    explicit HttpSession(ProxyList proxies) : proxies(std::move(proxies)) {}
    ProxyList proxies;
};

class HttpConnection {
  public:
    // The connection keeps a reference, not a copy, so the session must outlive it for as long as
    // requests are opened from it.
    HttpConnection(const HttpSession& session, std::string host, int port)
        : session(session), host(std::move(host)), port(port) {}
    const HttpSession& session;
    std::string host;
    int port;
};

class HttpRequest {
  public:
    HttpTransferRequest settings;
    // Its presence is what makes a second http_send_request fail, and what every receiving and
    // reading call checks first.
    std::optional<HttpTransferResult> result;  // once sent
};

void HttpHandleCloser::operator()(HttpSession* session) const {
    delete session;
}
void HttpHandleCloser::operator()(HttpConnection* connection) const {
    delete connection;
}
void HttpHandleCloser::operator()(HttpRequest* request) const {
    delete request;
}

namespace {

// A wide string's bytes up to its first zero unit.
std::string_view wide_view(const ByteSet& wide) {
    // Scans whole two-byte units at even offsets, e.g. bytes "a\0b\0\0\0" stop at offset 4, giving
    // "a\0b\0".
    std::string_view bytes = byte_set_view(wide);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == '\0' && bytes[i + 1] == '\0') return bytes.substr(0, i);
    // Without a zero unit, an odd trailing byte is dropped, so 5 bytes give 4.
    return bytes.substr(0, bytes.size() & ~std::size_t{1});
}

std::string narrow(const ByteSet& wide, int code_page) {
    return wide_to_multibyte(wide_view(wide), code_page).value_or(std::string());
}

ByteSet widen(std::string_view bytes, int code_page) {
    return byte_set_from(multibyte_to_wide(bytes, code_page).value_or(std::string()));
}

}  // namespace

bool http_check_platform() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0) return false;
    bool http = false;
    bool https = false;
    for (const char* const* protocol = info->protocols; *protocol != nullptr; ++protocol) {
        http = http || std::string_view(*protocol) == "http";
        https = https || std::string_view(*protocol) == "https";
    }
    return http && https;
}

std::optional<HttpUrlComponents> http_crack_url(const ByteSet& url, int length) {
    std::string_view wide = wide_view(url);
    // `length` counts UTF-16 units, so 3 keeps at most 6 bytes, never past the terminator.
    if (length >= 0) wide = wide.substr(0, std::min<std::size_t>(wide.size(), 2u * length));
    // Cracked as UTF-8 so that every piece is whole characters, then handed back wide.
    const std::string address = wide_to_multibyte(wide, kCodePageUtf8).value_or(std::string());
    const std::size_t scheme_end = address.find("://");
    if (scheme_end == std::string::npos) return std::nullopt;
    HttpUrlComponents parts;
    const std::string scheme = ascii_lower(address.substr(0, scheme_end));
    if (scheme == "http") {
        parts.scheme = kHttpSchemeHttp;
        parts.port = 80;
    } else if (scheme == "https") {
        parts.scheme = kHttpSchemeHttps;
        parts.port = 443;
    } else {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(address).substr(scheme_end + 3);
    // The authority runs to the first "/", "?" or "#", or to the end when there is none.
    const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authority_end);
    // The last "@" ends the user information, e.g. "u:p@h@host:8080" leaves "host:8080".
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority;
    const std::size_t colon = authority.rfind(':');
    // A colon followed by "]" lies inside an IPv6 literal: "[::1]" keeps the default port, while
    // "[::1]:8080" gives port 8080 and host "[::1]" with its brackets.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        std::optional<int> port = read_port_number(authority.substr(colon + 1));
        // A port text that read_port_number rejects makes the whole address fail rather than fall
        // back to the default.
        if (!port) return std::nullopt;
        parts.port = *port;
        host = authority.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    const std::string_view location = rest.substr(authority_end);
    const std::size_t path_end = std::min(location.find_first_of("?#"), location.size());
    parts.host = widen(host, kCodePageUtf8);
    parts.url_path = widen(location.substr(0, path_end), kCodePageUtf8);
    parts.extra_info = widen(location.substr(path_end), kCodePageUtf8);
    return parts;
}

HttpSessionHandle http_open(int access_type, const ByteSet& proxy_name) {
    if (access_type == kHttpAccessTypeNoProxy)
        return HttpSessionHandle(new HttpSession(ProxyList()));
    if (access_type != kHttpAccessTypeNamedProxy) return nullptr;
    // A named proxy list is read from GBK bytes, and a list parse_proxy_list cannot read gives no
    // session.
    std::optional<ProxyList> proxies = parse_proxy_list(narrow(proxy_name, kCodePageGbk));
    if (!proxies) return nullptr;
    return HttpSessionHandle(new HttpSession(std::move(*proxies)));
}

HttpConnectionHandle http_connect(HttpSession& session, const ByteSet& host, int port) {
    std::string name = narrow(host, kCodePageUtf8);
    // A bare IPv6 literal such as "::1" is bracketed to "[::1]" before validation; one already
    // bracketed is left as it is.
    if (name.find(':') != std::string::npos && name.front() != '[') name = "[" + name + "]";
    if (!is_valid_host_name(name) || port < 1 || port > 65535) return nullptr;
    return HttpConnectionHandle(new HttpConnection(session, std::move(name), port));
}

HttpRequestHandle http_open_request(HttpConnection& connection, const ByteSet& verb,
                                    const ByteSet& path, std::uint32_t flags) {
    std::string method = narrow(verb, kCodePageUtf8);
    std::optional<std::string> target = request_target_from_path(narrow(path, kCodePageUtf8));
    if (!is_http_token(method) || !target) return nullptr;
    HttpRequestHandle request(new HttpRequest());
    HttpTransferRequest& settings = request->settings;
    settings.secure = (flags & kHttpFlagSecure) != 0;
    // Host, port and proxies are copied, so the request depends on neither the connection nor the
    // session once it is open.
    settings.host = connection.host;
    settings.port = connection.port;
    settings.target = std::move(*target);
    settings.verb = std::move(method);
    settings.proxies = connection.session.proxies;
    // Defaults that http_set_option can switch off: cookies kept, redirects followed under the
    // default rules.
    settings.cookie_engine = true;
    settings.redirects = HttpRedirectRules{};
    return request;
}

bool http_set_timeouts(HttpRequest& request, long long resolve_ms, long long connect_ms,
                       long long send_ms, long long receive_ms) {
    // -1 stands for no limit; a day is as good as none for a blocking call.
    constexpr long long kNoLimit = 24LL * 3600 * 1000;
    // All four values are checked before anything is stored, so a false return leaves the earlier
    // time-outs in place.
    for (long long* value : {&resolve_ms, &connect_ms, &send_ms, &receive_ms}) {
        if (*value < -1 || *value > INT_MAX) return false;
        // -1 becomes 86,400,000 ms; -2 or 2^31 fails.
        if (*value == -1) *value = kNoLimit;
    }
    request.settings.timeouts = HttpTimeouts{resolve_ms, connect_ms, send_ms, receive_ms};
    return true;
}

bool http_set_credentials(HttpRequest& request, std::uint32_t target, std::uint32_t scheme,
                          const ByteSet& user, const ByteSet& password) {
    if (scheme != kHttpAuthSchemeBasic) return false;
    HttpCredentials credentials{narrow(user, kCodePageGbk), narrow(password, kCodePageGbk)};
    // The colon would split a Basic user name from the password, so it is refused.
    if (credentials.user.find(':') != std::string::npos ||
        has_control_character(credentials.user) || has_control_character(credentials.password))
        return false;
    if (target == kHttpAuthTargetServer) {
        request.settings.server_credentials = std::move(credentials);
    } else if (target == kHttpAuthTargetProxy) {
        request.settings.proxy_credentials = std::move(credentials);
    } else {
        return false;
    }
    return true;
}

bool http_set_option(HttpRequest& request, std::uint32_t option, std::uint32_t value) {
    constexpr std::uint32_t kKnownFeatures = kHttpDisableCookies | kHttpDisableRedirects;
    // Accepted whatever `value` holds.
    if (option == kHttpOptionEnableFeature) return true;
    // One unknown bit rejects the whole value, and nothing changes; a value of 0 succeeds and
    // changes nothing.
    if (option != kHttpOptionDisableFeature || (value & ~kKnownFeatures) != 0) return false;
    if (value & kHttpDisableCookies) request.settings.cookie_engine = false;
    if (value & kHttpDisableRedirects) request.settings.redirects.follow = false;
    return true;
}

bool http_add_request_headers(HttpRequest& request, const ByteSet& headers, long length,
                              std::uint32_t /*flags*/) {
    std::string_view wide = wide_view(headers);
    if (length >= 0) wide = wide.substr(0, std::min<std::size_t>(wide.size(), 2u * length));
    // Header text travels as GBK, like credentials.
    const std::string block = wide_to_multibyte(wide, kCodePageGbk).value_or(std::string());
    std::optional<std::vector<std::string>> lines = parse_header_block(block);
    if (!lines) return false;
    auto& sent = request.settings.header_lines;
    // Appended after the lines of earlier calls; a block that fails to parse adds nothing, and
    // `flags` plays no part.
    sent.insert(sent.end(), lines->begin(), lines->end());
    return true;
}

bool http_send_request(HttpRequest& request, const ByteSet& body) {
    // A request is sent once; a second call fails and keeps the first result.
    if (request.result) return false;
    request.settings.body = body;
    request.result = perform_http_transfer(request.settings);
    // Only a failure to send gives false; a response that failed later still counts as sent, and
    // http_receive_response reports it.
    return request.result->outcome != HttpTransferOutcome::send_failed;
}

bool http_receive_response(HttpRequest& request) {
    // True for a complete exchange and for one whose body broke off after the header arrived.
    return request.result && has_response(*request.result);
}

bool http_query_data_available(HttpRequest& request, std::uint32_t& count) {
    // Pieces of at most this many bytes, as a network stack hands them out.
    constexpr std::size_t kPiece = 64 * 1024;
    count = 0;
    if (!http_receive_response(request)) return false;
    const HttpTransferResult& result = *request.result;
    const std::size_t left = result.body.size();
    // An empty body from a broken exchange announces one byte, and the read that follows fails
    // because read_body_piece refuses an empty broken body.
    if (left == 0 && result.outcome == HttpTransferOutcome::read_failed) {
        count = 1;  // the rest of the body that never comes
        return true;
    }
    // E.g. 200 KB left gives 65,536, and 0 left after a complete exchange gives 0, the end of the
    // body.
    count = static_cast<std::uint32_t>(std::min(left, kPiece));
    return true;
}

bool http_read_data(HttpRequest& request, ByteSet& buffer, std::uint32_t& count_read) {
    count_read = 0;
    if (!http_receive_response(request)) return false;
    return read_body_piece(*request.result, buffer, count_read);
}

std::size_t http_body_bytes_left(HttpRequest& request) {
    return http_receive_response(request) ? request.result->body.size() : 0;
}

bool http_query_headers(HttpRequest& request, std::uint32_t info_level, ByteSet& buffer,
                        std::uint32_t& size) {
    if (info_level != kHttpQueryRawHeadersCrlf || !http_receive_response(request)) return false;
    // Header bytes are read in the system code page, so GBK values come back unchanged.
    ByteSet wide = widen(request.result->raw_headers, kCodePageGbk);
    // Two extra bytes for the zero terminator unit, e.g. 10 header bytes widen to 20 and need 22.
    const std::size_t needed = wide.size() + 2;
    // Both the buffer's real size and the caller's stated room must hold the bytes needed.
    if (buffer.size() < needed || size < needed) {
        size = static_cast<std::uint32_t>(needed);
        return false;
    }
    std::copy(wide.begin(), wide.end(), buffer.begin());
    buffer[wide.size()] = 0;
    buffer[wide.size() + 1] = 0;
    // The terminator is written but not counted, so the example reports 20.
    size = static_cast<std::uint32_t>(wide.size());
    return true;
}
