#include "web/http_download_bytes.h"

#include <cstdint>

#include "platform/internet_session.h"
#include "runtime/text_ops.h"
#include "web/cookie_texts.h"
#include "web/marker_cutters.h"
#include "web/url_parts.h"

namespace {

constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
constexpr int kReadPieceBytes = 1024;
constexpr int kHeaderBufferBytes = 5000;

const Text kLineEnd = Text::from_bytes("\r\n");

Text agent_of(const Text& request_headers) {
    if (find_text(request_headers, gbk("User-Agent:"), 1, true) == -1) return gbk(kDefaultAgent);
    Text agent = trim_text(text_between(request_headers + kLineEnd, gbk("User-Agent:"), kLineEnd));
    return agent.empty() ? header_value_after_colon(request_headers) : agent;
}

std::uint32_t request_flags(bool secure, const download_options& options) {
    std::uint32_t flags = kInternetFlagReload | kInternetFlagNeedFile;
    if (options.cookies) flags |= kInternetFlagNoCookies;
    if (options.no_redirect) flags |= kInternetFlagNoAutoRedirect;
    flags |= secure ? kInternetFlagSecure : kInternetFlagIgnoreRedirectToHttps;
    return flags;
}

// Completes the caller's header block in place with the default lines it lacks.
void complete_header_block(const Text& address, download_options& options) {
    Text& block = options.request_headers;
    auto append_unless_held = [&](const char* test, const Text& line) {
        if (find_text(block, gbk(test)) == -1) block += kLineEnd + line;
    };
    if (block.empty())
        block = gbk("Accept: */*");
    else
        append_unless_held("Accept:", gbk("Accept: */*"));
    append_unless_held("Referer:", gbk("Referer: ") + address);
    append_unless_held("Accept-Language:", gbk("Accept-Language: zh-cn"));
    append_unless_held("Content-Type:", gbk("Content-Type: application/x-www-form-urlencoded"));
    if (options.cookies && !options.cookies->empty()) {
        const bool whole_line = find_text(*options.cookies, gbk("Cookie:")) != -1;
        block += kLineEnd + (whole_line ? Text() : gbk("Cookie: ")) + *options.cookies;
    }
}

ByteSet read_body(InternetRequest& request) {
    ByteSet body;
    // A body that came in one piece is taken over as it is: a large picture is not copied
    // once more on its way.
    if (internet_take_whole_body(request, body)) return body;
    // Room for the whole body at once: grown piece by piece, a large body would be held
    // one and a half times over while it is copied to larger room.
    body.reserve(internet_body_bytes_left(request));
    ByteSet buffer(kReadPieceBytes, 0);
    std::uint32_t count = 0;
    while (internet_read_file(request, buffer, count), count > 0)
        body.insert(body.end(), buffer.begin(), buffer.begin() + count);
    return body;
}

// The raw response header when it fits the buffer with its terminator; else the blanks.
Text response_headers_of(InternetRequest& request) {
    std::string buffer(kHeaderBufferBytes, ' ');
    internet_query_info(request, kInternetQueryRawHeadersCrlf, buffer);
    return Text::from_bytes(buffer.c_str());
}

}  // namespace

ByteSet http_download_bytes(const Text& address, download_options& options) {
    const int method = options.method >= 0 && options.method <= 2 ? options.method : 0;
    const char* const verbs[] = {"GET", "POST", "HEAD"};
    const bool secure = to_lower(text_left(address, 8)) == gbk("https://");
    const Text agent = agent_of(options.request_headers);

    const Text proxy_name = secure ? options.proxy : gbk("http=") + options.proxy;
    InternetSessionHandle session =
        options.proxy.empty()
            ? internet_open(agent.bytes(), kInternetOpenTypeDirect, {})
            : internet_open(agent.bytes(), kInternetOpenTypeProxy, proxy_name.bytes());
    if (!session) return {};
    InternetConnectionHandle connection = internet_connect(*session, url_host_part(address).bytes(),
                                                           url_port(address), kInternetServiceHttp);
    if (!connection) return {};
    InternetRequestHandle request =
        internet_open_request(*connection, verbs[method], url_path_part(address).bytes(),
                              "HTTP/1.1", request_flags(secure, options));
    if (!request) return {};

    complete_header_block(address, options);
    ByteSet body;
    if (method != 0) {
        if (options.request_bytes.empty())
            options.request_bytes = byte_set_from(std::string_view(options.request_data.c_str()));
        body = options.request_bytes;
    }
    internet_send_request(*request, options.request_headers.bytes(), body);
    ByteSet received = read_body(*request);
    options.response_headers = replace_text(response_headers_of(*request), gbk("Set-Cookie"),
                                            gbk("Set-Cookie"), 1, -1, false);
    internet_close_handle(request);
    internet_close_handle(connection);
    internet_close_handle(session);

    options.new_cookies = gather_cookies(split_text(options.response_headers, kLineEnd));
    if (options.cookies)
        options.new_cookies = merge_cookie_texts(*options.cookies, options.new_cookies);
    return received;
}

ByteSet http_download_bytes(const Text& address) {
    download_options options;
    return http_download_bytes(address, options);
}
