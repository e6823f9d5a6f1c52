/*
 * Checks how the start-up reads its announcement page. The block runs from the nav bar's class
 * attribute to the next div's. Each field lies between the first two copies of its marker inside
 * that block. The last test checks which announced versions count as newer.
 */
#include <gtest/gtest.h>

#include "app/startup_sequence.h"
#include "runtime/numbers.h"

namespace {

TEST(Announcement, FieldsAreCutBetweenTwoCopiesOfTheirMarkerInsideTheBlock) {
    const Text page =
        gbk("文本3outside文本3<nav class=\"nav nav2 fixedNavPos \">文本31.8文本3 文本4once"
            "文本10ten文本10文本1x文本1</nav><div class=\"headerCusRight\">文本4late文本4");
    const Text block = announcement_block(page);
    EXPECT_EQ(block,
              gbk("\">文本31.8文本3 文本4once文本10ten文本10文本1x文本1</nav><div class=\""));
    EXPECT_EQ(announcement_field(block, 3), gbk("1.8"));
    EXPECT_EQ(announcement_field(block, 4), Text{});  // once only in the block
    EXPECT_EQ(announcement_field(block, 10), gbk("ten"));
    // "文本1" also matches the start of "文本10".
    EXPECT_EQ(announcement_field(block, 1), gbk("0ten"));
    // Without the closing marker there is no block at all.
    EXPECT_EQ(announcement_block(gbk("nav nav2 fixedNavPos without its end")), Text{});
}

// The announced version (field 文本1) as the start-up reads it.
TEST(Announcement, OnlyAVersionNewerByMoreThanTheToleranceOffersTheUpdate) {
    struct Case {
        const char* field;
        bool offered;
    } cases[] = {
        {"1.7", false}, {"1.70000001", false}, {"1.7000002", true}, {"1.71", true},
        {"2", true},    {"1.6", false},        {"", false},         {"v1.8", false},
    };
    for (const Case& c : cases) {
        // The cases put the threshold just above 1.7: a difference of 1e-8 is tolerated and 2e-7
        // is not, and unreadable text offers nothing.
        EXPECT_EQ(is_newer_version(to_double(gbk(c.field))), c.offered) << c.field;
    }
}

}  // namespace
