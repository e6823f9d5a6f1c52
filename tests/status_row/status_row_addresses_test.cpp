// The addresses handed to the browser: what of the announcement page may go into them.
#include <gtest/gtest.h>

#include "app/status_row_addresses.h"
#include "program/site_addresses.h"

namespace {

class StatusRowAddresses : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = site_hosts();
        override_site_hosts({gbk("site"), gbk("notice"), gbk("http://forum/t"),
                             gbk("drive.example:81"), gbk("group.example")});
    }
    void TearDown() override { override_site_hosts(saved_); }

  private:
    SiteHosts saved_;
};

// A path or key that could move the address to another host or scheme counts as none.
TEST_F(StatusRowAddresses, ShareAndGroupAddressesKeepTheirHostAndScheme) {
    struct Case {
        const char* read;   // as the announcement page gave it
        const char* share;  // the address of the share
        const char* group;  // the address of the group link
    } cases[] = {
        {"1mGrId-DeMo-sHaRe", "http://drive.example:81/s/1mGrId-DeMo-sHaRe",
         "http://group.example/wpa/qunwpa?idkey=1mGrId-DeMo-sHaRe"},
        {"", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
        {"a/b.c_d~e", "http://drive.example:81/s/a/b.c_d~e",
         "http://group.example/wpa/qunwpa?idkey="},
        {"@evil.example/x", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
        {"x#y", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
        {"x?next=http://evil", "http://drive.example:81/s/",
         "http://group.example/wpa/qunwpa?idkey="},
        {"a b", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
        {"a\\b", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
        {"a\r\nb", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
        {"k&x=1", "http://drive.example:81/s/", "http://group.example/wpa/qunwpa?idkey="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cloud_drive_share_address(gbk(c.read)), gbk(c.share)) << c.read;
        EXPECT_EQ(group_join_address(gbk(c.read)), gbk(c.group)) << c.read;
    }
    // Two-byte characters and a zero byte are no part of a share path or key.
    for (const Text& odd : {gbk("分享"), Text::from_bytes(std::string("ab\0cd", 5))}) {
        EXPECT_FALSE(is_safe_share_path(odd));
        EXPECT_FALSE(is_plain_token(odd));
    }
}

}  // namespace
