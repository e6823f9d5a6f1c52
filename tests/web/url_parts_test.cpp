#include "web/url_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlParts, HostPortAndPathOfAddresses) {
    struct Case {
        const char* address;
        const char* host;
        const char* host_with_port;
        int port;
        const char* path;
    } cases[] = {
        {"http://Pics.HOST:8080/Big/A.jpg?x=1", "pics.host", "pics.host:8080", 8080,
         "/Big/A.jpg?x=1"},
        {"https://a.b/x", "a.b", "a.b", 443, "/x"},
        {"HTTPS://A.B/X#f", "a.b", "a.b", 443, "/X#f"},
        {"http://host", "host", "host", 80, "/"},
        {"host/a.png", "host", "host", 80, "/a.png"},
        {"http://host?x=1", "host?x=1", "host?x=1", 80, "/"},
        {"http://user:pw@host/p", "user", "user:pw@host", 0, "/p"},
        {"http://user:8pw@host/p", "user", "user:8pw@host", 8, "/p"},
        // The port is read as decimal digits up to the first other character.
        {"http://q:8e1/x", "q", "q:8e1", 8, "/x"},
        {"http://q:80.9/x", "q", "q:80.9", 80, "/x"},
        {"http://中文.host/图.gif", "中文.host", "中文.host", 80, "/图.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const Text address = gbk(c.address);
        EXPECT_EQ(url_host_part(address), gbk(c.host));
        EXPECT_EQ(url_host_part(address, false, true), gbk(c.host_with_port));
        EXPECT_EQ(url_port(address), c.port);
        EXPECT_EQ(url_path_part(address), gbk(c.path));
    }
}

TEST(UrlParts, DomainOnlyAndLevels) {
    const Text address = gbk("https://a.b.c.d:81/x");
    EXPECT_EQ(url_host_part(address, true), gbk("c.d"));
    EXPECT_EQ(url_host_part(address, true, true), gbk("c.d:81"));
    EXPECT_EQ(url_host_part(gbk("http://localhost:5/"), true, true), gbk("localhost:5"));
    struct Case {
        int levels;
        bool domain_only;
        const char* host;
    } cases[] = {
        {0, false, "c.d"},     {0, true, "d"},     {1, false, "b.c.d"},  {1, true, "c.d"},
        {2, false, "a.b.c.d"}, {2, true, "b.c.d"}, {3, true, "a.b.c.d"}, {9, false, "a.b.c.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(url_host_part(gbk("https://a.b.c.d/x"), c.domain_only, false, c.levels),
                  gbk(c.host));
    }
    EXPECT_EQ(url_host_part(address, false, true, 1), gbk("b.c.d:81"));
    EXPECT_EQ(url_host_part(address, false, false, 1), gbk("b.c.d"));
}

TEST(UrlParts, ValueAfterTheFirstColon) {
    EXPECT_EQ(header_value_after_colon(gbk("user-agent:  X/1 ")), gbk("X/1"));
    EXPECT_EQ(header_value_after_colon(gbk("a: b: c")), gbk("b: c"));
    EXPECT_EQ(header_value_after_colon(gbk("no colon")), Text());
    EXPECT_EQ(header_value_after_colon(Text()), Text());
}

}  // namespace
