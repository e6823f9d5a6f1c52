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

// The share path and the group key are trimmed and encoded, never dropped: whatever the
// announcement gives, the address keeps the site's own scheme, host and path.
TEST_F(StatusRowAddresses, ShareAndGroupAddressesKeepTheirHostAndScheme) {
    struct Case {
        const char* name;
        std::string read;   // as the announcement page gave it (GBK)
        const char* share;  // what follows "http://drive.example:81/s/"
        const char* key;    // what follows "http://group.example/wpa/qunwpa?idkey="
    } cases[] = {
        {"plain", "1mGrId-DeMo-sHaRe", "1mGrId-DeMo-sHaRe", "1mGrId-DeMo-sHaRe"},
        {"empty", "", "", ""},
        {"blanks around", "  1mGrId \t", "1mGrId", "1mGrId"},
        {"line breaks around", "\r\n1mGrId\r\n", "1mGrId", "1mGrId"},
        {"full-width blanks around", gbk("\xE3\x80\x80k7\xE3\x80\x80").bytes(), "k7", "k7"},
        {"a blank inside", "a b", "a%20b", "a%20b"},
        {"an access code behind it", "1mGrId?pwd=k7qa", "1mGrId%3Fpwd%3Dk7qa",
         "1mGrId%3Fpwd%3Dk7qa"},
        {"a fragment", "x#y", "x%23y", "x%23y"},
        {"unreserved marks", "a/b.c_d~e", "a/b.c_d~e", "a%2Fb.c_d~e"},
        {"dot segments", "/../x", "/../x", "%2F..%2Fx"},
        {"user information", "@evil.example/x", "%40evil.example/x", "%40evil.example%2Fx"},
        {"another scheme", "x?next=http://evil", "x%3Fnext%3Dhttp%3A//evil",
         "x%3Fnext%3Dhttp%3A%2F%2Fevil"},
        {"a backslash", "a\\b", "a%5Cb", "a%5Cb"},
        {"line breaks inside", "a\r\nb", "a%0D%0Ab", "a%0D%0Ab"},
        {"another query field", "k&x=1", "k%26x%3D1", "k%26x%3D1"},
        {"a percent sign", "a%20b", "a%2520b", "a%2520b"},
        {"Chinese (UTF-8 in the address)", gbk("分享").bytes(), "%E5%88%86%E4%BA%AB",
         "%E5%88%86%E4%BA%AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text read = Text::from_bytes(c.read);
        EXPECT_EQ(cloud_drive_share_address(read),
                  Text::from_bytes(std::string("http://drive.example:81/s/") + c.share));
        EXPECT_EQ(group_join_address(read),
                  Text::from_bytes(std::string("http://group.example/wpa/qunwpa?idkey=") + c.key));
    }
}

}  // namespace
