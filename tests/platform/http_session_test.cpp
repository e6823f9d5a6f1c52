/*
 * Exercises the HTTP session calls end to end against loopback servers and proxies, checking the
 * exact bytes that reach the wire and where an exchange stops. The run helper makes the calls in
 * the order a page fetch does: crack the URL, open a session, connect, open the request, configure
 * it, send, receive, drain the body, then query the raw headers. Texts cross the API as UTF-16LE
 * byte sets, made and read back through the UTF-8 code page by wide and narrow. Outcome keeps each
 * step's result, so a test can tell a failed send from a failed receive or read.
 */
#include "platform/http_session.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/code_page.h"
#include "platform/http_transfer.h"
#include "tests/support/loopback_proxy.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_certificates.h"

namespace {

// Turns UTF-8 test text into the UTF-16LE units the session calls take, so "中" becomes the two
// bytes 2D 4E.
ByteSet wide(std::string_view utf8) {
    return byte_set_from(*multibyte_to_wide(utf8, kCodePageUtf8));
}

// Reverses wide, turning UTF-16LE units from the session back into UTF-8 for comparison with test
// strings.
std::string narrow(const ByteSet& units) {
    return *wide_to_multibyte(byte_set_view(units), kCodePageUtf8);
}

// One request through the session calls, as a page fetch makes it.
struct Outcome {
    // These three flags are recorded separately, so a case can say whether the exchange failed
    // before anything went out, before a status line came back, or while the body was being read.
    bool sent = false;
    bool received = false;
    bool read_failed = false;
    std::size_t left_before_reading = 0;  // what the session said was left to read
    // Taken after the read loop. Every body that was fully drained should leave 0 here.
    std::size_t left_after_reading = 0;
    std::string headers;
    std::string body;
};

// One request as run sends it. An empty proxy means a direct session, disable 0 sets no option,
// and the default time-out of 5000 ms applies to all four limits.
struct Call {
    explicit Call(std::string url, std::string verb = "GET")
        : url(std::move(url)), verb(std::move(verb)) {}
    std::string url;
    std::string verb;
    std::string headers;
    std::string body;
    std::string proxy;
    std::uint32_t disable = 0;
    long long timeout_ms = 5000;
    // Each credential is a user and password pair, sent as Basic credentials to the origin or to
    // the proxy.
    std::optional<std::pair<std::string, std::string>> server_user, proxy_user;
};

// Runs one exchange and returns how far it got. The checks inside use EXPECT, not ASSERT, so the
// exchange carries on and the send, receive and read results still reach the Outcome.
Outcome run(const Call& call) {
    Outcome outcome;
    std::optional<HttpUrlComponents> parts = http_crack_url(wide(call.url));
    EXPECT_TRUE(parts);
    auto session = http_open(
        call.proxy.empty() ? kHttpAccessTypeNoProxy : kHttpAccessTypeNamedProxy, wide(call.proxy));
    EXPECT_TRUE(session);
    auto connection = http_connect(*session, parts->host, parts->port);
    EXPECT_TRUE(connection);
    // The request target is the path followed by the query and fragment.
    // SendsExactlyTheGivenRequest shows that the fragment never reaches the wire and that spaces
    // and non-ASCII characters are percent-encoded.
    ByteSet path = parts->url_path;
    path.insert(path.end(), parts->extra_info.begin(), parts->extra_info.end());
    auto request = http_open_request(*connection, wide(call.verb), path,
                                     parts->scheme == kHttpSchemeHttps ? kHttpFlagSecure : 0);
    EXPECT_TRUE(request);
    const long long t = call.timeout_ms;
    // The same value serves all four limits. run_with_short_time_outs lowers it to 500 ms, so a
    // stalled server fails a step quickly.
    EXPECT_TRUE(http_set_timeouts(*request, t, t, t, t));
    if (call.server_user) {
        EXPECT_TRUE(http_set_credentials(*request, kHttpAuthTargetServer, kHttpAuthSchemeBasic,
                                         wide(call.server_user->first),
                                         wide(call.server_user->second)));
    }
    if (call.proxy_user) {
        EXPECT_TRUE(http_set_credentials(*request, kHttpAuthTargetProxy, kHttpAuthSchemeBasic,
                                         wide(call.proxy_user->first),
                                         wide(call.proxy_user->second)));
    }
    if (call.disable) {
        EXPECT_TRUE(http_set_option(*request, kHttpOptionDisableFeature, call.disable));
    }
    if (!call.headers.empty()) {
        // Add together with replace. SendsExactlyTheGivenRequest shows that empty lines and a line
        // with an empty value are dropped, while repeated names all go out in their given order.
        EXPECT_TRUE(http_add_request_headers(*request, wide(call.headers), -1,
                                             kHttpAddRequestFlagAdd | kHttpAddRequestFlagReplace));
    }
    // Send and receive each keep their own result, and receive still runs after a failed send. The
    // tests depend on this to report a failure at the first step that broke.
    outcome.sent = http_send_request(*request, byte_set_from(call.body));
    outcome.received = http_receive_response(*request);
    // Read right after the response head, before any body is drained. "a body that broke off"
    // shows this counts the bytes that actually arrived, not the announced length.
    outcome.left_before_reading = http_body_bytes_left(*request);
    std::uint32_t available = 0;
    // Drains the body by asking what is available and reading exactly that much. The loop stops
    // when the query fails or reports 0. A failed read keeps everything appended so far, which is
    // how cut-off bodies keep their prefix.
    while (http_query_data_available(*request, available) && available > 0) {
        ByteSet buffer(available);
        std::uint32_t count = 0;
        if (!http_read_data(*request, buffer, count)) {
            outcome.read_failed = true;
            break;
        }
        // count may be less than the buffer size, so only count bytes are appended.
        outcome.body.append(reinterpret_cast<const char*>(buffer.data()), count);
    }
    outcome.left_after_reading = http_body_bytes_left(*request);
    ByteSet none;
    std::uint32_t size = 0;
    // The headers are fetched in two steps. A first query with an empty buffer fails and reports
    // the size needed, then a second query fills a buffer of that size. The buffer is shrunk to
    // the size the second call reports. Before anything is sent, the size stays 0 and headers stay
    // empty.
    if (!http_query_headers(*request, kHttpQueryRawHeadersCrlf, none, size) && size > 0) {
        ByteSet buffer(size);
        if (http_query_headers(*request, kHttpQueryRawHeadersCrlf, buffer, size)) {
            buffer.resize(size);
            outcome.headers = narrow(buffer);
        }
    }
    return outcome;
}

// A server's stall lasts far longer than any time-out under test, and a call that must not
// hang is allowed far more than its time-out, so a loaded machine cannot fail these checks
// while a time-out that is not applied still does. A stalled server stops waiting as soon
// as the client goes away.
constexpr auto kStall = std::chrono::seconds(30);
// Wall-clock ceiling for any call that has a short time-out.
constexpr auto kNoHang = std::chrono::seconds(10);

// A call to a server of that reply with every time-out at 500 ms; it must not hang.
Outcome run_with_short_time_outs(const Reply& reply) {
    // The server exists only for this call, and its destructor ends any stall once the client has
    // gone.
    LoopbackServer server(reply);
    Call call(server.url());
    call.timeout_ms = 500;
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome = run(call);
    // Timed with the steady clock, so only a time-out that is ignored, not a slow machine, can
    // push a call past kNoHang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoHang);
    return outcome;
}

std::string host_of(const LoopbackServer& server) {
    return "127.0.0.1:" + std::to_string(server.port());
}

// The port defaults to 80 or 443 by scheme, host letter case is kept, user info is left out of the
// host, and the query and fragment go together into extra_info.
TEST(HttpSession, CracksAddressesIntoTheirParts) {
    struct Case {
        const char* url;
        int scheme, port;
        const char *host, *path, *extra;
    } cases[] = {
        {"http://example.org", kHttpSchemeHttp, 80, "example.org", "", ""},
        {"HTTPS://Example.org/A/b?x=1#f", kHttpSchemeHttps, 443, "Example.org", "/A/b", "?x=1#f"},
        {"http://h:8080?q=1", kHttpSchemeHttp, 8080, "h", "", "?q=1"},
        {"http://user:pw@h/p", kHttpSchemeHttp, 80, "h", "/p", ""},
        {"http://[::1]:81/x", kHttpSchemeHttp, 81, "[::1]", "/x", ""},
        {"http://中文.example/图", kHttpSchemeHttp, 80, "中文.example", "/图", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpUrlComponents> parts = http_crack_url(wide(c.url));
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(narrow(parts->host), c.host);
        EXPECT_EQ(narrow(parts->url_path), c.path);
        EXPECT_EQ(narrow(parts->extra_info), c.extra);
    }
    // Refused: a missing or unsupported scheme, an empty host, and a port that is 0, above 65535,
    // not all digits or empty.
    for (const char* bad : {"", "example.org/x", "ftp://h/", "http://", "http:///x", "http://h:0/",
                            "http://h:65536/", "http://h:8o/", "http://h:/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(http_crack_url(wide(bad)));
    }
    // Only the characters given are cracked.
    EXPECT_EQ(narrow(http_crack_url(wide("http://ab/cd"), 11)->url_path), "/c");
}

// Every part that would be written into a request line or header is checked when it is set, and a
// bad part makes the call fail instead of the send. The proxy lists refused here are ones
// parse_proxy_list also refuses, and access type 2 is not accepted.
TEST(HttpSession, RefusesWhatCannotGoOnTheWire) {
    EXPECT_TRUE(http_check_platform());
    EXPECT_FALSE(http_open(kHttpAccessTypeNamedProxy, wide("")));
    EXPECT_FALSE(http_open(kHttpAccessTypeNamedProxy, wide("http=")));
    EXPECT_FALSE(http_open(kHttpAccessTypeNamedProxy, wide("h:99999")));
    EXPECT_FALSE(http_open(kHttpAccessTypeNamedProxy, wide("https://h:1")));
    EXPECT_FALSE(http_open(2, wide("")));
    auto session = http_open(kHttpAccessTypeNoProxy, {});
    ASSERT_TRUE(session);
    // A host containing a space, CR LF or a query would break the request line or inject a header,
    // so it is refused.
    EXPECT_FALSE(http_connect(*session, wide("a b"), 80));
    EXPECT_FALSE(http_connect(*session, wide("h\r\nX: y"), 80));
    EXPECT_FALSE(http_connect(*session, wide("h?x=1"), 80));
    auto connection = http_connect(*session, wide("h"), 80);
    ASSERT_TRUE(connection);
    EXPECT_FALSE(http_open_request(*connection, wide("G T"), wide("/"), 0));
    EXPECT_FALSE(http_open_request(*connection, wide("GET"), wide("/a\r\nX: y"), 0));
    // A path must start with "/", for example "a" is refused.
    EXPECT_FALSE(http_open_request(*connection, wide("GET"), wide("a"), 0));
    auto request = http_open_request(*connection, wide("GET"), wide("/"), 0);
    ASSERT_TRUE(request);
    // Time-outs are accepted from -1 up to 2147483647. Both -2 and 2147483648 are refused.
    EXPECT_TRUE(http_set_timeouts(*request, -1, 0, 1, 2147483647));
    EXPECT_FALSE(http_set_timeouts(*request, -2, 1, 1, 1));
    EXPECT_FALSE(http_set_timeouts(*request, 1, 1, 1, 2147483648LL));
    // A Basic credential joins the user and password with a colon, so a user name that contains
    // one ("a:b") is refused.
    EXPECT_FALSE(http_set_credentials(*request, kHttpAuthTargetServer, kHttpAuthSchemeBasic,
                                      wide("a:b"), wide("p")));
    EXPECT_FALSE(http_set_credentials(*request, kHttpAuthTargetProxy, kHttpAuthSchemeBasic,
                                      wide("a"), wide("p\r\n")));
    EXPECT_FALSE(http_set_credentials(*request, kHttpAuthTargetServer, 2, wide("a"), wide("p")));
    // 4 is not among the feature bits accepted here, and option 1 is unknown.
    EXPECT_FALSE(http_set_option(*request, kHttpOptionDisableFeature, 4));
    EXPECT_FALSE(http_set_option(*request, 1, 1));
    for (const char* block : {"no colon", ": empty name", "Bad Name: x", "X: a\rb", "X: a\nb"}) {
        SCOPED_TRACE(block);
        EXPECT_FALSE(http_add_request_headers(*request, wide(block), -1, 0));
    }
    ByteSet none;
    std::uint32_t size = 0;
    EXPECT_FALSE(http_query_headers(*request, kHttpQueryRawHeadersCrlf, none, size));
    EXPECT_EQ(size, 0u);  // nothing sent, nothing to size
}

// The server must see the target percent-encoded with the fragment dropped, so "中" becomes
// %E4%B8%AD. Host comes first, then the given headers with the blank line and the empty X-Empty
// line left out.
TEST(HttpSession, SendsExactlyTheGivenRequest) {
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "hello"));
    Call call(server.url("/a/ b/中?page=2#frag"));
    call.headers = "X-First: 1\r\n\r\nuser-agent: ua\r\nX-Empty:\r\nX-First: 2\r\n";
    Outcome outcome = run(call);
    EXPECT_TRUE(outcome.sent && outcome.received && !outcome.read_failed);
    EXPECT_EQ(outcome.body, "hello");
    EXPECT_EQ(server.last_request().raw(),
              "GET /a/%20b/%E4%B8%AD?page=2 HTTP/1.1\r\nHost: " + host_of(server) +
                  "\r\nX-First: 1\r\nuser-agent: ua\r\nX-First: 2\r\n\r\n");
}

// Any verb with a body gets its Content-Length ("a=1&b=2" is 7 bytes), and an empty body gets no
// Content-Length line. For HEAD the reply body is never read.
TEST(HttpSession, SendsBodiesWithTheirLengthForEveryVerb) {
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "0123456789"));
    for (const char* verb : {"GET", "POST", "PUT", "HEAD"}) {
        SCOPED_TRACE(verb);
        Call call(server.url("/v"), verb);
        call.body = "a=1&b=2";
        Outcome outcome = run(call);
        EXPECT_TRUE(outcome.received);
        // HEAD gets the same 10-byte reply, but its body must come back empty.
        EXPECT_EQ(outcome.body, std::string(verb) == "HEAD" ? "" : "0123456789");
        EXPECT_EQ(server.last_request().raw(), std::string(verb) +
                                                   " /v HTTP/1.1\r\nHost: " + host_of(server) +
                                                   "\r\nContent-Length: 7\r\n\r\na=1&b=2");
        call.body.clear();
        run(call);
        EXPECT_EQ(server.last_request().raw(),
                  std::string(verb) + " /v HTTP/1.1\r\nHost: " + host_of(server) + "\r\n\r\n");
    }
}

// The interim 100 Continue is skipped, bare LF line ends come back as CR LF, header name letter
// case is kept, and the trailer after a chunked body stays out of the header text.
TEST(HttpSession, GivesTheFinalHeaderSectionWithCrLfLines) {
    LoopbackServer server(
        Reply("HTTP/1.1 100 Continue\r\n\r\n"
              "HTTP/1.1 404 Not Found\nset-COOKIE: a=1; path=/\nContent-Length: 3\n\nabc"));
    Outcome outcome = run(Call(server.url()));
    EXPECT_TRUE(outcome.received);
    EXPECT_EQ(outcome.headers,
              "HTTP/1.1 404 Not Found\r\nset-COOKIE: a=1; path=/\r\nContent-Length: 3\r\n\r\n");
    EXPECT_EQ(outcome.body, "abc");

    LoopbackServer chunked(
        Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
              "3\r\nabc\r\n2\r\nde\r\n0\r\nX-Trailer: t\r\n\r\n"));
    outcome = run(Call(chunked.url()));
    EXPECT_EQ(outcome.headers, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    EXPECT_EQ(outcome.body, "abcde");
}

// Close, garbage and stalls before the head mean the request was sent but nothing was received. A
// body that is cut short or stalls means received with a failed read, keeping what arrived. An
// HTTP/1.0 body without a length is read until close.
TEST(HttpSession, ReportsWhereAnExchangeBrokeOff) {
    struct Case {
        const char* name;
        Reply reply;
        bool sent, received, read_failed;
        const char* body;
    } cases[] = {
        {"close without reply", Reply(""), true, false, false, ""},
        {"garbage status line", Reply("garbage\r\n\r\n"), true, false, false, ""},
        {"stall before reply", Reply().pause(kStall), true, false, false, ""},
        {"stall in the header", Reply("HTTP/1.1 200 OK\r\n").pause(kStall), true, false, false, ""},
        {"sized body cut short", Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), true,
         true, true, "abc"},
        {"chunked body cut short",
         Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n5\r\nde"), true,
         true, true, "abcde"},
        {"stall in the body",
         Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab").pause(kStall), true, true, true,
         "ab"},
        {"body until close", Reply("HTTP/1.0 200 OK\r\n\r\nto the end"), true, true, false,
         "to the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = run_with_short_time_outs(c.reply);
        EXPECT_EQ(outcome.sent, c.sent);
        EXPECT_EQ(outcome.received, c.received);
        EXPECT_EQ(outcome.read_failed, c.read_failed);
        EXPECT_EQ(outcome.body, c.body);
    }
}

// A server that keeps every pause under the limit but sends less than the minimum within it
// cannot hold an exchange: it fails where it stands after one limit, as a stall there would.
// Each server would go on for 20 s or more; the limit is 500 ms.
TEST(HttpSession, AnExchangeEndsWhenLessThanTheMinimumArrivesWithinItsLimit) {
    using std::chrono::milliseconds;
    // Announces 100 bytes, so any drip that stops short leaves the body incomplete.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
    const std::string body(100, 'a');
    struct Case {
        const char* name;
        Reply reply;
        bool received, read_failed;
    } cases[] = {
        {"slow drip in the body", Reply(head).drip(body, 1, milliseconds(200)), true, true},
        {"a byte just under the limit", Reply(head).drip(body, 1, milliseconds(450)), true, true},
        {"slow drip in the header",
         Reply().drip("HTTP/1.1 200 OK\r\n" + std::string(100, 'X') + ": 1\r\n\r\n", 1,
                      milliseconds(200)),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each drip pause stays under the 500 ms limit, so only the minimum amount per limit can
        // end these exchanges.
        Outcome outcome = run_with_short_time_outs(c.reply);
        EXPECT_TRUE(outcome.sent);
        EXPECT_EQ(outcome.received, c.received);
        EXPECT_EQ(outcome.read_failed, c.read_failed);
        // What arrived is kept, as of any body cut short.
        if (c.read_failed) {
            EXPECT_FALSE(outcome.body.empty());
            EXPECT_LT(outcome.body.size(), body.size());
            EXPECT_EQ(outcome.body, std::string(outcome.body.size(), 'a'));
        }
    }

    // What arrives is counted across the redirects: six redirects and the answer, each after
    // 300 ms and far less than the minimum, would take 2.1 s.
    LoopbackServer slow_redirects([](const RecordedRequest& request) {
        // "GET " is 4 characters, so this takes the two characters after it. The first target "/"
        // gives "/ ", with the space that starts " HTTP/1.1", and later ones give "/1" to "/6".
        const std::string target = request.request_line().substr(4, 2);
        Reply reply = Reply().pause(milliseconds(300));
        if (target == "/6") return reply.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        // The chain goes "/ " to 1, "/1" to 2, and so on up to "/6", which answers. That is 7
        // requests at 300 ms each, 2.1 s in all.
        const char next = target == "/ " ? '1' : static_cast<char>(target[1] + 1);
        return reply.send(std::string("HTTP/1.1 302 Found\r\nLocation: /") + next +
                          "\r\nContent-Length: 0\r\n\r\n");
    });
    Call redirected(slow_redirects.url());
    redirected.timeout_ms = 500;
    Outcome outcome = run(redirected);
    EXPECT_FALSE(outcome.received);
    // Fewer than the 7 requests shows the chain was cut partway, not answered late.
    EXPECT_LT(slow_redirects.requests().size(), 7u);
    // With a limit longer than the whole chain it comes to its end.
    redirected.timeout_ms = 5000;
    // At 5000 ms the chain's 2.1 s fits within the limit, so the final "ok" arrives.
    EXPECT_EQ(run(redirected).body, "ok");
}

// A transfer that moves at least the minimum within every limit goes on for as long as it
// takes: here 16 KiB every 300 ms for 2.7 s at a 1 s limit.
TEST(HttpSession, ASlowButSteadyExchangeIsNeverCut) {
    const std::string body(10 * 16384, 'b');
    LoopbackServer steady(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n")
            .drip(body, 16384, std::chrono::milliseconds(300)));
    Call call(steady.url());
    // At 16 KiB every 300 ms, each 1 s limit sees at least three chunks, about 48 KiB.
    call.timeout_ms = 1000;
    Outcome outcome = run(call);
    EXPECT_FALSE(outcome.read_failed);
    EXPECT_EQ(outcome.body, body);
}

// The wait hook runs while an exchange waits, and abandoning ends the exchange at once, as a
// stall at that point would.
TEST(HttpSession, TheWaitHookRunsWhileWaitingAndCanAbandon) {
    LoopbackServer stalls_in_body(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab").pause(kStall));
    LoopbackServer stalls(Reply().pause(kStall));
    int calls = 0;
    bool abandon = false;
    // The hook returns whether to abandon and captures calls and abandon by reference. The
    // previous hook is restored before those locals end.
    const HttpWaitHook previous = set_http_wait_hook([&] {
        ++calls;
        return abandon;
    });
    Call call(stalls_in_body.url());
    call.timeout_ms = 300;
    Outcome waited = run(call);
    EXPECT_TRUE(waited.read_failed);
    EXPECT_GE(calls, 5);  // every few tens of milliseconds over 300 ms

    abandon = true;
    // With abandon set, the first wait already ends the exchange. This is checked against a server
    // that stalls before the reply and one that stalls mid-body, each with a 20 s limit.
    for (const LoopbackServer* server : {&stalls_in_body, &stalls}) {
        Call long_limit(server->url());
        long_limit.timeout_ms = 20000;
        const auto start = std::chrono::steady_clock::now();
        Outcome abandoned = run(long_limit);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(abandoned.sent);  // abandoned at once: nothing goes out
    }
    set_http_wait_hook(previous);
}

TEST(HttpSession, FailsToSendWithoutAConnection) {
    int port = 0;
    {
        LoopbackServer closed(Reply(""));
        port = closed.port();
    }
    Outcome refused = run(Call("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_FALSE(refused.sent);
    EXPECT_FALSE(refused.received);

    // A TLS handshake that never gets an answer runs into the connect limit.
    LoopbackServer silent(Reply().before_request().pause(kStall));
    // The server pauses before reading anything, so the TLS handshake gets no answer and the 300
    // ms connect limit ends it before sending.
    Call call("https://127.0.0.1:" + std::to_string(silent.port()) + "/");
    call.timeout_ms = 300;
    Outcome stalled = run(call);
    EXPECT_FALSE(stalled.sent);
}

TEST(HttpSession, VerifiesCertificatesAndTrustsTheNamedBundle) {
    const TestCertificateAuthority& trusted = TestCertificateAuthority::shared();
    LoopbackServer good(http_reply("HTTP/1.1 200 OK", "secure"),
                        trusted.make_server_context({"127.0.0.1", "localhost"}));
    // The trusted certificates are loaded once, and again when SSL_CERT_FILE names another
    // bundle: the tests' authority is trusted only once it does.
    EXPECT_FALSE(run(Call(good.url("/s"))).sent);
    ScopedTrustedBundle bundle(trusted.bundle_path());
    Outcome outcome = run(Call(good.url("/s")));
    EXPECT_TRUE(outcome.received);
    EXPECT_EQ(outcome.body, "secure");
    EXPECT_EQ(good.last_request().request_line(), "GET /s HTTP/1.1");

    TestCertificateAuthority stranger;
    LoopbackServer unknown(http_reply("HTTP/1.1 200 OK", "x"),
                           stranger.make_server_context({"127.0.0.1"}));
    // A certificate from an authority outside the bundle fails before any request reaches the
    // server.
    EXPECT_FALSE(run(Call(unknown.url())).sent);
    EXPECT_EQ(unknown.requests().size(), 0u);

    LoopbackServer wrong_name(http_reply("HTTP/1.1 200 OK", "x"),
                              trusted.make_server_context({"elsewhere.test"}));
    EXPECT_FALSE(run(Call(wrong_name.url())).sent);
}

TEST(HttpSession, GoesThroughAProxyWithBasicCredentials) {
    ScopedTrustedBundle bundle(TestCertificateAuthority::shared().bundle_path());
    LoopbackServer origin(http_reply("HTTP/1.1 200 OK", "via proxy"));
    LoopbackServer secure_origin(
        http_reply("HTTP/1.1 200 OK", "via tunnel"),
        TestCertificateAuthority::shared().make_server_context({"127.0.0.1"}));
    LoopbackProxy proxy(LoopbackProxy::Credentials{"pu", "pp"});
    const std::string expected_credentials = basic_credentials("pu", "pp");

    Call plain(origin.url("/p?q=1"));
    // The "http=" prefix limits the proxy to http URLs. The proxy gets the absolute URL in the
    // request line, with Proxy-Authorization placed before the given headers.
    plain.proxy = "http=" + proxy.address();
    plain.proxy_user = {"pu", "pp"};
    plain.headers = "X-Test: 1";
    Outcome outcome = run(plain);
    EXPECT_EQ(outcome.body, "via proxy");
    EXPECT_EQ(proxy.requests().back().raw(),
              "GET " + origin.url("/p?q=1") + " HTTP/1.1\r\nHost: " + host_of(origin) +
                  "\r\nProxy-Authorization: " + expected_credentials + "\r\nX-Test: 1\r\n\r\n");
    EXPECT_EQ(origin.last_request().request_line(), "GET /p?q=1 HTTP/1.1");

    Call tunnel(secure_origin.url("/t"));
    // A bare address serves https too. The proxy sees only the CONNECT, and the origin gets a GET
    // inside the tunnel without proxy credentials.
    tunnel.proxy = proxy.address();
    tunnel.proxy_user = {"pu", "pp"};
    outcome = run(tunnel);
    EXPECT_EQ(outcome.body, "via tunnel");
    EXPECT_EQ(proxy.requests().back().raw(),
              "CONNECT " + host_of(secure_origin) + " HTTP/1.1\r\nHost: " + host_of(secure_origin) +
                  "\r\nProxy-Authorization: " + expected_credentials +
                  "\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    EXPECT_EQ(secure_origin.last_request().raw(),
              "GET /t HTTP/1.1\r\nHost: " + host_of(secure_origin) + "\r\n\r\n");

    // Without credentials the proxy's refusal is the answer, its body included, for a
    // tunnel too.
    tunnel.proxy_user.reset();
    outcome = run(tunnel);
    EXPECT_TRUE(outcome.received);
    EXPECT_FALSE(outcome.read_failed);
    EXPECT_EQ(outcome.headers.substr(0, outcome.headers.find("\r\n")),
              "HTTP/1.1 407 Proxy Authentication Required");
    // The 407 and its body come from the proxy itself, since no tunnel was opened.
    EXPECT_EQ(outcome.body, kProxyRefusalBody);
    EXPECT_EQ(proxy.requests().back().raw(), "CONNECT " + host_of(secure_origin) +
                                                 " HTTP/1.1\r\nHost: " + host_of(secure_origin) +
                                                 "\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    // A proxy list entry for http only leaves https requests direct.
    Call direct(secure_origin.url("/d"));
    direct.proxy = "http=" + proxy.address();
    const std::size_t proxied_before = proxy.requests().size();
    EXPECT_EQ(run(direct).body, "via tunnel");
    // An unchanged proxy request count shows the https call went direct.
    EXPECT_EQ(proxy.requests().size(), proxied_before);
}

TEST(HttpSession, AHeadRequestThroughATunnelGetsTheOriginsAnswer) {
    ScopedTrustedBundle bundle(TestCertificateAuthority::shared().bundle_path());
    LoopbackServer origin(http_reply("HTTP/1.1 404 Not Found", "no such page"),
                          TestCertificateAuthority::shared().make_server_context({"127.0.0.1"}));
    LoopbackProxy proxy;
    Call call(origin.url("/h"), "HEAD");
    call.proxy = proxy.address();
    Outcome outcome = run(call);
    EXPECT_TRUE(outcome.received);
    // Content-Length 12 is the length of "no such page". The header is passed through, but a HEAD
    // reads no body.
    EXPECT_EQ(outcome.headers, "HTTP/1.1 404 Not Found\r\nContent-Length: 12\r\n\r\n");
    EXPECT_EQ(outcome.body, "");
    EXPECT_EQ(origin.last_request().request_line(), "HEAD /h HTTP/1.1");
}

TEST(HttpSession, SendsServerCredentialsWithTheFirstRequest) {
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "in"));
    Call call(server.url());
    call.server_user = {"user", "secret"};
    run(call);
    // The Authorization header goes out without waiting for a 401 challenge.
    EXPECT_EQ(server.last_request().header("Authorization"), basic_credentials("user", "secret"));
}

TEST(HttpSession, FollowsRedirectsWithTheCookiesTheyCarry) {
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.request_line() == "GET /start HTTP/1.1")
            return http_reply("HTTP/1.1 302 Found", "",
                              "Location: next?x=1\r\nSet-Cookie: sid=7; path=/\r\n");
        return http_reply("HTTP/1.1 200 OK", "arrived", "X-Final: yes\r\n");
    });
    Call call(server.url("/start"));
    call.headers = "X-Keep: 1";
    Outcome followed = run(call);
    EXPECT_EQ(followed.body, "arrived");
    EXPECT_NE(followed.headers.find("X-Final: yes\r\n"), std::string::npos);
    ASSERT_EQ(server.requests().size(), 2u);
    // The relative Location "next?x=1" resolves against /start to /next?x=1. The redirect's cookie
    // and the given X-Keep header go with the follow-up.
    EXPECT_EQ(server.requests()[1].raw(), "GET /next?x=1 HTTP/1.1\r\nHost: " + host_of(server) +
                                              "\r\nCookie: sid=7\r\nX-Keep: 1\r\n\r\n");

    call.disable = kHttpDisableCookies;
    run(call);
    // last_request is the follow-up to /next, now sent without any Cookie line.
    EXPECT_EQ(server.last_request().header("Cookie"), "");

    call.disable = kHttpDisableRedirects;
    Outcome stopped = run(call);
    EXPECT_EQ(stopped.headers.substr(0, 18), "HTTP/1.1 302 Found");
    EXPECT_NE(stopped.headers.find("\r\nLocation: next?x=1\r\n"), std::string::npos);
    // With redirects off, the 302 is the answer and /start is the only request the server sees.
    EXPECT_EQ(server.last_request().request_line(), "GET /start HTTP/1.1");
}

TEST(HttpSession, RedirectRulesBetweenSchemesAndOrigins) {
    ScopedTrustedBundle bundle(TestCertificateAuthority::shared().bundle_path());
    LoopbackServer plain(http_reply("HTTP/1.1 200 OK", "plain"));
    LoopbackServer secure(
        [&](const RecordedRequest& request) {
            if (request.request_line().starts_with("POST /down"))
                return http_reply("HTTP/1.1 302 Found", "",
                                  "Location: " + plain.url("/p") + "\r\n");
            return http_reply("HTTP/1.1 200 OK", "secure");
        },
        TestCertificateAuthority::shared().make_server_context({"127.0.0.1"}));
    LoopbackServer up([&](const RecordedRequest&) {
        return http_reply("HTTP/1.1 303 See Other", "", "Location: " + secure.url("/up") + "\r\n");
    });

    // http to https is followed, and a 303 continues as GET without the body; the
    // credentials and the Authorization line stay with the origin they were given for.
    Call call(up.url("/"));
    // The 303 turns this POST into a bodyless GET. Because the origin changes, the Authorization
    // line and the server credentials are dropped, and only X-Keep reaches the secure server.
    call.verb = "POST";
    call.body = "x=1";
    call.headers = "Authorization: Bearer t\r\nX-Keep: 1";
    call.server_user = {"u", "p"};
    EXPECT_EQ(run(call).body, "secure");
    EXPECT_EQ(secure.last_request().raw(),
              "GET /up HTTP/1.1\r\nHost: " + host_of(secure) + "\r\nX-Keep: 1\r\n\r\n");

    // https to http is not: the redirect is the answer.
    Outcome down = run(Call(secure.url("/down"), "POST"));
    EXPECT_EQ(down.headers.substr(0, 18), "HTTP/1.1 302 Found");
    // An empty plain server shows the https-to-http redirect was not followed.
    EXPECT_EQ(plain.requests().size(), 0u);
}

TEST(HttpSession, EndlessRedirectsFailToReceive) {
    LoopbackServer server(http_reply("HTTP/1.1 301 Moved", "", "Location: /again\r\n"));
    Outcome outcome = run(Call(server.url()));
    EXPECT_TRUE(outcome.sent);
    EXPECT_FALSE(outcome.received);
    // Eleven requests are the first one plus ten follows of the looping /again. After that,
    // receive fails.
    EXPECT_EQ(server.requests().size(), 11u);
}

TEST(HttpSession, BoundsWhatABrokenServerCanSend) {
    // A body past the limit is cut there and the read fails.
    LoopbackServer huge(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n").stream(100'000'000));
    Outcome outcome = run(Call(huge.url()));
    EXPECT_TRUE(outcome.received);
    EXPECT_TRUE(outcome.read_failed);
    // The announced 100,000,000 bytes are cut at kMaxResponseBodyBytes, and the read fails there.
    EXPECT_EQ(outcome.body.size(), kMaxResponseBodyBytes);

    // A header section without end fails to receive.
    LoopbackServer endless(Reply("HTTP/1.1 200 OK\r\n").stream(100'000'000, 'h'));
    Outcome headers = run(Call(endless.url()));
    EXPECT_TRUE(headers.sent);
    // A head streaming 'h' bytes without end is refused before any body, so receive fails.
    EXPECT_FALSE(headers.received);
}

TEST(HttpSession, TellsHowMuchOfTheBodyIsLeftToRead) {
    struct Case {
        const char* name;
        Reply reply;
        std::size_t left_before_reading;
    } cases[] = {
        {"a whole body", Reply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"), 5},
        {"a body that broke off", Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), 3},
        {"an empty body", Reply("HTTP/1.1 204 No Content\r\n\r\n"), 0},
        {"no response", Reply(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.reply);
        const Outcome outcome = run(Call(server.url()));
        EXPECT_EQ(outcome.left_before_reading, c.left_before_reading);
        // The body read equals what was reported left before reading, and nothing remains
        // afterwards, including when there is no response.
        EXPECT_EQ(outcome.body.size(), c.left_before_reading);
        EXPECT_EQ(outcome.left_after_reading, 0u);
    }
}

}  // namespace
