// The test double of the user services, as the handler tests of the program rely on it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/user_services_recorder.h"

namespace {

TEST(UserServicesRecorder, IsInstalledWhileItLives) {
    // With no recorder alive, the free functions find no services installed and throw logic_error.
    EXPECT_THROW(message_box(gbk("x")), std::logic_error);
    {
        UserServicesRecorder services;
        EXPECT_EQ(&user_services(), &services);
        {
            // A nested recorder takes over, and when it ends the outer one is back, so installs
            // stack.
            UserServicesRecorder inner;
            EXPECT_EQ(&user_services(), &inner);
        }
        EXPECT_EQ(&user_services(), &services);
    }
    EXPECT_THROW(mouse_x(), std::logic_error);
}

TEST(UserServicesRecorder, AnswersAsScriptedAndCancelsWhenTheScriptEnds) {
    UserServicesRecorder services;
    // Each ok_cancel box takes the next answer in order. Once the two answers are used up, the
    // third box gets cancel.
    services.message_box_answers = {MessageResult::cancel, MessageResult::ok};
    services.folder_answers = {gbk("/home/ann/收藏")};
    services.pointer_x = 12;
    services.pointer_y = 34;

    // A box with only OK consumes no scripted answer, so the cancel is still first in line for the
    // next box.
    EXPECT_EQ(message_box(gbk("只有确定")), MessageResult::ok);  // takes no answer
    EXPECT_EQ(message_box(gbk("问"), MessageButtons::ok_cancel), MessageResult::cancel);
    EXPECT_EQ(message_box(gbk("问"), MessageButtons::ok_cancel), MessageResult::ok);
    EXPECT_EQ(message_box(gbk("问"), MessageButtons::ok_cancel), MessageResult::cancel);
    EXPECT_EQ(choose_folder(gbk("请选择收藏目录")), gbk("/home/ann/收藏"));
    // With the folder answers used up, choose_folder returns an empty Text.
    EXPECT_EQ(choose_folder(gbk("请选择收藏目录")), Text());
    EXPECT_EQ(mouse_x(), 12);
    EXPECT_EQ(mouse_y(), 34);
    shell_open(gbk("http://127.0.0.1/s/x"));
    shell_execute(ShellOperation::explore, gbk("/home/ann/收藏"));
    set_clipboard({{{"image/png", ByteSet{1, 2}}}});

    // All four boxes are recorded, including the one that took no answer.
    ASSERT_EQ(services.message_boxes.size(), 4u);
    EXPECT_EQ(services.message_boxes[0].text, gbk("只有确定"));
    EXPECT_EQ(services.message_boxes[0].buttons, MessageButtons::ok);
    EXPECT_EQ(services.folder_choosers,
              (std::vector<Text>{gbk("请选择收藏目录"), gbk("请选择收藏目录")}));
    EXPECT_EQ(services.shell_calls, (std::vector<UserServicesRecorder::ShellCall>{
                                        {ShellOperation::open, gbk("http://127.0.0.1/s/x")},
                                        {ShellOperation::explore, gbk("/home/ann/收藏")}}));
    ASSERT_EQ(services.clipboard_writes.size(), 1u);
    EXPECT_EQ(services.clipboard_writes[0].formats[0].first, "image/png");
}

}  // namespace
