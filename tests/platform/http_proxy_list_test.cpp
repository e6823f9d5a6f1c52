/*
 * Checks proxy list parsing and the per-scheme choice. An entry with a scheme prefix serves only
 * that scheme and wins over a bare entry, a bare entry serves both schemes, a missing port becomes
 * 80, and a socks entry serves neither.
 */
#include "platform/http_proxy_list.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpProxyList, ChoosesTheEntryForTheScheme) {
    struct Case {
        const char* list;
        std::optional<ProxyServer> http, https;
    } cases[] = {
        {"http=127.0.0.1:8080", ProxyServer{"127.0.0.1", 8080}, std::nullopt},
        {"p:1", ProxyServer{"p", 1}, ProxyServer{"p", 1}},
        {"HTTP=a:1; https=b:2", ProxyServer{"a", 1}, ProxyServer{"b", 2}},
        {"https=b:2 any", ProxyServer{"any", 80}, ProxyServer{"b", 2}},
        {"http=http://[::1]:81/", ProxyServer{"[::1]", 81}, std::nullopt},
        {"[::1]", ProxyServer{"[::1]", 80}, ProxyServer{"[::1]", 80}},
        {"socks=s:1", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::optional<ProxyList> list = parse_proxy_list(c.list);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->for_scheme("http"), c.http);
        EXPECT_EQ(list->for_scheme("https"), c.https);
    }
    // Malformed lists give no list at all, for example empty values, ports outside 1 to 65535, a
    // URL in place of host and port, or doubled or missing names.
    for (const char* bad :
         {"", " ; ", "http=", "h:0", "h:65536", "h:8o", "https://h:1", "a=b=c", "h/x:1", "=h"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_proxy_list(bad));
    }
}

}  // namespace
