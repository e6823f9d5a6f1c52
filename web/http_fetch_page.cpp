#include "web/http_fetch_page.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/charset_stream.h"
#include "platform/com_apartment.h"
#include "platform/http_session.h"
#include "runtime/process_events.h"
#include "runtime/text_ops.h"
#include "web/code_pages.h"
#include "web/cookie_texts.h"
#include "web/regex_object.h"

namespace {

struct DefaultHeaderLine {
    const char* line;
    const char* test;
    bool ignore_case;
};

// Appended in this order unless the block built so far already holds the test text.
constexpr DefaultHeaderLine kDefaultHeaderLines[] = {
    {"User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
     "User-Agent: ", true},
    {"Accept: text/html, application/xhtml+xml, */*", "Accept: ", true},
    {"Accept-Encoding: gbk, GB2312", "Accept-Encoding: ", true},
    {"Accept-Language: zh-cn", "Accept-Language: ", true},
    {"Content-Type: application/x-www-form-urlencoded", "Content-Type:", false},
    {"Cache-Control: no-cache", "Cache-Control: ", true},
};

constexpr const char* kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";
constexpr int kCharsetSearchBytes = 1024;

// How the request part of a fetch ended: how many stages it passed, for the events
// processed on the way out, or an early exit, which processes none.
constexpr int kEarlyExit = -1;
constexpr int kAllStages = 9;

const Text kLineEnd = Text::from_bytes("\r\n");

Text verb_of(int method) {
    switch (method) {
        case 1:
            return gbk("POST");
        case 2:
            return gbk("HEAD");
        case 3:
            return gbk("PUT");
        default:
            return gbk("GET");
    }
}

Text header_block_of(const fetch_options& options) {
    Text block = options.request_headers.empty() ? Text() : options.request_headers + kLineEnd;
    for (const DefaultHeaderLine& line : kDefaultHeaderLines)
        if (find_text(block, gbk(line.test), 1, line.ignore_case) == -1)
            block += gbk(line.line) + kLineEnd;
    const bool has_cookies = options.cookies && !options.cookies->empty();
    if (has_cookies && find_text(block, gbk("Cookie: "), 1, true) == -1)
        block += gbk("Cookie: ") + *options.cookies + kLineEnd;
    return block;
}

// A wide string's length in characters, without its terminator.
long wide_length(const ByteSet& wide) {
    return static_cast<long>(wide.size() / 2) - 1;
}

ByteSet bytes_up_to_zero(const Text& text) {
    return byte_set_from(std::string_view(text.c_str()));
}

// The body taken as text: its bytes up to the first zero byte.
std::string_view up_to_zero(std::string_view body) {
    return body.substr(0, body.find('\0'));
}

// The body as the session hands it out, read as it is used: the session lets go of what was
// read, so a body used as it is read is never held twice.
class BodyReader {
  public:
    explicit BodyReader(HttpRequest& request) : request_(request) {}

    // Appends the next piece to `out`; false at the end of the body or when a read failed
    // (the pieces before it were handed out).
    bool next(std::string& out) {
        std::uint32_t available = 0;
        if (!http_query_data_available(request_, available) || available < 1) return false;
        ByteSet buffer(available, 0);
        std::uint32_t count = 0;
        if (!http_read_data(request_, buffer, count)) {
            failed_ = true;
            return false;
        }
        out.append(byte_set_view(buffer).substr(0, count));
        return true;
    }

    bool failed() const { return failed_; }
    std::size_t bytes_left() { return http_body_bytes_left(request_); }

  private:
    HttpRequest& request_;
    bool failed_ = false;
};

// Reads the body whole into `body`; false when a read failed (the pieces before it are kept).
bool read_body(HttpRequest& request, ByteSet& body) {
    BodyReader reader(request);
    // Room for the whole body at once: grown piece by piece, a large body would be held one
    // and a half times over while it is copied to larger room.
    body.reserve(reader.bytes_left());
    for (std::string piece; reader.next(piece); piece.clear())
        body.insert(body.end(), piece.begin(), piece.end());
    return !reader.failed();
}

struct Handles {
    HttpSessionHandle session;
    HttpConnectionHandle connection;
    HttpRequestHandle request;

    void close() {
        http_close_handle(request);
        http_close_handle(connection);
        http_close_handle(session);
    }
};

// Opens, sets up, sends and receives: returns the stages passed when a step fails (its
// error text written), kEarlyExit for a failed credential or option, or kAllStages once the
// response header has arrived.
int send_and_receive(const Text& url, fetch_options& options, Handles& handles) {
    if (!http_check_platform()) {
        options.status_text = gbk("700 当前系统不支持WinHttp服务!");
        return 0;
    }
    const ByteSet wide_url = text_to_utf16_bytes(url);
    std::optional<HttpUrlComponents> parts = http_crack_url(wide_url, wide_length(wide_url));
    if (!parts) {
        options.status_text = gbk("701 解析URL地址失败!");
        return 1;
    }
    const Text host = utf16_bytes_to_text(parts->host);
    // The path runs on into the query; without a path it is "/" alone, query dropped.
    ByteSet path = text_to_utf16_bytes(gbk("/"));
    if (!parts->url_path.empty()) {
        path = parts->url_path;
        path.insert(path.end(), parts->extra_info.begin(), parts->extra_info.end());
        path.insert(path.end(), {0, 0});
    }
    const bool secure = parts->scheme == kHttpSchemeHttps;

    const bool proxied = !options.proxy.empty();
    const Text proxy_name = !proxied ? Text()
                            : secure ? options.proxy
                                     : gbk("http=") + options.proxy;
    handles.session = http_open(proxied ? kHttpAccessTypeNamedProxy : kHttpAccessTypeNoProxy,
                                text_to_utf16_bytes(proxy_name));
    if (!handles.session) {
        options.status_text = gbk("702 创建WinHttp会话失败!");
        return 2;
    }
    handles.connection = http_connect(*handles.session, text_to_utf16_bytes(host), parts->port);
    if (!handles.connection) {
        options.status_text = gbk("703 创建WinHttp连接失败!");
        return 3;
    }
    handles.request =
        http_open_request(*handles.connection, text_to_utf16_bytes(verb_of(options.method)), path,
                          secure ? kHttpFlagSecure : 0);
    if (!handles.request) {
        options.status_text = gbk("704 创建WinHttp请求失败!");
        return 4;
    }
    HttpRequest& request = *handles.request;
    const long long timeout_ms =
        options.timeout_seconds > 0 ? options.timeout_seconds * 1000LL : 30000;
    if (!http_set_timeouts(request, timeout_ms, timeout_ms, timeout_ms, timeout_ms)) {
        options.status_text = gbk("705 设置超时时间失败!");
        return 5;
    }
    if (!options.server_user.empty() && !options.server_password.empty() &&
        !http_set_credentials(request, kHttpAuthTargetServer, kHttpAuthSchemeBasic,
                              text_to_utf16_bytes(options.server_user),
                              text_to_utf16_bytes(options.server_password))) {
        options.status_text = gbk("714 设置服务器凭证失败!");
        return kEarlyExit;
    }
    if (!options.proxy_user.empty() && !options.proxy_password.empty() &&
        !http_set_credentials(request, kHttpAuthTargetProxy, kHttpAuthSchemeBasic,
                              text_to_utf16_bytes(options.proxy_user),
                              text_to_utf16_bytes(options.proxy_password))) {
        options.status_text = gbk("707 设置代理凭证失败!");
        return kEarlyExit;
    }
    // Supplied cookies leave the session's own cookie handling on; otherwise it is switched
    // off, for redirects too.
    const bool cookie_option_set =
        options.cookies ? http_set_option(request, kHttpOptionEnableFeature, 1)
                        : http_set_option(request, kHttpOptionDisableFeature, kHttpDisableCookies);
    if (!cookie_option_set) {
        options.status_text = gbk("708 禁止自动设置Cookies失败!");
        return kEarlyExit;
    }
    if (options.no_redirect &&
        !http_set_option(request, kHttpOptionDisableFeature, kHttpDisableRedirects)) {
        options.status_text = gbk("709 重定向设置失败!");
        return kEarlyExit;
    }
    const ByteSet block = text_to_utf16_bytes(header_block_of(options));
    if (!http_add_request_headers(request, block, wide_length(block),
                                  kHttpAddRequestFlagAdd | kHttpAddRequestFlagReplace)) {
        options.status_text = gbk("710 设置协议头失败!");
        return 6;
    }
    if (!http_send_request(request, bytes_up_to_zero(options.request_data))) {
        options.status_text = gbk("711 发送请求失败!");
        return 7;
    }
    if (!http_receive_response(request)) {
        options.status_text = gbk("712 服务器未响应!");
        return 8;
    }
    return kAllStages;
}

// The raw response header as a text; false when it cannot be had.
bool query_response_headers(HttpRequest& request, Text& headers) {
    ByteSet buffer;
    std::uint32_t size = 0;
    http_query_headers(request, kHttpQueryRawHeadersCrlf, buffer, size);  // learns the size
    buffer.assign(size, 0);
    if (!http_query_headers(request, kHttpQueryRawHeadersCrlf, buffer, size)) return false;
    headers = utf16_bytes_to_text(buffer);
    return true;
}

// Status, redirect target and cookies from the response header.
void read_response_headers(fetch_options& options) {
    Text& headers = options.response_headers;
    const int line_end = find_text(headers, kLineEnd, 10);
    options.status_text = text_mid(headers, 10, line_end - 10);
    headers = replace_text(headers, gbk("Set-Cookie"), gbk("Set-Cookie"), 1, -1, false);
    options.new_cookies = Text();
    for (const Text& line : split_text(headers, kLineEnd)) {
        gather_cookie_line(line, options.new_cookies);
        if (compare_text(text_left(line, 10), gbk("Location: "), false) == 0)
            options.redirect_target = text_mid(line, 11, text_byte_length(line));
        process_events();
    }
    options.new_cookies = finish_gathered_cookies(options.new_cookies);
    if (options.cookies) merge_cookie_texts(*options.cookies, options.new_cookies);
}

// The charset step: when a meta tag in `start`, the start of the page as received,
// declares a charset other than the program's own, `redecode` re-decodes the page from the
// body. False when the page stays as received (no such tag, or a charset that is not known).
template <typename Redecode>
bool redecoded_from_declared_charset(regex_object& regex, std::string_view start,
                                     const Redecode& redecode) {
    bool redecoded = false;
    com_init();
    if (regex_execute(regex, gbk(kCharsetPattern), Text::from_bytes(start))) {
        const Text charset = regex_submatch_text(regex, 1, 1);
        if (!charset.empty() && charset != gbk("gbk") && charset != gbk("gb2312"))
            redecoded = redecode(charset);
        process_events();
    }
    com_uninit();
    return redecoded;
}

// The page text from the body that the fetch keeps in `body_bytes`: both are the caller's.
Text page_text_beside(regex_object& regex, const ByteSet& body) {
    const std::string_view received = up_to_zero(byte_set_view(body));
    Text page;
    if (!redecoded_from_declared_charset(
            regex, received.substr(0, kCharsetSearchBytes),
            [&](const Text& charset) { return redecode_body_text(body, charset, page); }))
        page = Text::from_bytes(received);
    return page;
}

// The page text made of the body as it is read, when nobody keeps the body: a large page is
// then held about once, not once as the body and again as the page text.
Text page_text_from(regex_object& regex, BodyReader& body) {
    std::string start;  // what the charset step looks at, and where the page begins
    while (start.size() < kCharsetSearchBytes && body.next(start)) {
    }
    const std::size_t size = start.size() + body.bytes_left();
    Text page;
    bool start_taken = false;
    const BodyPieceSource pieces = [&](std::string& piece) {
        if (start_taken) return body.next(piece);
        start_taken = true;
        piece += start;
        return true;
    };
    if (redecoded_from_declared_charset(
            regex, up_to_zero(start).substr(0, kCharsetSearchBytes),
            [&](const Text& charset) { return redecode_body_pieces(pieces, size, charset, page); }))
        return page;
    std::string received = std::move(start);
    received.reserve(size);
    for (std::size_t searched = 0; received.find('\0', searched) == std::string::npos;) {
        searched = received.size();
        if (!body.next(received)) break;  // the page ends at its first zero, or with the body
    }
    received.resize(up_to_zero(received).size());
    return Text::from_bytes(std::move(received));
}

// The fetch; `body_bytes` is written only when the caller keeps the body, which otherwise
// becomes the page text.
Text fetch_page(const Text& url, fetch_options& options, bool keep_body) {
    regex_object regex = regex_create();
    Handles handles;
    Text page;
    const int stages = send_and_receive(url, options, handles);
    if (stages == kAllStages && keep_body) {
        ByteSet body;
        const bool read_failed = !read_body(*handles.request, body);
        // A body that broke off is still used as far as it came, and the failure stays
        // visible in the status instead of being replaced by the response's status line.
        if (read_failed) options.status_text = gbk("713 读取数据失败!");
        if (query_response_headers(*handles.request, options.response_headers)) {
            read_response_headers(options);
            if (read_failed) options.status_text = gbk("713 读取数据失败!");
            options.body_bytes = std::move(body);
            page = page_text_beside(regex, options.body_bytes);
        }
    } else if (stages == kAllStages) {
        // The same steps, with the body read while the page text is made of it. Reading
        // processes no events and the options are this call's own, so nothing can tell that
        // the body is read after the response header.
        if (query_response_headers(*handles.request, options.response_headers)) {
            read_response_headers(options);
            BodyReader body(*handles.request);
            page = page_text_from(regex, body);
            if (body.failed()) options.status_text = gbk("713 读取数据失败!");
        }
    }
    for (int i = 0; i < stages; ++i)
        process_events();  // none after an early exit
    handles.close();
    regex_destroy(regex);
    return page;
}

}  // namespace

Text http_fetch_page(const Text& url, fetch_options& options) {
    return fetch_page(url, options, true);
}

Text http_fetch_page(const Text& url) {
    // The options are this call's own, so nobody reads the body bytes they would hold.
    fetch_options options;
    return fetch_page(url, options, false);
}
