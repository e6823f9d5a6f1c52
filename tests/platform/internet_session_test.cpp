/*
 * Tests how much of an HTTP response body a request reports as left to read, and how a whole body
 * is taken at once or read in pieces. Each case starts a loopback server that sends one canned
 * reply, then opens a session, a connection and a request in that order, sends the request, and
 * checks the handles' reports against what the reads actually yield. The session, connection and
 * request handles are made fresh for every case.
 */
#include "platform/internet_session.h"

#include <gtest/gtest.h>

#include "tests/support/loopback_server.h"

namespace {

// The expected count is what the server really sends, not what Content-Length claims: the reply
// that declares 10 bytes but carries "abc" must report 3, and a reply with no bytes at all reports
// 0.
TEST(InternetSession, TellsHowMuchOfTheBodyIsLeftToRead) {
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
        InternetSessionHandle session = internet_open("agent", kInternetOpenTypeDirect, {});
        ASSERT_TRUE(session);
        InternetConnectionHandle connection =
            internet_connect(*session, "127.0.0.1", server.port(), kInternetServiceHttp);
        ASSERT_TRUE(connection);
        InternetRequestHandle request =
            internet_open_request(*connection, "GET", "/", "HTTP/1.1", kInternetFlagReload);
        ASSERT_TRUE(request);
        internet_send_request(*request, "Accept: */*", {});
        EXPECT_EQ(internet_body_bytes_left(*request), c.left_before_reading);
        ByteSet buffer(1024, 0);
        std::uint32_t count = 0;
        std::size_t read = 0;
        // The comma operator calls the read first and then tests its count, so the loop runs until
        // one read hands back zero bytes.
        while (internet_read_file(*request, buffer, count), count > 0)
            read += count;
        EXPECT_EQ(read, c.left_before_reading);
        // After the loop has drained the body, nothing may be reported as left, whichever case
        // ran.
        EXPECT_EQ(internet_body_bytes_left(*request), 0u);
    }
}

// A body of known length is handed over whole, as the same bytes the pieces give; one of
// unknown length, one read in part already, and one that broke off are read in pieces.
TEST(InternetSession, HandsOverAWholeBodyOfKnownLengthAsItCame) {
    // 3 << 20 is 3145728, the same number the first case's Content-Length header declares, so the
    // whole body arrives as promised.
    std::string large(3 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 4096);
    struct Case {
        const char* name;
        Reply reply;
        bool read_first;
        bool whole;
        std::string body;
    } cases[] = {
        {"a known length", Reply("HTTP/1.1 200 OK\r\nContent-Length: 3145728\r\n\r\n" + large),
         false, true, large},
        {"its name in any case", Reply("HTTP/1.1 200 OK\r\ncontent-LENGTH:  5\r\n\r\nhello"), false,
         true, "hello"},
        {"read in part already", Reply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"), true,
         false, "ello"},
        {"no length", Reply("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello"), false, false,
         "hello"},
        {"broken off", Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), false, false,
         "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.reply);
        InternetSessionHandle session = internet_open("agent", kInternetOpenTypeDirect, {});
        InternetConnectionHandle connection =
            internet_connect(*session, "127.0.0.1", server.port(), kInternetServiceHttp);
        InternetRequestHandle request =
            internet_open_request(*connection, "GET", "/", "HTTP/1.1", kInternetFlagReload);
        internet_send_request(*request, "Accept: */*", {});
        // A one-byte buffer makes the optional early read take exactly one byte: "hello" then
        // leaves "ello".
        ByteSet buffer(1, 0);
        std::uint32_t count = 0;
        if (c.read_first) internet_read_file(*request, buffer, count);
        ByteSet body;
        // Only a body with a declared length that has not been read into and is complete comes
        // back whole; a header name in mixed case with extra blanks still counts as declared.
        EXPECT_EQ(internet_take_whole_body(*request, body), c.whole);
        if (!c.whole) {
            // A refused whole-body take must leave the output untouched, so the pieces read below
            // are the entire result.
            EXPECT_TRUE(body.empty());
            buffer.resize(1000);
            while (internet_read_file(*request, buffer, count), count > 0)
                body.insert(body.end(), buffer.begin(), buffer.begin() + count);
        }
        EXPECT_EQ(std::string(body.begin(), body.end()), c.body);
        EXPECT_EQ(internet_body_bytes_left(*request), 0u);
    }
}

}  // namespace
