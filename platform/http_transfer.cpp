#include "platform/http_transfer.h"

#include <curl/curl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include <unistd.h>

#include "platform/http_request_parts.h"
#include "platform/tls_trust.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// How often a waiting exchange calls the wait hook, and so how soon the windows repaint and
// an abandon takes effect.
constexpr Milliseconds kWaitHookInterval{30};
// Blocks of a received body: a small body costs one block of address space, of which only
// the pages written are memory.
constexpr std::size_t kBodyBlockBytes = 1 << 20;

HttpWaitHook& wait_hook() {
    static HttpWaitHook hook;
    return hook;
}

void init_curl_once() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// libcurl's own request headers, each switched off by an empty line of that name: a line of
// the caller's with the same name still goes out, and no other does.
constexpr const char* kSuppressedCurlHeaders[] = {
    "Accept:", "Expect:", "Content-Type:", "Pragma:", "Proxy-Connection:"};

// What one exchange (one request and its response) has produced so far.
struct Exchange {
    bool request_started = false;  // the connection (and any tunnel) was up
    std::string header_section;    // of the latest response begun
    long status = 0;               // of the latest response begun
    bool header_complete = false;  // the header section of a final (not 1xx) response ended
    bool no_body = false;          // a HEAD request: the exchange ends with the header
    bool asks_for_tunnel = false;  // the request is a CONNECT to a proxy (open_tunnel)
    bool tunnel_open = false;      // and the proxy has opened the tunnel
    ReceivedBody body;
    std::size_t bytes_received = 0;          // header and body, as they arrived
    std::size_t bytes_received_in_body = 0;  // of the latest response
    bool body_in_one_piece = false;          // as the request asks
    Clock::time_point request_started_at{};  // when request_started was set
};

// The bytes a transfer has moved, sent and received, while one of its requests was out: on a
// clock that stands still while a connection is made (connecting has its own limit) and runs
// on across the redirects. It tells when less than the minimum will have moved within the
// last time-out should nothing more move; the windows it looks at begin with the first
// request, so the first time-out counts from there.
class FlowMeter {
  public:
    // `horizon`: the longest time-out asked about.
    explicit FlowMeter(Milliseconds horizon) : horizon_(horizon), grain_(horizon / 64) {}

    void start(Clock::time_point at) {
        if (running_) return;
        running_ = true;
        started_at_ = at;
    }
    void stop(Clock::time_point at) {
        if (!running_) return;
        flown_ += at - started_at_;
        running_ = false;
    }
    void add(std::size_t bytes, Clock::time_point at);
    // Only while running.
    Clock::time_point falls_short_at(Milliseconds limit, Clock::time_point now) const;

  private:
    // Bytes that moved within one grain of flight time, stamped with the latest of them (so
    // that they count, if anything, a grain too long); a few dozen marks at most.
    struct Mark {
        Clock::duration first;
        Clock::duration last;
        std::size_t bytes;
    };
    Clock::duration flight_time(Clock::time_point at) const {
        return flown_ + (running_ ? at - started_at_ : Clock::duration::zero());
    }

    Clock::duration horizon_;
    Clock::duration grain_;
    bool running_ = false;
    Clock::time_point started_at_;
    Clock::duration flown_{};
    std::deque<Mark> marks_;  // oldest first
};

void FlowMeter::add(std::size_t bytes, Clock::time_point at) {
    if (bytes == 0) return;
    const Clock::duration now = flight_time(at);
    if (!marks_.empty() && now - marks_.back().first < grain_) {
        marks_.back().last = now;
        marks_.back().bytes += bytes;
    } else {
        marks_.push_back({now, now, bytes});
    }
    while (!marks_.empty() && marks_.front().last <= now - horizon_)
        marks_.pop_front();
}

Clock::time_point FlowMeter::falls_short_at(Milliseconds limit, Clock::time_point now) const {
    // Going back from the newest mark to the one that brings the count to the minimum: the
    // window holds enough until that mark leaves it, and never ends before the first full
    // window has passed.
    Clock::duration enough_until = limit;
    std::size_t counted = 0;
    for (auto mark = marks_.rbegin(); mark != marks_.rend(); ++mark) {
        counted += mark->bytes;
        if (counted >= kMinBytesPerTimeOut) {
            enough_until = std::max<Clock::duration>(limit, mark->last + limit);
            break;
        }
    }
    return now + (enough_until - flight_time(now));
}

long status_code_of(std::string_view status_line) {
    std::size_t blank = status_line.find(' ');
    if (blank == std::string_view::npos) return 0;
    long code = 0;
    for (char c : status_line.substr(blank + 1, 3)) {
        if (c < '0' || c > '9') return 0;
        code = code * 10 + (c - '0');
    }
    return code;
}

size_t on_header_line(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    exchange.bytes_received += line.size();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A status line begins a new response: a proxy's tunnel reply, an interim 1xx
        // response or the final one. Only the last one's lines are kept.
        exchange.header_section.clear();
        exchange.header_complete = false;
        exchange.status = status_code_of(line);
    } else if (exchange.header_complete) {
        return size * count;  // trailer lines after a chunked body are not part of the header
    }
    exchange.header_section.append(line);
    exchange.header_section.append("\r\n");
    if (line.empty() && exchange.status >= 200) {
        exchange.header_complete = true;
        // A tunnel is open once the proxy's 2xx header ends; what follows is the tunnel's,
        // so libcurl must not read it as a body.
        if (exchange.asks_for_tunnel && exchange.status < 300) {
            exchange.tunnel_open = true;
            return 0;
        }
        // A HEAD response has no body, whatever its Content-Length says: stop here rather
        // than wait for one (libcurl's own HEAD mode would not send a request body). A
        // proxy's tunnel reply comes before the request and is not that response.
        if (exchange.no_body && exchange.request_started) return 0;
    }
    return size * count;
}

// The Content-Length of the response whose header section is `header`; 0 when it has none
// or one that is no number.
std::size_t content_length_of(const std::string& header) {
    static constexpr std::string_view name = "\r\ncontent-length:";
    const auto found = std::search(header.begin(), header.end(), name.begin(), name.end(),
                                   [](char a, char b) { return std::tolower(a) == b; });
    if (found == header.end()) return 0;
    std::size_t at = static_cast<std::size_t>(found - header.begin()) + name.size();
    while (at < header.size() && (header[at] == ' ' || header[at] == '\t'))
        ++at;
    std::size_t length = 0;
    const char* end = header.data() + header.size();
    const auto [stop, error] = std::from_chars(header.data() + at, end, length);
    return error == std::errc() && stop != header.data() + at ? length : 0;
}

size_t on_body_bytes(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    size_t length = size * count;
    // A body of known length is kept in one piece, for a reader that takes it whole.
    if (exchange.body_in_one_piece && exchange.bytes_received_in_body == 0)
        exchange.body.expect(content_length_of(exchange.header_section));
    exchange.bytes_received_in_body += length;
    exchange.bytes_received += length;
    size_t room = kMaxResponseBodyBytes - exchange.body.size();
    // 0 makes libcurl end the transfer with a write error: the body broke off.
    if (!exchange.body.append(data, std::min(length, room))) return 0;
    return length > room ? 0 : length;
}

// Called once the connection, its TLS and any proxy tunnel are up, right before the
// request goes out. What came before (a tunnel reply) is not the response.
int on_request_start(void* user, char*, char*, int, int) {
    auto& exchange = *static_cast<Exchange*>(user);
    exchange.request_started = true;
    exchange.header_section.clear();
    exchange.header_complete = false;
    exchange.status = 0;
    exchange.request_started_at = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// An HTTPS request through a proxy: the CONNECT that asks the proxy for a tunnel goes out as
// a request of its own, so that a refusal comes back whole, body included, like any response
// (libcurl's own tunnel reads such a body only to drop it). Once the proxy has opened the
// tunnel, libcurl lets go of the connection without closing it, and the request takes it
// over as an established connection and speaks TLS through it.
struct Tunnel {
    const Exchange* exchange = nullptr;
    curl_socket_t socket = CURL_SOCKET_BAD;  // the open tunnel
    bool taken = false;                      // by the request's handle, which closes it

    Tunnel() = default;
    Tunnel(const Tunnel&) = delete;
    Tunnel& operator=(const Tunnel&) = delete;
    ~Tunnel() {
        if (socket != CURL_SOCKET_BAD && !taken) close(socket);
    }
};

int close_unless_tunnel(void* user, curl_socket_t socket) {
    auto& tunnel = *static_cast<Tunnel*>(user);
    if (tunnel.exchange->tunnel_open && tunnel.socket == CURL_SOCKET_BAD) {
        tunnel.socket = socket;
        return 0;
    }
    return close(socket);
}

curl_socket_t take_tunnel(void* user, curlsocktype, curl_sockaddr*) {
    auto& tunnel = *static_cast<Tunnel*>(user);
    if (tunnel.taken) return CURL_SOCKET_BAD;
    tunnel.taken = true;
    return tunnel.socket;
}

// libcurl 7.88 calls connect() on such a socket all the same (a regression of that release);
// Linux answers that with success, and changes nothing, for a socket whose non-blocking
// connect has completed, as the tunnel's has.
int tunnel_is_connected(void*, curl_socket_t, curlsocktype) {
    return CURL_SOCKOPT_ALREADY_CONNECTED;
}

// Makes the request go over the open tunnel, or (without one) over a connection of its own.
void use_tunnel(CURL* easy, Tunnel& tunnel) {
    const bool open = tunnel.socket != CURL_SOCKET_BAD;
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, open ? take_tunnel : nullptr);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, open ? &tunnel : nullptr);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, open ? tunnel_is_connected : nullptr);
    // libcurl would still look up the origin's name, which only the proxy may know; a
    // numeric address in its place is never connected to, since the socket is the tunnel.
    static const HeaderList numeric_address(curl_slist_append(nullptr, "::127.0.0.1:"));
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, open ? numeric_address.get() : nullptr);
}

std::string origin_of(const HttpTransferRequest& request) {
    return std::string(request.secure ? "https://" : "http://") + request.host + ":" +
           std::to_string(request.port);
}

void set_method(CURL* easy, const HttpTransferRequest& request) {
    // Back to a plain GET first: the handle is reused for every redirect.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    const bool has_body = !request.body.empty();
    if (has_body) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (request.verb != (has_body ? "POST" : "GET"))
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
}

void set_credentials(CURL* easy, const HttpTransferRequest& request) {
    const auto& server = request.server_credentials;
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(easy, CURLOPT_USERNAME, server ? server->user.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PASSWORD, server ? server->password.c_str() : nullptr);
    const auto& proxy = request.proxy_credentials;
    curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy ? proxy->user.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy ? proxy->password.c_str() : nullptr);
}

std::string proxy_url(const ProxyServer& proxy) {
    return "http://" + proxy.host + ":" + std::to_string(proxy.port);
}

// Where the request goes: straight to the origin with the target as given, to an HTTP proxy
// with the absolute address in the request line, or, for HTTPS through a proxy, over the
// tunnel that the proxy opened.
void set_route(CURL* easy, const HttpTransferRequest& request, Tunnel& tunnel) {
    std::optional<ProxyServer> proxy =
        request.proxies.for_scheme(request.secure ? "https" : "http");
    const bool absolute_form = proxy && !request.secure;
    // The whole address is also the base that a relative redirect is resolved against.
    const std::string url = origin_of(request) + request.target;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET,
                     absolute_form ? nullptr : request.target.c_str());
    // An empty proxy also keeps the environment's proxy settings out.
    curl_easy_setopt(easy, CURLOPT_PROXY, absolute_form ? proxy_url(*proxy).c_str() : "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    use_tunnel(easy, tunnel);
    if (request.secure) apply_tls_trust(easy);
}

HeaderList header_list_of(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines)
        list = curl_slist_append(list, line.c_str());
    for (const char* suppressed : kSuppressedCurlHeaders)
        list = curl_slist_append(list, suppressed);
    return HeaderList(list);
}

// What every handle has: HTTP/1.1 on a connection of its own, its response into `exchange`.
void set_exchange_basics(CURL* easy, Exchange& exchange) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header_line);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body_bytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
}

void set_fixed_options(CURL* easy, const HttpTransferRequest& request, Exchange& exchange) {
    set_exchange_basics(easy, exchange);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed here
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    if (request.cookie_engine) curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, on_request_start);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &exchange);
}

long long milliseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<Milliseconds>(to - from).count();
}

// Runs the exchange set up on `easy` to its end, until less than the minimum moves within
// the send limit (while the body goes out) or the receive limit (afterwards), or until the
// wait hook abandons it. `flow` counts what moved, from earlier exchanges of the transfer on.
CURLcode run_exchange(CURL* easy, Exchange& exchange, const HttpTimeouts& timeouts,
                      std::size_t body_size, FlowMeter& flow) {
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    curl_off_t sent_before = 0;
    std::size_t received_before = 0;
    Clock::time_point next_hook_call = Clock::now();  // at once: an abandon needs no wait
    for (;;) {
        if (wait_hook() && Clock::now() >= next_hook_call) {
            if (wait_hook()()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            next_hook_call = Clock::now() + kWaitHookInterval;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (running == 0) {
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued))
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            break;
        }
        const Clock::time_point now = Clock::now();
        // Before the connection is up, libcurl's connect limit applies.
        long long wait_ms = 1000;
        if (exchange.request_started) {
            flow.start(exchange.request_started_at);
            curl_off_t sent = 0;
            curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
            flow.add(static_cast<std::size_t>(sent - sent_before) +
                         (exchange.bytes_received - received_before),
                     now);
            sent_before = sent;
            received_before = exchange.bytes_received;
            const bool sending = static_cast<std::size_t>(sent) < body_size;
            const Milliseconds limit{sending ? timeouts.send_ms : timeouts.receive_ms};
            const Clock::time_point falls_short = flow.falls_short_at(limit, now);
            if (now >= falls_short) {
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            wait_ms = std::min(wait_ms, milliseconds_between(now, falls_short) + 1);
        }
        if (wait_hook()) wait_ms = std::min<long long>(wait_ms, kWaitHookInterval.count());
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait_ms), nullptr);
    }
    flow.stop(Clock::now());
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return result;
}

// Asks the proxy for a tunnel to the request's origin, with the lines libcurl's own tunnel
// sends (Host, Proxy-Authorization with credentials, Proxy-Connection). When the proxy opens
// it, `tunnel` holds its connection; otherwise `exchange` holds the proxy's reply, if one came.
// Connecting to the proxy and its reply count against the connect limit.
CURLcode open_tunnel(const HttpTransferRequest& request, const ProxyServer& proxy,
                     Exchange& exchange, Tunnel& tunnel) {
    EasyHandle easy(curl_easy_init());
    if (!easy) return CURLE_OUT_OF_MEMORY;
    CURL* connect = easy.get();
    const std::string authority = request.host + ":" + std::to_string(request.port);
    const std::string url = "http://" + authority + "/";
    set_exchange_basics(connect, exchange);
    curl_easy_setopt(connect, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(connect, CURLOPT_URL, url.c_str());
    curl_easy_setopt(connect, CURLOPT_PROXY, proxy_url(proxy).c_str());
    curl_easy_setopt(connect, CURLOPT_NOPROXY, "");
    curl_easy_setopt(connect, CURLOPT_CUSTOMREQUEST, "CONNECT");
    curl_easy_setopt(connect, CURLOPT_REQUEST_TARGET, authority.c_str());
    HeaderList headers(curl_slist_append(nullptr, ("Host: " + authority).c_str()));
    curl_slist_append(headers.get(), "Accept:");
    curl_easy_setopt(connect, CURLOPT_HTTPHEADER, headers.get());
    if (const auto& credentials = request.proxy_credentials) {
        curl_easy_setopt(connect, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(connect, CURLOPT_PROXYUSERNAME, credentials->user.c_str());
        curl_easy_setopt(connect, CURLOPT_PROXYPASSWORD, credentials->password.c_str());
    }
    const long limit_ms = static_cast<long>(request.timeouts.connect_ms);
    curl_easy_setopt(connect, CURLOPT_CONNECTTIMEOUT_MS, limit_ms);
    curl_easy_setopt(connect, CURLOPT_TIMEOUT_MS, limit_ms);
    curl_easy_setopt(connect, CURLOPT_CLOSESOCKETFUNCTION, close_unless_tunnel);
    curl_easy_setopt(connect, CURLOPT_CLOSESOCKETDATA, &tunnel);
    tunnel.exchange = &exchange;
    exchange.asks_for_tunnel = true;
    FlowMeter flow{Milliseconds(request.timeouts.receive_ms)};
    CURLcode code = run_exchange(connect, exchange, request.timeouts, 0, flow);
    easy.reset();  // lets go of the connection: kept when it is the tunnel, closed otherwise
    exchange.asks_for_tunnel = false;
    return code;
}

// For an HTTPS request through a proxy, asks the proxy for the tunnel, and leaves the rest
// of the connect limit in `connect_ms`. Gives the result when the exchange ends there: a
// refusal is the response, as with a proxy that answers a plain request itself; without a
// reply the request did not go out.
std::optional<HttpTransferResult> prepare_tunnel(const HttpTransferRequest& request,
                                                 bool redirected, Tunnel& tunnel,
                                                 long long& connect_ms) {
    connect_ms = request.timeouts.connect_ms;
    std::optional<ProxyServer> proxy = request.proxies.for_scheme("https");
    if (!request.secure || !proxy) return std::nullopt;
    const Clock::time_point start = Clock::now();
    Exchange reply;
    const CURLcode code = open_tunnel(request, *proxy, reply, tunnel);
    connect_ms -=
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (tunnel.socket != CURL_SOCKET_BAD) return std::nullopt;
    HttpTransferResult result;
    if (reply.header_complete) {
        result.outcome =
            code == CURLE_OK ? HttpTransferOutcome::complete : HttpTransferOutcome::read_failed;
        result.raw_headers = std::move(reply.header_section);
        result.body = std::move(reply.body);
    } else {
        result.outcome =
            redirected ? HttpTransferOutcome::receive_failed : HttpTransferOutcome::send_failed;
    }
    return result;
}

// True when the request went out whole: no send failed and the body left to its last byte.
bool request_went_out(CURL* easy, CURLcode code, std::size_t body_size) {
    curl_off_t sent = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    return code != CURLE_SEND_ERROR && static_cast<std::size_t>(sent) >= body_size;
}

bool is_followed_status(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Address {
    bool secure = false;
    std::string host;
    int port = 0;
    std::string target;
};

std::optional<Address> read_redirect_address(const char* url) {
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url, 0) != CURLUE_OK)
        return std::nullopt;
    auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* value = nullptr;
        if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK) return std::nullopt;
        std::string text(value);
        curl_free(value);
        return text;
    };
    std::optional<std::string> scheme = part(CURLUPART_SCHEME, 0);
    std::optional<std::string> host = part(CURLUPART_HOST, 0);
    std::optional<std::string> port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    std::optional<std::string> path = part(CURLUPART_PATH, 0);
    if (!scheme || !host || !port || !path) return std::nullopt;
    if (*scheme != "http" && *scheme != "https") return std::nullopt;
    Address address{*scheme == "https", *host, std::stoi(*port), *path};
    if (std::optional<std::string> query = part(CURLUPART_QUERY, 0)) address.target += "?" + *query;
    return address;
}

bool same_origin(const HttpTransferRequest& request, const Address& address) {
    return request.secure == address.secure && request.port == address.port &&
           equal_ignoring_case(request.host, address.host);
}

// The next request of a redirect, as browsers and the system's HTTP stacks make it: a 303,
// and a 301 or 302 answering a POST, continue as GET without the body; credentials and
// the caller's Authorization and Cookie lines stay with the origin they were meant for.
void redirect_request(HttpTransferRequest& request, long status, const Address& address) {
    const bool to_get = (status == 303 && request.verb != "HEAD") ||
                        ((status == 301 || status == 302) && request.verb == "POST");
    if (to_get) {
        request.verb = "GET";
        request.body.clear();
    }
    if (!same_origin(request, address)) {
        request.server_credentials.reset();
        std::erase_if(request.header_lines, [](const std::string& line) {
            std::string_view name = header_line_name(line);
            return equal_ignoring_case(name, "Authorization") ||
                   equal_ignoring_case(name, "Cookie");
        });
    }
    request.secure = address.secure;
    request.host = address.host;
    request.port = address.port;
    request.target = address.target;
}

}  // namespace

HttpTransferResult perform_http_transfer(HttpTransferRequest request) {
    init_curl_once();
    HttpTransferResult result;
    EasyHandle easy(curl_easy_init());
    if (!easy) return result;
    Exchange exchange;
    set_fixed_options(easy.get(), request, exchange);
    FlowMeter flow{Milliseconds(std::max(request.timeouts.send_ms, request.timeouts.receive_ms))};

    for (int redirects = 0;; ++redirects) {
        exchange = Exchange{};
        exchange.no_body = request.verb == "HEAD";
        exchange.body_in_one_piece = request.body_in_one_piece;
        Tunnel tunnel;
        long long connect_ms = 0;
        if (auto ended = prepare_tunnel(request, redirects > 0, tunnel, connect_ms))
            return std::move(*ended);
        // libcurl's connect limit also covers resolving the name and the TLS handshake; a
        // connection that never comes up fails after it.
        curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::max(connect_ms, 1LL)));
        set_route(easy.get(), request, tunnel);
        set_method(easy.get(), request);
        set_credentials(easy.get(), request);
        HeaderList headers = header_list_of(request.header_lines);
        curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());

        CURLcode code =
            run_exchange(easy.get(), exchange, request.timeouts, request.body.size(), flow);
        if (code == CURLE_WRITE_ERROR && exchange.no_body && exchange.request_started &&
            exchange.header_complete)
            code = CURLE_OK;
        if (code != CURLE_OK) {
            const bool went_out =
                exchange.request_started && request_went_out(easy.get(), code, request.body.size());
            if (!exchange.header_complete && !went_out) {
                // A redirect that cannot be connected or sent fails while waiting for the
                // response.
                result.outcome = redirects == 0 ? HttpTransferOutcome::send_failed
                                                : HttpTransferOutcome::receive_failed;
            } else if (!exchange.header_complete) {
                result.outcome = HttpTransferOutcome::receive_failed;
            } else {
                result.outcome = HttpTransferOutcome::read_failed;
                result.raw_headers = std::move(exchange.header_section);
                result.body = std::move(exchange.body);
            }
            return result;
        }

        char* location = nullptr;
        curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location);
        std::optional<Address> next;
        if (request.redirects.follow && is_followed_status(exchange.status) && location)
            next = read_redirect_address(location);
        const bool allowed =
            next &&
            (next->secure == request.secure ||
             (next->secure ? request.redirects.http_to_https : request.redirects.https_to_http));
        if (!allowed) {
            result.outcome = HttpTransferOutcome::complete;
            result.raw_headers = std::move(exchange.header_section);
            result.body = std::move(exchange.body);
            return result;
        }
        if (redirects + 1 > kMaxRedirects) {
            result.outcome = HttpTransferOutcome::receive_failed;
            return result;
        }
        redirect_request(request, exchange.status, *next);
    }
}

HttpWaitHook set_http_wait_hook(HttpWaitHook hook) {
    HttpWaitHook previous = std::move(wait_hook());
    wait_hook() = std::move(hook);
    return previous;
}

void ReceivedBody::BlockRelease::operator()(std::uint8_t* block) const {
    munmap(block, kBodyBlockBytes);
}

// Blocks are mapped directly rather than taken from the heap, so that a block read goes back
// to the system at once instead of staying with the process as free heap.
void ReceivedBody::expect(std::size_t bytes) {
    if (size_ != 0 || !blocks_.empty() || bytes == 0 || bytes > kMaxResponseBodyBytes) return;
    try {
        whole_.reserve(bytes);
        in_one_piece_ = true;
        expected_ = bytes;
    } catch (const std::bad_alloc&) {
        // Kept in blocks, as a body of unknown length.
    }
}

// A large body's pages are made present a few at a time, each step in one call, rather than
// one by one as the copy first touches them: on a virtual machine that takes the copy of a
// page of large pictures from about 0.5 s to 0.3 s per 124 MB. Only room that the coming
// bytes reach is populated, so a response that announces a large body and sends little
// costs no more memory than before.
void ReceivedBody::populate_room_for(std::size_t end) {
    constexpr std::size_t step = 2u << 20;
    if (whole_.data() != populated_in_) {  // new room: none of it populated yet
        populated_in_ = whole_.data();
        populated_ = whole_.size();
    }
    if (end <= populated_) return;
    const std::size_t upto = std::min(whole_.capacity(), std::max(end, populated_ + step));
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from =
        (reinterpret_cast<std::uintptr_t>(whole_.data() + populated_) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(whole_.data() + upto) & ~(page - 1);
    // A kernel without MADV_POPULATE_WRITE (before 5.14) refuses it; the pages then come one
    // by one, as before.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    populated_ = upto;
}

bool ReceivedBody::append(const char* data, std::size_t length) {
    if (in_one_piece_) {
        try {
            populate_room_for(whole_.size() + length);
            whole_.insert(whole_.end(), data, data + length);
        } catch (const std::bad_alloc&) {
            return false;
        }
        size_ += length;
        return true;
    }
    while (length > 0) {
        if (blocks_.empty() || blocks_.back().used == kBodyBlockBytes) {
            void* mapped = mmap(nullptr, kBodyBlockBytes, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) return false;
            blocks_.push_back(Block{{static_cast<std::uint8_t*>(mapped), {}}, 0});
        }
        Block& block = blocks_.back();
        const std::size_t part = std::min(length, kBodyBlockBytes - block.used);
        std::memcpy(block.bytes.get() + block.used, data, part);
        block.used += part;
        data += part;
        length -= part;
        size_ += part;
    }
    return true;
}

std::size_t ReceivedBody::take(std::uint8_t* out, std::size_t room) {
    if (in_one_piece_) {
        const std::size_t part = std::min(room, size_);
        std::memcpy(out, whole_.data() + (whole_.size() - size_), part);
        size_ -= part;
        if (size_ == 0) whole_ = ByteSet();
        return part;
    }
    std::size_t taken = 0;
    while (taken < room && !blocks_.empty()) {
        const Block& block = blocks_.front();
        const std::size_t part = std::min(room - taken, block.used - front_taken_);
        std::memcpy(out + taken, block.bytes.get() + front_taken_, part);
        taken += part;
        front_taken_ += part;
        if (front_taken_ == block.used) {
            blocks_.pop_front();
            front_taken_ = 0;
        }
    }
    size_ -= taken;
    return taken;
}

bool ReceivedBody::take_whole(ByteSet& out) {
    // A body that broke off short of its length is read in pieces, which tell of the break.
    if (!in_one_piece_ || size_ != whole_.size() || size_ != expected_) return false;
    out = std::move(whole_);
    whole_ = ByteSet();
    size_ = 0;
    return true;
}

bool has_response(const HttpTransferResult& result) {
    return result.outcome == HttpTransferOutcome::complete ||
           result.outcome == HttpTransferOutcome::read_failed;
}

bool read_body_piece(HttpTransferResult& result, ByteSet& buffer, std::uint32_t& count) {
    count = 0;
    if (result.body.empty()) return result.outcome != HttpTransferOutcome::read_failed;
    count = static_cast<std::uint32_t>(result.body.take(buffer.data(), buffer.size()));
    return true;
}
