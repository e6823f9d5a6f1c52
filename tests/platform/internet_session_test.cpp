#include "platform/internet_session.h"

#include <gtest/gtest.h>

#include "tests/support/loopback_server.h"

namespace {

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
        while (internet_read_file(*request, buffer, count), count > 0)
            read += count;
        EXPECT_EQ(read, c.left_before_reading);
        EXPECT_EQ(internet_body_bytes_left(*request), 0u);
    }
}

}  // namespace
