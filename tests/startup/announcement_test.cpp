#include <gtest/gtest.h>

#include "app/startup_sequence.h"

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
    EXPECT_EQ(announcement_block(gbk("nav nav2 fixedNavPos without its end")), Text{});
}

}  // namespace
