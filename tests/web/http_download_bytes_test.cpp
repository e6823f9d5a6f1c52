/*
 * Drives http_download_bytes against loopback servers and a loopback proxy. The tests pin the
 * exact request it sends and the outputs it writes back into download_options. They cover header
 * defaults, the User-Agent rule, methods and bodies, cookie gathering and merging, the 5000-byte
 * header limit, redirects and proxying over HTTPS, and how failures and time-outs end. Tests that
 * change the default time-outs or the process-events hook restore the previous value before they
 * finish.
 */
#include "web/http_download_bytes.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/internet_session.h"
#include "runtime/process_events.h"
#include "runtime/text_ops.h"
#include "tests/support/loopback_proxy.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_certificates.h"

namespace {

// The agent sent whenever the caller's header block has no User-Agent line.
const std::string kAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The value expected in the Host header: the loopback address and the server's port.
std::string host_of(const LoopbackServer& server) {
    return "127.0.0.1:" + std::to_string(server.port());
}

// A server's stall lasts far longer than any time-out under test, and a call that must not
// hang is allowed far more than its time-out, so a loaded machine cannot fail these checks
// while a time-out that is not applied still does. A stalled server stops waiting as soon
// as the client goes away.
constexpr auto kStall = std::chrono::seconds(30);
constexpr auto kNoHang = std::chrono::seconds(10);

// The length 16 is given explicitly so the embedded zero bytes are kept. It also produces the
// "Content-Length: 16" checked below.
const ByteSet kPicture = byte_set_from(std::string_view("GIF89a\0\1\2picture", 16));

Reply picture_reply(std::string_view extra_headers = {}) {
    return http_reply("HTTP/1.1 200 OK", byte_set_view(kPicture), extra_headers);
}

// The upper-case scheme is accepted, and the address goes into Referer exactly as given. No
// process-events call happens during the download.
TEST(HttpDownloadBytes, SendsTheAgentAndTheFourDefaultLines) {
    LoopbackServer server(picture_reply());
    const std::string address =
        "HTTP://127.0.0.1:" + std::to_string(server.port()) + "/Big/A.jpg?x=1";
    download_options options;
    int events = 0;
    auto previous = set_process_events_hook([&] { ++events; });
    EXPECT_EQ(http_download_bytes(gbk(address), options), kPicture);
    set_process_events_hook(previous);
    EXPECT_EQ(events, 0);
    const std::string block = "Accept: */*\r\nReferer: " + address +
                              "\r\nAccept-Language: zh-cn\r\n"
                              "Content-Type: application/x-www-form-urlencoded";
    // Host and User-Agent are sent ahead of the header block. Only the block, with its four
    // default lines, is written back to request_headers, and without the final empty line.
    EXPECT_EQ(server.last_request().raw(),
              "GET /Big/A.jpg?x=1 HTTP/1.1\r\nHost: " + host_of(server) +
                  "\r\nUser-Agent: " + kAgent + "\r\n" + block + "\r\n\r\n");
    EXPECT_EQ(options.request_headers, gbk(block));
    // response_headers receives the status line, the headers and the empty line that ends them.
    EXPECT_EQ(options.response_headers, gbk("HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n"));
    // No scheme and no path.
    EXPECT_EQ(http_download_bytes(gbk(host_of(server))), kPicture);
    // An address with neither a scheme nor a path is fetched as "/".
    EXPECT_EQ(server.last_request().request_line(), "GET / HTTP/1.1");
}

TEST(HttpDownloadBytes, AgentAndHeaderBlockRules) {
    LoopbackServer server(picture_reply());
    const std::string address = server.url("/p.png");
    const std::string defaults_after_accept =
        "Referer: " + address +
        "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
    // From the cases: a User-Agent line in any letter case replaces the default and is sent first.
    // Other default lines are matched by exact case, so lower-case "accept:" and "referer:" lines
    // still get the default Accept and Referer added after them. Cookies go last as a Cookie line,
    // with "Cookie: " added unless the text already starts with it.
    struct Case {
        const char* name;
        const char* request_headers;
        std::optional<const char*> cookies;
        std::string sent;  // the header lines after Host
    } cases[] = {
        {"the block's agent is the session's",
         "User-Agent: Custom/1",
         {},
         "User-Agent: Custom/1\r\nAccept: */*\r\n" + defaults_after_accept},
        {"lower-case agent line",
         "user-agent: X",
         {},
         "user-agent: X\r\nAccept: */*\r\n" + defaults_after_accept},
        {"exact-case tests",
         "accept: a\r\nreferer: r",
         {},
         "User-Agent: " + kAgent + "\r\naccept: a\r\nreferer: r\r\nAccept: */*\r\n" +
             defaults_after_accept},
        {"cookies", "", "a=1; b=2",
         "User-Agent: " + kAgent + "\r\nAccept: */*\r\n" + defaults_after_accept +
             "\r\nCookie: a=1; b=2"},
        {"a whole cookie line", "", "Cookie: a=1",
         "User-Agent: " + kAgent + "\r\nAccept: */*\r\n" + defaults_after_accept +
             "\r\nCookie: a=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        download_options options;
        options.request_headers = gbk(c.request_headers);
        if (c.cookies) options.cookies = gbk(*c.cookies);
        EXPECT_EQ(http_download_bytes(gbk(address), options), kPicture);
        EXPECT_EQ(server.last_request().raw(),
                  "GET /p.png HTTP/1.1\r\nHost: " + host_of(server) + "\r\n" + c.sent + "\r\n\r\n");
    }
}

TEST(HttpDownloadBytes, MethodsAndBodies) {
    LoopbackServer server(picture_reply());
    // Method 1 is POST and 2 is HEAD; any other value, including 0, 5 and -1, sends a GET with no
    // body. A non-empty request_bytes is sent instead of request_data. For POST and HEAD,
    // request_bytes is written back holding the body that went out. HEAD still sends its body but
    // returns no data.
    struct Case {
        int method;
        const char* data;
        std::string bytes;
        std::string request_line;
        std::string body;
        bool returns_body;
    } cases[] = {
        {1, "k=v", "", "POST /u HTTP/1.1", "k=v", true},
        {1, "k=v", "raw\x01", "POST /u HTTP/1.1", "raw\x01", true},
        {2, "h=1", "", "HEAD /u HTTP/1.1", "h=1", false},
        {0, "ignored", "", "GET /u HTTP/1.1", "", true},
        {5, "ignored", "", "GET /u HTTP/1.1", "", true},
        {-1, "", "", "GET /u HTTP/1.1", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request_line + " " + c.data);
        download_options options;
        options.method = c.method;
        options.request_data = gbk(c.data);
        options.request_bytes = byte_set_from(c.bytes);
        EXPECT_EQ(http_download_bytes(gbk(server.url("/u")), options),
                  c.returns_body ? kPicture : ByteSet());
        EXPECT_EQ(server.last_request().request_line(), c.request_line);
        EXPECT_EQ(server.last_request().body, c.body);
        if (c.method == 1 || c.method == 2) {
            EXPECT_EQ(options.request_bytes, byte_set_from(c.body));
        }
    }
}

// A 404 answer's body is still returned. Lower-case "set-cookie:" is gathered along with
// "Set-Cookie:".
TEST(HttpDownloadBytes, ReturnsAnErrorStatusBodyAndGathersCookies) {
    LoopbackServer server(
        Reply("HTTP/1.1 404 Not Found\r\nset-cookie: theme=dark; path=/\r\nSet-Cookie: lang=zh\r\n"
              "Content-Length: 9\r\n\r\nnot found"));
    download_options options;
    EXPECT_EQ(http_download_bytes(gbk(server.url()), options), byte_set_from("not found"));
    EXPECT_EQ(options.new_cookies, gbk("theme=dark; lang=zh"));
    EXPECT_NE(find_text(options.response_headers, gbk("\r\nSet-Cookie: theme=dark")), -1);

    // With caller cookies, the new ones lead and replace same-named old ones ("lang=en" becomes
    // "lang=zh"). Both cookies and new_cookies receive the merged text.
    download_options merging;
    merging.cookies = gbk("a=1; lang=en");
    http_download_bytes(gbk(server.url()), merging);
    EXPECT_EQ(*merging.cookies, gbk("theme=dark; lang=zh; a=1"));
    EXPECT_EQ(merging.new_cookies, gbk("theme=dark; lang=zh; a=1"));
}

TEST(HttpDownloadBytes, HeadersOf5000BytesOrMoreAreNotRead) {
    // The header section (with its empty last line) takes exactly `size` bytes.
    auto reply_with_header_size = [](std::size_t size) {
        // The X-Pad value is padded to make the section exactly `size` bytes: `size` minus the
        // start's length minus 4 for the closing CRLFs.
        const std::string start =
            "HTTP/1.1 200 OK\r\nSet-Cookie: big=1\r\nContent-Length: 3\r\nX-Pad: ";
        const std::string end = "\r\n\r\n";
        return Reply(start + std::string(size - start.size() - end.size(), 'p') + end + "abc");
    };
    LoopbackServer fits(reply_with_header_size(4999));
    download_options small;
    EXPECT_EQ(http_download_bytes(gbk(fits.url()), small), byte_set_from("abc"));
    EXPECT_EQ(small.response_headers.size(), 4999u);
    EXPECT_EQ(small.new_cookies, gbk("big=1"));

    // From 5000 bytes up the headers are not read. The body still arrives, response_headers is
    // 5000 spaces and no cookies are gathered.
    LoopbackServer too_big(reply_with_header_size(5000));
    download_options big;
    EXPECT_EQ(http_download_bytes(gbk(too_big.url()), big), byte_set_from("abc"));
    EXPECT_EQ(big.response_headers, Text::from_bytes(std::string(5000, ' ')));
    EXPECT_EQ(big.new_cookies, Text());
}

TEST(HttpDownloadBytes, RedirectRulesOfTheFlags) {
    const TestCertificateAuthority& authority = TestCertificateAuthority::shared();
    ScopedTrustedBundle bundle(authority.bundle_path());
    LoopbackServer plain(picture_reply());
    // The secure server redirects /down to the plain server. The up server redirects /cookie to
    // its own /plain while setting s=1, and sends every other path to secure /up.
    LoopbackServer secure(
        [&](const RecordedRequest& request) {
            if (request.request_line().starts_with("GET /down"))
                return http_reply("HTTP/1.1 302 Found", "moved",
                                  "Location: " + plain.url() + "\r\n");
            return picture_reply();
        },
        authority.make_server_context({"127.0.0.1"}));
    LoopbackServer up([&](const RecordedRequest& request) {
        if (request.request_line().starts_with("GET /cookie"))
            return http_reply("HTTP/1.1 302 Found", "", "Set-Cookie: s=1\r\nLocation: /plain\r\n");
        return http_reply("HTTP/1.1 302 Found", "moved", "Location: " + secure.url("/up") + "\r\n");
    });

    EXPECT_EQ(http_download_bytes(gbk(up.url())), kPicture);  // http to https is followed
    EXPECT_EQ(secure.last_request().request_line(), "GET /up HTTP/1.1");
    download_options stay;
    stay.no_redirect = true;
    // no_redirect returns the 302 answer's own body instead of following it.
    EXPECT_EQ(http_download_bytes(gbk(up.url()), stay), byte_set_from("moved"));
    // https to http is not: the redirect's own body comes back.
    EXPECT_EQ(http_download_bytes(gbk(secure.url("/down"))), byte_set_from("moved"));
    // The plain server got no request, so the https-to-http redirect was not followed.
    EXPECT_EQ(plain.requests().size(), 0u);

    // The session keeps a redirect's cookies unless the caller supplies cookies.
    http_download_bytes(gbk(up.url("/cookie")));
    EXPECT_EQ(up.last_request().header("Cookie"), "s=1");
    // An engaged but empty cookies text counts as supplied. The redirect is still followed to
    // /plain, but the s=1 set on the way is not sent.
    download_options supplied;
    supplied.cookies = Text();
    http_download_bytes(gbk(up.url("/cookie")), supplied);
    EXPECT_EQ(up.last_request().request_line(), "GET /plain HTTP/1.1");
    EXPECT_EQ(up.last_request().header("Cookie"), "");
}

// Plain HTTP goes to the proxy with the full URL in the request line. HTTPS opens a CONNECT tunnel
// to host:port, so the proxy's last request is the CONNECT.
TEST(HttpDownloadBytes, GoesThroughAProxy) {
    const TestCertificateAuthority& authority = TestCertificateAuthority::shared();
    ScopedTrustedBundle bundle(authority.bundle_path());
    LoopbackServer plain(picture_reply());
    LoopbackServer secure(picture_reply(), authority.make_server_context({"127.0.0.1"}));
    LoopbackProxy proxy;
    download_options options;
    options.proxy = gbk(proxy.address());
    EXPECT_EQ(http_download_bytes(gbk(plain.url("/a.gif")), options), kPicture);
    EXPECT_EQ(proxy.requests().back().request_line(), "GET " + plain.url("/a.gif") + " HTTP/1.1");
    download_options secure_options;
    secure_options.proxy = gbk(proxy.address());
    EXPECT_EQ(http_download_bytes(gbk(secure.url("/b.gif")), secure_options), kPicture);
    EXPECT_EQ(proxy.requests().back().request_line(), "CONNECT " + host_of(secure) + " HTTP/1.1");
}

TEST(HttpDownloadBytes, FailuresGiveWhatWasRead) {
    // No ScopedTrustedBundle is active and this authority is not the shared one, so its server
    // certificate fails verification.
    TestCertificateAuthority stranger;
    LoopbackServer ok(picture_reply());
    LoopbackServer untrusted(picture_reply(), stranger.make_server_context({"127.0.0.1"}));
    LoopbackServer cut(Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nGIF"));
    LoopbackServer closes(Reply(""));
    LoopbackServer stalls(Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nGIF").pause(kStall));
    // Sets all four time-outs to 1000, restored once the cases end. The stalled server's 30-second
    // pause is therefore cut by the client, well within kNoHang.
    const HttpTimeouts previous = internet_set_default_timeouts({1000, 1000, 1000, 1000});
    // How far a failed download got decides which outputs it writes: none before a request
    // exists; the completed header block and 5000 blanks for headers that never came; the
    // response header once an answer began.
    enum class Outputs { none, blanks, headers };
    struct Case {
        const char* name;
        std::string address;
        std::string proxy;
        std::string result;
        Outputs outputs;
    } cases[] = {
        {"query right after the host", "http://127.0.0.1?x=1", "", "", Outputs::none},
        // The host is the user name and the port is read from the password: 0.
        {"user information", "http://user:pw@127.0.0.1/a", "", "", Outputs::none},
        {"line break in the path", ok.url("/a\r\nX: 1"), "", "", Outputs::none},
        {"unreadable proxy", ok.url(), "p:x", "", Outputs::none},
        {"untrusted certificate", untrusted.url(), "", "", Outputs::blanks},
        {"closed without a reply", closes.url(), "", "", Outputs::blanks},
        {"body cut short", cut.url(), "", "GIF", Outputs::headers},
        {"stall in the body", stalls.url(), "", "GIF", Outputs::headers},
    };
    // request_headers and the outputs are preset, so each case shows which outputs the failure
    // overwrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        download_options options;
        options.proxy = gbk(c.proxy);
        options.request_headers = gbk("X-Mine: 1");
        options.response_headers = gbk("untouched");
        options.new_cookies = gbk("untouched");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(http_download_bytes(gbk(c.address), options), byte_set_from(c.result));
        EXPECT_LT(std::chrono::steady_clock::now() - start, kNoHang);
        switch (c.outputs) {
            case Outputs::none:
                EXPECT_EQ(options.request_headers, gbk("X-Mine: 1"));
                EXPECT_EQ(options.response_headers, gbk("untouched"));
                EXPECT_EQ(options.new_cookies, gbk("untouched"));
                break;
            case Outputs::blanks:
                EXPECT_EQ(text_left(options.request_headers, 22), gbk("X-Mine: 1\r\nAccept: */*"));
                // Headers that never arrived leave 5000 spaces, the same as headers that were too
                // long.
                EXPECT_EQ(options.response_headers, spaces(5000));
                EXPECT_EQ(options.new_cookies, Text());
                break;
            case Outputs::headers:
                EXPECT_EQ(options.response_headers,
                          gbk("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"));
                break;
        }
    }
    internet_set_default_timeouts(previous);
    // The ok server was reached only by the malformed-path and bad-proxy cases, so zero requests
    // shows both failed before connecting.
    EXPECT_EQ(ok.requests().size(), 0u);
}

// With the default time-out set to 1 s, a picture that trickles in (a byte every 0.9 s, for
// 30 s) is cut after one time-out, and the part that came is the result; one that comes
// slowly but steadily (16 KiB every 0.3 s, for 2.7 s) arrives whole.
TEST(HttpDownloadBytes, ATricklingPictureEndsAndASteadyOneArrivesWhole) {
    using std::chrono::milliseconds;
    const HttpTimeouts previous = internet_set_default_timeouts({1000, 1000, 1000, 1000});
    // "GIF89a" plus 24 bytes makes 30, matching Content-Length 30. At one byte per 0.9 s the whole
    // picture would take about 27 s.
    const std::string picture = "GIF89a" + std::string(24, 'p');
    LoopbackServer drips(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\n").drip(picture, 1, milliseconds(900)));
    const auto start = std::chrono::steady_clock::now();
    const ByteSet received = http_download_bytes(gbk(drips.url()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoHang);
    EXPECT_FALSE(received.empty());
    EXPECT_LT(received.size(), picture.size());
    // Whatever arrived must be an exact prefix of the picture, neither empty nor complete.
    EXPECT_EQ(byte_set_view(received), std::string_view(picture).substr(0, received.size()));

    // The picture is 10 × 16384 = 163840 bytes, sent in ten chunks. Each 300 ms gap stays under
    // the 1-second time-out, so the download finishes whole.
    const std::string large = "GIF89a" + std::string(10 * 16384 - 6, 'p');
    LoopbackServer steady(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(large.size()) + "\r\n\r\n")
            .drip(large, 16384, milliseconds(300)));
    EXPECT_EQ(byte_set_view(http_download_bytes(gbk(steady.url()))), large);
    internet_set_default_timeouts(previous);
}

}  // namespace
