/*
 * Checks http_fetch_page end to end against local servers that play scripted replies. Each test
 * starts a LoopbackServer, a LoopbackProxy or a listener whose connections never complete, and
 * calls http_fetch_page with a fetch_options. It then checks the Text returned, the outputs
 * written back into that same options object (status_text, response_headers, body_bytes,
 * new_cookies, redirect_target and cookies), and the raw request the server recorded. Failures are
 * reported through status texts numbered 701 to 714, with an empty or partial page. A
 * process-events hook and the COM apartment counters show how far a call got, and steady_clock
 * bounds how long failing and slow paths may take.
 */
#include "web/http_fetch_page.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/com_apartment.h"
#include "platform/http_transfer.h"
#include "runtime/process_events.h"
#include "runtime/text_ops.h"
#include "tests/support/full_backlog_listener.h"
#include "tests/support/loopback_proxy.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_certificates.h"

namespace {

// The lines the fetch adds after Host when the caller's header block names none of them, in this
// order. Expected raw requests are built as the request line, the Host line, these lines and a
// closing empty line.
const std::string kDefaultLines =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
    "Accept: text/html, application/xhtml+xml, */*\r\n"
    "Accept-Encoding: gbk, GB2312\r\n"
    "Accept-Language: zh-cn\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Cache-Control: no-cache\r\n";

// A server's stall lasts far longer than any time-out under test, and a call that must not
// hang is allowed far more than its time-out, so a loaded machine cannot fail these checks
// while a time-out that is not applied still does. A stalled server stops waiting as soon
// as the client goes away.
constexpr auto kStall = std::chrono::seconds(30);
// The default upper bound on each case's duration in the error table. One case there tightens it.
constexpr auto kNoHang = std::chrono::seconds(10);

std::string host_of(const LoopbackServer& server) {
    return "127.0.0.1:" + std::to_string(server.port());
}

// Counts the window events processed while it lives.
class EventCounter {
  public:
    // Installs a counting hook and keeps whatever hook was installed before. The destructor puts
    // that hook back, so counters must end in reverse order of creation. The lambda captures this,
    // so the object must stay where it was made.
    EventCounter() : previous_(set_process_events_hook([this] { ++count_; })) {}
    ~EventCounter() { set_process_events_hook(previous_); }
    int count() const { return count_; }

  private:
    int count_ = 0;
    std::function<void()> previous_;
};

// A closed port on 127.0.0.1.
int refused_port() {
    // The server is destroyed when the function returns, so the port it held is closed by the time
    // the caller connects to it.
    LoopbackServer closed(Reply(""));
    return closed.port();
}

// A POST whose body outgrows what the loopback connection buffers, so that a server that
// does not read it leaves the client sending.
fetch_options large_post(int timeout_seconds = 0) {
    fetch_options options;
    // Method 1 sends POST, as the method table below shows.
    options.method = 1;
    // 16u << 20 is 16 MiB of 'p', far more than a loopback connection buffers. The send therefore
    // blocks until the server reads or goes away.
    options.request_data = Text::from_bytes(std::string(16u << 20, 'p'));
    options.timeout_seconds = timeout_seconds;
    return options;
}

// The simplest path: a 200 reply with a Content-Length, fetched with default options.
TEST(HttpFetchPage, SendsTheDefaultRequestAndReadsTheResponse) {
    LoopbackServer server(
        Reply("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nhello"));
    fetch_options options;
    EXPECT_EQ(http_fetch_page(gbk(server.url()), options), gbk("hello"));
    // The whole request is compared byte for byte. The default lines and their order are part of
    // the contract.
    EXPECT_EQ(server.last_request().raw(),
              "GET / HTTP/1.1\r\nHost: " + host_of(server) + "\r\n" + kDefaultLines + "\r\n");
    EXPECT_EQ(options.status_text, gbk("200 OK"));
    EXPECT_EQ(options.response_headers,
              gbk("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\n"));
    EXPECT_EQ(options.body_bytes, byte_set_from("hello"));
    // With no Set-Cookie and no Location in the reply, both outputs are left empty.
    EXPECT_EQ(options.new_cookies, Text());
    EXPECT_EQ(options.redirect_target, Text());
    // The overload that takes only the address gives the same page. The path and query are passed
    // through into the request line.
    EXPECT_EQ(http_fetch_page(gbk(server.url("/a/?page=2"))), gbk("hello"));
}

// Each default line is dropped when the caller's block contains its name as a plain substring. The
// cases show that the User-Agent test ignores case, the Content-Type test does not, and "X-Accept"
// is enough to drop Accept while Accept-Encoding stays. The caller's lines come first. A Cookie
// line built from options.cookies comes last.
TEST(HttpFetchPage, BuildsTheHeaderBlockByItsSubstringTests) {
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "ok"));
    const std::string ua =
        "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n";
    const std::string accept = "Accept: text/html, application/xhtml+xml, */*\r\n";
    const std::string rest =
        "Accept-Encoding: gbk, GB2312\r\nAccept-Language: zh-cn\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nCache-Control: no-cache\r\n";
    struct Case {
        const char* name;
        const char* request_headers;
        // An absent value leaves options.cookies unset. An empty string sets it, yet still sends
        // no Cookie line.
        std::optional<const char*> cookies;
        std::string lines;  // what follows the Host line
    } cases[] = {
        {"lower-case agent suppresses the default",
         "user-agent: x",
         {},
         "user-agent: x\r\n" + accept + rest},
        {"content-type test minds the case",
         "content-type: text/plain",
         {},
         "content-type: text/plain\r\n" + ua + accept + rest},
        {"substring test",
         "X-Accept: 1",
         {},
         "X-Accept: 1\r\n" + ua +
             "Accept-Encoding: gbk, GB2312\r\nAccept-Language: zh-cn\r\n"
             "Content-Type: application/x-www-form-urlencoded\r\nCache-Control: no-cache\r\n"},
        {"a block ending in CR LF leaves an empty line that is not sent",
         "X-A: 1\r\n",
         {},
         "X-A: 1\r\n" + kDefaultLines},
        {"cookies last", "", "a=1; b=2", kDefaultLines + "Cookie: a=1; b=2\r\n"},
        {"empty cookies send no line", "", "", kDefaultLines},
        {"a cookie line of the caller's wins", "cookie: z=9", "a=1",
         "cookie: z=9\r\n" + kDefaultLines},
    };
    // One server serves every case, so last_request always holds the request of the current
    // iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fetch_options options;
        options.request_headers = gbk(c.request_headers);
        if (c.cookies) options.cookies = gbk(*c.cookies);
        EXPECT_EQ(http_fetch_page(gbk(server.url("/h")), options), gbk("ok"));
        EXPECT_EQ(server.last_request().raw(),
                  "GET /h HTTP/1.1\r\nHost: " + host_of(server) + "\r\n" + c.lines + "\r\n");
    }
}

// Method numbers 0 to 3 give GET, POST, HEAD and PUT; 4 and -1 fall back to GET. An empty path
// becomes "/". A query placed straight after the host, with no slash, is not sent at all: "?x=1"
// gives "GET /".
TEST(HttpFetchPage, RequestLinesOfMethodsAndPaths) {
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "ok"));
    struct Case {
        std::string path;
        int method;
        const char* data;
        std::string request_line;
        std::string body;
    } cases[] = {
        {"", 0, "", "GET / HTTP/1.1", ""},
        {"?x=1", 0, "", "GET / HTTP/1.1", ""},
        {"/a/?page=2", 0, "", "GET /a/?page=2 HTTP/1.1", ""},
        {"/p", 1, "k=v&w=1", "POST /p HTTP/1.1", "k=v&w=1"},
        {"/p", 2, "", "HEAD /p HTTP/1.1", ""},
        {"/p", 3, "data", "PUT /p HTTP/1.1", "data"},
        {"/p", 4, "", "GET /p HTTP/1.1", ""},
        {"/p", -1, "", "GET /p HTTP/1.1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request_line);
        fetch_options options;
        options.method = c.method;
        options.request_data = gbk(c.data);
        // The page is not checked here; only what reached the server matters.
        http_fetch_page(gbk("http://" + host_of(server) + c.path), options);
        const RecordedRequest request = server.last_request();
        EXPECT_EQ(request.request_line(), c.request_line);
        EXPECT_EQ(request.body, c.body);
        // Content-Length is sent only for a non-empty body. For example, "k=v&w=1" gives "7". The
        // default Content-Type is present for every method.
        EXPECT_EQ(request.header("Content-Length"),
                  c.body.empty() ? "" : std::to_string(c.body.size()));
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

// Set-Cookie is matched in any case and rewritten as "Set-Cookie" in response_headers, while
// "location" keeps its case. Of the two Location lines the last, "/next", becomes redirect_target.
// new_cookies keeps only each cookie's name=value, dropping path and HttpOnly.
TEST(HttpFetchPage, ReportsStatusRedirectTargetAndCookies) {
    LoopbackServer server(
        Reply("HTTP/1.1 302 Found\r\nset-cookie: theme=dark; path=/; HttpOnly\r\n"
              "SET-COOKIE: lang=zh\r\nLocation: /first\r\nlocation: /next\r\n"
              "Content-Length: 4\r\n\r\nmove"));
    fetch_options options;
    options.no_redirect = true;
    // With no_redirect the 302 itself is the answer, its body included, and only one request is
    // made.
    EXPECT_EQ(http_fetch_page(gbk(server.url()), options), gbk("move"));
    EXPECT_EQ(options.status_text, gbk("302 Found"));
    EXPECT_EQ(options.redirect_target, gbk("/next"));
    EXPECT_EQ(options.new_cookies, gbk("theme=dark; lang=zh"));
    EXPECT_EQ(options.response_headers,
              gbk("HTTP/1.1 302 Found\r\nSet-Cookie: theme=dark; path=/; HttpOnly\r\n"
                  "Set-Cookie: lang=zh\r\nLocation: /first\r\nlocation: /next\r\n"
                  "Content-Length: 4\r\n\r\n"));
    EXPECT_EQ(server.requests().size(), 1u);

    // When cookies are supplied, they are written back merged. The reply's cookies come first, a
    // supplied cookie with the same name (theme) gives way to the new value, and the other
    // supplied cookies (a=1) follow. In this case new_cookies is joined with ";" and no space.
    fetch_options merging;
    merging.no_redirect = true;
    merging.cookies = gbk("a=1; theme=light");
    http_fetch_page(gbk(server.url()), merging);
    EXPECT_EQ(*merging.cookies, gbk("theme=dark; lang=zh; a=1"));
    EXPECT_EQ(merging.new_cookies, gbk("theme=dark;lang=zh"));

    LoopbackServer missing(http_reply("HTTP/1.1 404 Not Found", "none"));
    fetch_options not_found;
    // A 404 is not a failure: its body is the page, and its status line is the status text.
    EXPECT_EQ(http_fetch_page(gbk(missing.url()), not_found), gbk("none"));
    EXPECT_EQ(not_found.status_text, gbk("404 Not Found"));
}

TEST(HttpFetchPage, FollowsRedirectsKeepingCookiesOnlyWhenSupplied) {
    // Only /start redirects; every other request, including the followed /end, gets the 200 page.
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.request_line() == "GET /start HTTP/1.1")
            return http_reply("HTTP/1.1 301 Moved", "", "Set-Cookie: s=1\r\nLocation: /end\r\n");
        return http_reply("HTTP/1.1 200 OK", "end");
    });
    fetch_options plain;
    // The redirect is followed by default. The final 200 is reported, and redirect_target stays
    // empty.
    EXPECT_EQ(http_fetch_page(gbk(server.url("/start")), plain), gbk("end"));
    EXPECT_EQ(plain.status_text, gbk("200 OK"));
    EXPECT_EQ(plain.redirect_target, Text());
    // Without supplied cookies, the s=1 set on the redirect is not carried to /end.
    EXPECT_EQ(server.last_request().header("Cookie"), "");

    fetch_options supplied;
    // An engaged but empty cookies value is enough to have the redirect's cookie sent on the next
    // request.
    supplied.cookies = Text();
    EXPECT_EQ(http_fetch_page(gbk(server.url("/start")), supplied), gbk("end"));
    EXPECT_EQ(server.last_request().header("Cookie"), "s=1");
}

// The first 1024 bytes of the body are searched for a charset declaration, in any case. The page
// is then returned as GBK text. A UTF-8, Big5 or windows-1252 body is converted. A lower-case gbk
// or gb2312 label keeps the bytes as received, invalid ones included. Other GBK labels are
// decoded, so an invalid byte turns into "?". A replacement-encoding label gives just "?", and an
// unknown label keeps the bytes.
TEST(HttpFetchPage, ReDecodesADeclaredCharset) {
    const std::string utf8_page = "<html><head><meta charset=\"utf-8\"></head>中文</html>";
    // GBK bytes of two characters, used as valid content that must come back unchanged.
    const std::string gbk_bytes = gbk("中文").bytes();
    // Pushes a declaration past the first 1024 bytes, where it is not seen.
    const std::string padding(1024, ' ');
    struct Case {
        const char* name;
        std::string body;
        Text page;
    } cases[] = {
        {"utf-8 is re-decoded", utf8_page, gbk(utf8_page)},
        {"capitals found", "<META HTTP-EQUIV=x CONTENT=\"text/html; CHARSET=UTF-8\">中",
         gbk("<META HTTP-EQUIV=x CONTENT=\"text/html; CHARSET=UTF-8\">中")},
        {"gbk stays", "<meta charset=gbk>" + gbk_bytes + "\xFF",
         Text::from_bytes("<meta charset=gbk>" + gbk_bytes + "\xFF")},
        {"gb2312 stays", "<meta content=\"text/html; charset=gb2312\">\xFF",
         Text::from_bytes("<meta content=\"text/html; charset=gb2312\">\xFF")},
        {"GBK in capitals goes through the stream", "<meta charset=GBK>" + gbk_bytes + "\xFF",
         Text::from_bytes("<meta charset=GBK>" + gbk_bytes + "?")},
        {"beyond the first 1024 bytes unseen", padding + "<meta charset=utf-8>" + utf8_page,
         Text::from_bytes(padding + "<meta charset=utf-8>" + utf8_page)},
        // Every GB2312 label reads as GBK: 喆 and 堃, which strict GB2312 lacks, stay.
        {"GB2312 in capitals reads as GBK", "<meta charset=GB2312>\x86\xB4\x88\xD2" + gbk_bytes,
         Text::from_bytes("<meta charset=GB2312>\x86\xB4\x88\xD2" + gbk_bytes)},
        {"x-gbk reads as GBK", "<meta charset='x-gbk'>\x86\xB4" + gbk_bytes,
         Text::from_bytes("<meta charset='x-gbk'>\x86\xB4" + gbk_bytes)},
        {"a Big5 label", "<meta charset=Big5>\xA4\xA4", gbk("<meta charset=Big5>中")},
        {"latin1 reads as windows-1252", "<meta charset=latin1>\x80",
         gbk("<meta charset=latin1>€")},
        {"a label of the replacement encoding", "<meta charset=hz-gb-2312>~{",
         Text::from_bytes("?")},
        {"unknown charset keeps the page", "<meta charset=x-no-such-set>\xFF",
         Text::from_bytes("<meta charset=x-no-such-set>\xFF")},
        {"a line feed hides the tag", "<meta\ncharset=utf-8>" + utf8_page.substr(42),
         Text::from_bytes("<meta\ncharset=utf-8>" + utf8_page.substr(42))},
        {"a zero byte ends the page", std::string("ab\0cd", 5), gbk("ab")},
        {"an empty body", "", Text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(http_reply("HTTP/1.1 200 OK", c.body));
        fetch_options options;
        EXPECT_EQ(http_fetch_page(gbk(server.url()), options), c.page);
        // body_bytes always holds the bytes as received. A zero byte cuts the page, for example
        // "ab\0cd" gives "ab", but the body_bytes still hold all five bytes.
        EXPECT_EQ(options.body_bytes, byte_set_from(c.body));
    }
}

// The program's callers pass the address alone; the fetch then makes the page text of the
// body's own bytes instead of keeping them beside it, which must give the very same page.
TEST(HttpFetchPage, TheAddressAloneGivesThePageThatTheOptionsGive) {
    const std::string utf8_page = "<html><head><meta charset=\"utf-8\"></head>中文</html>";
    // Declares 100,000,000 bytes so that the streamed body runs past the response limit.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n";
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"a page as received", http_reply("HTTP/1.1 200 OK", gbk("<p>页</p>").bytes())},
        {"a re-decoded page", http_reply("HTTP/1.1 200 OK", utf8_page)},
        {"a re-decoded page ends at a zero",
         http_reply("HTTP/1.1 200 OK", utf8_page + std::string("\0尾", 4))},
        {"a zero byte ends the page", http_reply("HTTP/1.1 200 OK", std::string("ab\0cd", 5))},
        {"UTF-16 ends at its first zero byte",
         http_reply("HTTP/1.1 200 OK", std::string("\xFF\xFE<\0m\0", 6))},
        {"an unknown charset", http_reply("HTTP/1.1 200 OK", "<meta charset=x-no-such>\xFF")},
        {"an empty body", http_reply("HTTP/1.1 200 OK", "")},
        {"a body cut short", Reply("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nok")},
        {"a page past the limit", Reply(head).stream(100'000'000)},
        {"a re-decoded page past the limit",
         Reply(head + "<meta charset=utf-8>").stream(100'000'000 - 20)},
    };
    // Each case fetches twice from the same server: once with options, and once with the address
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.reply);
        fetch_options options;
        const Text with_options = http_fetch_page(gbk(server.url()), options);
        const Text alone = http_fetch_page(gbk(server.url()));
        // The sizes are checked on their own, so a page that differs only in length, for example
        // past a zero byte, reports that plainly. The equality below uses EXPECT_TRUE so that a
        // failure does not print pages of up to the limit's size.
        EXPECT_EQ(alone.size(), with_options.size());
        EXPECT_TRUE(alone == with_options);
    }
}

TEST(HttpFetchPage, ProcessesEventsAndBalancesComOnEveryPath) {
    LoopbackServer ok(Reply("HTTP/1.1 200 OK\r\nA: 1\r\nContent-Length: 2\r\n\r\nok"));
    LoopbackServer cut(Reply("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nok"));
    LoopbackServer silent(Reply(""));
    // Waits 200 ms without reading the request and then hangs up, while a large POST is still
    // being sent.
    LoopbackServer hangs_up(Reply().before_request().pause(std::chrono::milliseconds(200)));
    struct Case {
        const char* name;
        std::string url;
        fetch_options options;
        int events;
        int com_pairs;
    };
    // Builds options by applying one change to a default object, so that each table entry stays a
    // single expression.
    auto with = [](auto change) {
        fetch_options options;
        change(options);
        return options;
    };
    // The event count shows how far a call got. Codes 701 to 705 give 1 to 5 events, 710 gives 6,
    // 711 gives 7 and 712 gives 8. The case that exits early with 707 gives none. 713 goes the
    // whole way like success, with one header piece fewer because its header has one line fewer.
    // Two COM pairs appear only when the reply was read.
    Case cases[] = {
        // One event per piece of the header split at CR LF (the empty last line included),
        // one after the charset step, and one for each of the nine stages passed.
        {"success", ok.url(), {}, 4 + 1 + 9, 2},
        {"701", "nonsense", {}, 1, 1},
        {"702", ok.url(), with([](fetch_options& o) { o.proxy = gbk("h:0"); }), 2, 1},
        {"703", "http://a<b/", {}, 3, 1},
        {"704", ok.url("/a\tb"), {}, 4, 1},
        {"705", ok.url(), with([](fetch_options& o) { o.timeout_seconds = 2147484; }), 5, 1},
        {"early exit", ok.url(), with([](fetch_options& o) {
             o.proxy_user = gbk("a:b");
             o.proxy_password = gbk("p");
         }),
         0, 1},
        {"710", ok.url(), with([](fetch_options& o) { o.request_headers = gbk("bad line"); }), 6,
         1},
        {"711", "http://127.0.0.1:" + std::to_string(refused_port()) + "/", {}, 7, 1},
        {"711 while the body goes out", hangs_up.url(), large_post(), 7, 1},
        {"712", silent.url(), {}, 8, 1},
        {"713", cut.url(), {}, 3 + 1 + 9, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the call, so that the differences below count only this call's COM
        // initialisations.
        const ComApartmentCounters before = com_apartment_counters();
        EventCounter events;
        http_fetch_page(gbk(c.url), c.options);
        EXPECT_EQ(events.count(), c.events);
        const ComApartmentCounters after = com_apartment_counters();
        // The depth coming back to its value before the call means that each init was matched by
        // an uninit, on every path.
        EXPECT_EQ(after.depth, before.depth);
        EXPECT_EQ(after.total_inits - before.total_inits, c.com_pairs);
        EXPECT_EQ(after.total_uninits - before.total_uninits, c.com_pairs);
    }
}

// Depths are measured relative to any apartment the test runner already holds.
TEST(HttpFetchPage, NestsTheCharsetStepsComPairInsideTheRegexObjects) {
    LoopbackServer server(Reply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    const int outer = com_apartment_counters().depth;
    std::vector<int> depths;  // above `outer`, at each event point
    auto previous =
        set_process_events_hook([&] { depths.push_back(com_apartment_counters().depth - outer); });
    http_fetch_page(gbk(server.url()));
    // Restored before any check, so that a failing expectation cannot leave the hook pointing at
    // this test's locals.
    set_process_events_hook(previous);
    // Three header lines inside the regular-expression object's pair, the charset step's
    // event inside its own pair as well, then the nine exit events before the object goes.
    std::vector<int> expected = {1, 1, 1, 2};
    // The header "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n" gives three pieces (two lines and
    // the empty one). These are followed by the charset step at depth 2 and then nine exit events
    // at depth 1.
    expected.insert(expected.end(), 9, 1);
    EXPECT_EQ(depths, expected);
    EXPECT_EQ(com_apartment_counters().depth, outer);
}

TEST(HttpFetchPage, WritesANumberedErrorTextForEachFailure) {
    const TestCertificateAuthority& authority = TestCertificateAuthority::shared();
    TestCertificateAuthority stranger;
    // Trusts the shared authority for this scope, while untrusted below presents a certificate
    // from a different authority and fails with 711.
    ScopedTrustedBundle bundle(authority.bundle_path());
    LoopbackServer ok(http_reply("HTTP/1.1 200 OK", "ok"));
    LoopbackServer untrusted(http_reply("HTTP/1.1 200 OK", "x"),
                             stranger.make_server_context({"127.0.0.1"}));
    LoopbackServer closes(Reply(""));
    LoopbackServer garbage(Reply("SSH-2.0-OpenSSH\r\n\r\n"));
    LoopbackServer stalls(Reply().pause(kStall));
    // Redirects to itself without end, which ends as 712.
    LoopbackServer loops(http_reply("HTTP/1.1 302 Found", "", "Location: /again\r\n"));
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(refused_port());
    LoopbackServer redirects_nowhere(
        http_reply("HTTP/1.1 302 Found", "", "Location: " + nowhere + "/\r\n"));
    // Sends a header line that never ends, 10,000,000 bytes of 'h', which gives 712 rather than an
    // endless read.
    LoopbackServer endless(Reply("HTTP/1.1 200 OK\r\nX: ").stream(10'000'000, 'h'));
    LoopbackServer cut(Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"));
    LoopbackServer chunk_cut(
        Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n9\r\nfg"));
    LoopbackServer stalls_in_body(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc").pause(kStall));
    // The endpoint for the case whose connection never completes.
    FullBacklogListener never_connects;
    LoopbackServer stops_reading(Reply().before_request().pause(kStall));
    LoopbackServer hangs_up(Reply().before_request().pause(std::chrono::milliseconds(200)));

    auto options_with = [](auto change) {
        fetch_options options;
        change(options);
        return options;
    };
    auto timeout_1s = [](fetch_options& o) { o.timeout_seconds = 1; };
    struct Case {
        const char* name;
        std::string url;
        fetch_options options;
        const char* status;
        const char* page;
        // The default is kNoHang. The never-connects case sets 1700 ms, above its 1 s time-out but
        // below the 2 s that a time-out applied twice would take.
        std::chrono::milliseconds within = kNoHang;
    } cases[] = {
        {"not an address", "www.example.org/x", {}, "701 解析URL地址失败!", ""},
        {"unsupported scheme", "ftp://127.0.0.1/", {}, "701 解析URL地址失败!", ""},
        {"port out of range", "http://127.0.0.1:70000/", {}, "701 解析URL地址失败!", ""},
        {"unreadable proxy", ok.url(), options_with([](fetch_options& o) { o.proxy = gbk("p:x"); }),
         "702 创建WinHttp会话失败!", ""},
        {"host with a blank", "http://bad host/", {}, "703 创建WinHttp连接失败!", ""},
        {"line break in the path",
         ok.url("/a\r\nX-Injected: 1"),
         {},
         "704 创建WinHttp请求失败!",
         ""},
        {"time-out beyond 32 bits", ok.url(),
         options_with([](fetch_options& o) { o.timeout_seconds = 2147484; }),
         "705 设置超时时间失败!", ""},
        {"colon in the proxy user", ok.url(), options_with([](fetch_options& o) {
             o.proxy_user = gbk("a:b");
             o.proxy_password = gbk("p");
         }),
         "707 设置代理凭证失败!", ""},
        {"colon in the server user", ok.url(), options_with([](fetch_options& o) {
             o.server_user = gbk("a:b");
             o.server_password = gbk("p");
         }),
         "714 设置服务器凭证失败!", ""},
        {"header line without colon", ok.url(),
         options_with([](fetch_options& o) { o.request_headers = gbk("X-Ok: 1\r\nbroken"); }),
         "710 设置协议头失败!", ""},
        {"refused connection",
         "http://127.0.0.1:" + std::to_string(refused_port()) + "/",
         {},
         "711 发送请求失败!",
         ""},
        {"untrusted certificate", untrusted.url(), {}, "711 发送请求失败!", ""},
        {"proxy not reachable", ok.url(),
         options_with([&](fetch_options& o) { o.proxy = gbk(nowhere.substr(7)); }),
         "711 发送请求失败!", ""},
        // Within the one time-out, not two: twice the time-out would still be under 10 s.
        {"connection never completes",
         "http://127.0.0.1:" + std::to_string(never_connects.port()) + "/",
         options_with(timeout_1s), "711 发送请求失败!", "", std::chrono::milliseconds(1700)},
        {"server stops reading the body", stops_reading.url(), large_post(1), "711 发送请求失败!",
         ""},
        {"server hangs up while the body goes out", hangs_up.url(), large_post(),
         "711 发送请求失败!", ""},
        {"closed without a reply", closes.url(), {}, "712 服务器未响应!", ""},
        {"not HTTP", garbage.url(), {}, "712 服务器未响应!", ""},
        {"stall before the reply", stalls.url(), options_with(timeout_1s), "712 服务器未响应!", ""},
        {"redirect loop", loops.url(), {}, "712 服务器未响应!", ""},
        {"redirect target not reachable", redirects_nowhere.url(), {}, "712 服务器未响应!", ""},
        {"header without end", endless.url(), {}, "712 服务器未响应!", ""},
        {"body cut short", cut.url(), {}, "713 读取数据失败!", "abc"},
        {"chunked body cut short", chunk_cut.url(), {}, "713 读取数据失败!", "abcdefg"},
        {"stall in the body", stalls_in_body.url(), options_with(timeout_1s), "713 读取数据失败!",
         "abc"},
    };
    // The cases are taken by non-const reference because the loop writes into their options.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outputs that a failed request leaves alone keep the caller's values.
        c.options.response_headers = gbk("untouched");
        c.options.redirect_target = gbk("untouched");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(http_fetch_page(gbk(c.url), c.options), gbk(c.page));
        // Checks that no failure path hangs past its bound.
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.within);
        EXPECT_EQ(c.options.status_text, gbk(c.status));
        // Only 713 means a header was received, so only then are response_headers replaced and
        // body_bytes filled. redirect_target is left unchanged on every failure.
        const bool answered = std::string_view(c.status).starts_with("713");
        EXPECT_EQ(c.options.response_headers == gbk("untouched"), !answered);
        EXPECT_EQ(c.options.redirect_target, gbk("untouched"));
        if (answered) {
            EXPECT_EQ(c.options.body_bytes, byte_set_from(c.page));
        }
    }
}

// A page that trickles in, each piece under the time-out but less than the minimum within
// one, ends after one time-out (a byte every 0.4 s at 2 s after about 2 s, well before twice
// the time-out): as a body cut short when its header came (the part received is the page,
// the status says 713), as a server that did not answer when it did not (712). Each server
// would go on for half a minute or more.
TEST(HttpFetchPage, ATricklingPageEndsWithinOneTimeOut) {
    using std::chrono::milliseconds;
    // The declared length, 300, matches the page ("<p>" and 297 bytes), so only a time-out can end
    // the read early.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n";
    const std::string page = "<p>" + std::string(297, 'a');
    // A header over 300 bytes long, so that dripping it spans many intervals before it is
    // complete.
    const std::string long_head = "HTTP/1.1 200 OK\r\n" + std::string(300, 'X') + ": 1\r\n\r\n";
    struct Case {
        const char* name;
        Reply reply;
        int timeout_seconds;
        const char* status;
    } cases[] = {
        {"ten bytes every 0.9 s at 1 s, in the body", Reply(head).drip(page, 10, milliseconds(900)),
         1, "713 读取数据失败!"},
        {"a byte every 0.4 s at 2 s, in the body", Reply(head).drip(page, 1, milliseconds(400)), 2,
         "713 读取数据失败!"},
        {"ten bytes every 0.9 s at 1 s, in the header",
         Reply().drip(long_head, 10, milliseconds(900)), 1, "712 服务器未响应!"},
        {"a byte every 0.4 s at 2 s, in the header", Reply().drip(long_head, 1, milliseconds(400)),
         2, "712 服务器未响应!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer trickles(c.reply);
        fetch_options options;
        options.timeout_seconds = c.timeout_seconds;
        const auto start = std::chrono::steady_clock::now();
        const Text received = http_fetch_page(gbk(trickles.url()), options);
        // 3500 ms is below twice the longest time-out (4 s), so a time-out that restarts with each
        // piece would fail this check.
        EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3500));
        EXPECT_EQ(options.status_text, gbk(c.status));
        // When the header never finished, the page is empty.
        if (std::string_view(c.status).starts_with("712")) {
            EXPECT_EQ(received, Text());
            continue;
        }
        EXPECT_FALSE(received.empty());
        EXPECT_LT(received.size(), page.size());
        // The part received is a prefix of the page, and body_bytes holds the same bytes.
        EXPECT_EQ(received, Text::from_bytes(page.substr(0, received.size())));
        EXPECT_EQ(options.body_bytes, byte_set_from(received.bytes()));
        // 15 is the length of "HTTP/1.1 200 OK", so this checks that the header was kept.
        EXPECT_EQ(text_left(options.response_headers, 15), gbk("HTTP/1.1 200 OK"));
    }
}

// A page that comes slowly but steadily, 16 KiB every 1.2 s for 5 s at a 2 s time-out, is
// read whole however long it takes.
TEST(HttpFetchPage, ASlowButSteadyPageArrivesWhole) {
    // 5 × 16384 bytes, dripped 16384 at a time, arrives as five pieces 1.2 s apart. Each gap is
    // under the 2 s time-out.
    const std::string page = "<p>" + std::string(5 * 16384 - 3, 's');
    LoopbackServer steady(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n")
            .drip(page, 16384, std::chrono::milliseconds(1200)));
    fetch_options options;
    options.timeout_seconds = 2;
    // The whole page comes back with a 200 status, even though the transfer lasts longer than the
    // time-out.
    EXPECT_EQ(http_fetch_page(gbk(steady.url()), options), Text::from_bytes(page));
    EXPECT_EQ(options.status_text, gbk("200 OK"));
}

TEST(HttpFetchPage, TimeOutsCountInWholeSeconds) {
    // 2147483 s is the largest time-out that fits in milliseconds; it is accepted.
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "ok"));
    fetch_options largest;
    // 2147483 × 1000 = 2,147,483,000 ms, which is at most 2,147,483,647. 2147484 gives
    // 2,147,484,000, which does not fit and fails with 705 in the tables above.
    largest.timeout_seconds = 2147483;
    EXPECT_EQ(http_fetch_page(gbk(server.url()), largest), gbk("ok"));
    // A stall of 1.5 s outlasts a 1 s time-out but not a 3 s one (a wide margin, so that a
    // loaded machine does not turn the answer late).
    LoopbackServer slow(Reply()
                            .pause(std::chrono::milliseconds(1500))
                            .send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlate"));
    fetch_options one;
    one.timeout_seconds = 1;
    // A time-out before the header arrives gives an empty page and 712.
    EXPECT_EQ(http_fetch_page(gbk(slow.url()), one), Text());
    EXPECT_EQ(one.status_text, gbk("712 服务器未响应!"));
    fetch_options three;
    three.timeout_seconds = 3;
    EXPECT_EQ(http_fetch_page(gbk(slow.url()), three), gbk("late"));
}

TEST(HttpFetchPage, UsesCredentialsOnlyWhenBothAreGiven) {
    LoopbackServer server(http_reply("HTTP/1.1 200 OK", "ok"));
    fetch_options both;
    both.server_user = gbk("ann");
    both.server_password = gbk("pw");
    // The Authorization value is the Basic form of both values, as built by basic_credentials.
    http_fetch_page(gbk(server.url()), both);
    EXPECT_EQ(server.last_request().header("Authorization"), basic_credentials("ann", "pw"));
    fetch_options half;
    half.server_user = gbk("ann");
    // A user without a password is not an error; no Authorization header is sent at all.
    EXPECT_EQ(http_fetch_page(gbk(server.url()), half), gbk("ok"));
    EXPECT_EQ(half.status_text, gbk("200 OK"));
    EXPECT_EQ(server.last_request().header("Authorization"), "");
}

TEST(HttpFetchPage, GoesThroughAProxyForPlainAndSecurePages) {
    const TestCertificateAuthority& authority = TestCertificateAuthority::shared();
    ScopedTrustedBundle bundle(authority.bundle_path());
    LoopbackServer plain(http_reply("HTTP/1.1 200 OK", "plain"));
    LoopbackServer secure(http_reply("HTTP/1.1 200 OK", "secure"),
                          authority.make_server_context({"127.0.0.1"}));
    LoopbackProxy proxy(LoopbackProxy::Credentials{"pu", "pp"});
    fetch_options options;
    options.proxy = gbk(proxy.address());
    options.proxy_user = gbk("pu");
    options.proxy_password = gbk("pp");
    EXPECT_EQ(http_fetch_page(gbk(plain.url("/x")), options), gbk("plain"));
    // Through a proxy, a plain page is requested with the absolute address in the request line.
    EXPECT_EQ(proxy.requests().back().request_line(), "GET " + plain.url("/x") + " HTTP/1.1");
    EXPECT_EQ(proxy.requests().back().header("Proxy-Authorization"), basic_credentials("pu", "pp"));
    EXPECT_EQ(http_fetch_page(gbk(secure.url("/y")), options), gbk("secure"));
    // A secure page goes through a CONNECT tunnel to host:port. The origin then sees the same
    // request it would see directly.
    EXPECT_EQ(proxy.requests().back().request_line(), "CONNECT " + host_of(secure) + " HTTP/1.1");
    EXPECT_EQ(secure.last_request().raw(),
              "GET /y HTTP/1.1\r\nHost: " + host_of(secure) + "\r\n" + kDefaultLines + "\r\n");

    // Without the credentials the proxy's refusal is the answer, its page included, for a
    // plain page and a tunnel alike.
    for (const LoopbackServer* origin : {&plain, &secure}) {
        // No proxy credentials, so the proxy answers with 407.
        fetch_options refused;
        refused.proxy = gbk(proxy.address());
        // The refusal counts as an answer. Its body is the page, its status line is the status,
        // and its bytes are in body_bytes.
        EXPECT_EQ(http_fetch_page(gbk(origin->url()), refused),
                  Text::from_bytes(kProxyRefusalBody));
        EXPECT_EQ(refused.status_text, gbk("407 Proxy Authentication Required"));
        EXPECT_EQ(refused.body_bytes, byte_set_from(kProxyRefusalBody));
    }
}

TEST(HttpFetchPage, AHugeReplyIsCutAtTheLimit) {
    LoopbackServer huge(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n").stream(100'000'000));
    fetch_options options;
    // The body declares and sends 100,000,000 bytes. The read stops at kMaxResponseBodyBytes and
    // reports 713, with the page and body_bytes both cut to that size.
    const Text page = http_fetch_page(gbk(huge.url()), options);
    EXPECT_EQ(options.status_text, gbk("713 读取数据失败!"));
    EXPECT_EQ(page.size(), kMaxResponseBodyBytes);
    EXPECT_EQ(options.body_bytes.size(), kMaxResponseBodyBytes);
}

}  // namespace
