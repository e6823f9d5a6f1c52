// The status row's update label and group link, and the update window, against the local
// site announcing a newer version.
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/update_window.h"
#include "runtime/window_program.h"
#include "tests/startup/startup_fixture.h"

namespace {

struct NewerVersion {
    static std::vector<std::string> options() { return {"--announced-version", "9.9"}; }
};

const Text notes_of_the_site =
    gbk("更新内容：\r\nmemegrid 9.9 已发布\r\n\r\n1. 关键词搜不到时自动缩短，总能找到表情；"
        "\r\n\r\n2. 动图复制后粘贴到聊天窗口依然会动；\r\n\r\n3. 编辑器提供十五种字体样式；"
        "\r\n\r\n4. 修复若干问题，提升稳定性。");
const Text share_path_of_the_site = gbk("1mGrId-DeMo-sHaRe");

Text caption_of(std::string_view window, std::string_view label) {
    return property_text(window, label, property::label_caption);
}

// The main window without its start-up; the test sets what the start-up would have set.
class StatusRowTest : public MainWindowTest {
  protected:
    static void SetUpTestSuite() {
        site = std::make_unique<LocalMemeSite>(NewerVersion::options());
    }
    static void TearDownTestSuite() { site.reset(); }
    void SetUp() override {
        use_site_hosts(site->host());
        MainWindowTest::SetUp();
    }

    // What the start-up leaves after a declined offer of version 9.9.
    static void mark_update_found() {
        globals.latest_version = 9.9;
        set_property(main_window, "标签_更新状态", property::label_text_colour, update_link_colour);
    }
    static void press_update_label() { press(main_window, "标签_更新状态", 5, 5); }
    static void press_update_button() { press(update_window, "超级按钮_更新", 10, 10); }
    std::string host() const { return site->host(); }

    static inline std::unique_ptr<LocalMemeSite> site;
};

TEST_F(StatusRowTest, UpdateLabelDoesNothingWhileItIsNoLink) {
    globals.latest_version = 9.9;  // a newer version alone does not make the link
    press_update_label();
    EXPECT_FALSE(window_is_open(update_window));
    EXPECT_TRUE(window_is_open(main_window));
}

TEST_F(StatusRowTest, UpdateLabelOpensTheFilledUpdateWindowAndClosesTheMainWindow) {
    mark_update_found();
    place_window_or_control(main_window, {}, 100, 40);
    press_update_label();

    ASSERT_TRUE(window_is_open(update_window));
    EXPECT_FALSE(window_is_open(main_window));
    // Not owned by the main window, which is gone while it stays.
    EXPECT_EQ(window_widget(update_window)->parentWidget(), nullptr);
    // Centred over where the main window was: (653 - 321) / 2, (653 - 450) / 2 truncated.
    EXPECT_EQ(property_int(update_window, {}, property::left), 100 + 166);
    EXPECT_EQ(property_int(update_window, {}, property::top), 40 + 101);

    EXPECT_EQ(caption_of(update_window, "标签_更新内容"), notes_of_the_site);
    EXPECT_EQ(caption_of(update_window, "标签_访问密码"), gbk("k7qa"));
    EXPECT_EQ(caption_of(update_window, "标签_最新版本"), gbk("最新版本：9.9"));
    EXPECT_EQ(caption_of(update_window, "标签_当前版本"), gbk("当前版本：1.7"));
    EXPECT_EQ(globals.share_path, share_path_of_the_site);
}

TEST_F(StatusRowTest, UpdateButtonShowsTheCodeThenOpensTheShareThenCloses) {
    mark_update_found();
    press_update_label();
    // The box shows the code as the label holds it, not as the page gave it.
    set_property(update_window, "标签_访问密码", property::label_caption, gbk("码9"));
    // The share must not open before the box has been closed.
    services.message_box_answers = {};
    press_update_button();

    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text, gbk("链接访问密码：码9"));
    EXPECT_EQ(services.message_boxes[0].buttons, MessageButtons::ok);
    EXPECT_EQ(services.shell_calls,
              (std::vector<UserServicesRecorder::ShellCall>{
                  {ShellOperation::open,
                   Text::from_bytes("http://" + host() + "/s/") + share_path_of_the_site}}));
    EXPECT_FALSE(window_is_open(update_window));
}

TEST_F(StatusRowTest, UpdateWindowMovesByAPressOnItsFaceOutsideItsControls) {
    mark_update_found();
    press_update_label();
    ASSERT_TRUE(window_is_open(update_window));
    QWindow* window = window_widget(update_window)->windowHandle();
    ASSERT_NE(window, nullptr);
    // Presses go through the window, as real ones do: the widget under the point takes them.
    const auto press_at = [&](QPoint at) {
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    };
    press_at({10, 200});   // the face between the left edge and the notes
    press_at({160, 440});  // below the controls
    EXPECT_EQ(services.window_drags,
              (std::vector<std::string>{std::string(update_window), std::string(update_window)}));

    // The controls and the kit's title-bar buttons keep their presses.
    services.window_drags.clear();
    press_at({100, 200});  // the notes label
    EXPECT_TRUE(services.window_drags.empty());
    press_at({321 - 2 - 14, 12});  // the close button
    EXPECT_TRUE(services.window_drags.empty());
    EXPECT_FALSE(window_is_open(update_window));
}

TEST_F(StatusRowTest, ProgramEndsWhenTheUpdateWindowOpenedFromTheStatusRowCloses) {
    mark_update_found();
    press_update_label();
    QTimer::singleShot(0, [] { press_update_button(); });
    run_message_loop();  // returns once no window is left
    EXPECT_FALSE(window_is_open(update_window));
    EXPECT_FALSE(window_is_open(main_window));
    EXPECT_EQ(services.shell_calls.size(), 1u);
}

TEST_F(StatusRowTest, UnreadableAnnouncementLeavesTheFieldsEmptyAndOpensTheBareShare) {
    mark_update_found();
    globals.latest_version = 2;
    globals.share_path = gbk("earlier");
    const std::string down = unused_local_host();
    use_site_hosts(down);
    press_update_label();

    EXPECT_EQ(caption_of(update_window, "标签_更新内容"),
              gbk("更新内容：\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(caption_of(update_window, "标签_访问密码"), Text{});
    EXPECT_EQ(caption_of(update_window, "标签_最新版本"), gbk("最新版本：2"));
    EXPECT_EQ(globals.share_path, Text{});
    press_update_button();
    ASSERT_EQ(services.shell_calls.size(), 1u);
    EXPECT_EQ(services.shell_calls[0].target, Text::from_bytes("http://" + down + "/s/"));
}

TEST_F(StatusRowTest, GroupPictureOpensTheGroupLink) {
    struct Case {
        Text key;
        std::string idkey;
    } cases[] = {
        {gbk("5f3c9a1e7b42d2046c88e1f0"), "5f3c9a1e7b42d2046c88e1f0"},
        {Text{}, ""},                                     // no announcement at start
        {gbk("x@evil.example/"), "x%40evil.example%2F"},  // encoded, not left out
    };
    for (const Case& c : cases) {
        globals.group_key = c.key;
        services.shell_calls.clear();
        press(main_window, "图片框_加入qq群", 20, 10);
        EXPECT_EQ(services.shell_calls,
                  (std::vector<UserServicesRecorder::ShellCall>{
                      {ShellOperation::open,
                       Text::from_bytes("http://" + host() + "/wpa/qunwpa?idkey=" + c.idkey)}}))
            << to_utf8(c.key);
    }
    EXPECT_TRUE(window_is_open(main_window));
}

// The whole road: the start-up's declined offer makes the label a link.
using StartupWithANewerVersion = StartupWithSite<NewerVersion>;

TEST_F(StartupWithANewerVersion, DeclinedOfferLetsTheUpdateLabelOpenTheUpdateWindow) {
    services.message_box_answers = {MessageResult::cancel};
    start();
    ASSERT_EQ(services.message_boxes.size(), 1u);
    press(main_window, "标签_更新状态", 5, 5);

    ASSERT_TRUE(window_is_open(update_window));
    EXPECT_FALSE(window_is_open(main_window));
    EXPECT_EQ(caption_of(update_window, "标签_更新内容"), notes_of_the_site);
    EXPECT_EQ(caption_of(update_window, "标签_最新版本"), gbk("最新版本：9.9"));
}

TEST_F(StartupWithANewerVersion, AcceptedOfferShowsTheFilledUpdateWindow) {
    services.message_box_answers = {MessageResult::ok};
    Text notes_shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Once shown: its created event has filled it by then.
        if (!window_is_open(update_window) || !window_widget(update_window)->isVisible()) return;
        user.stop();
        notes_shown = caption_of(update_window, "标签_更新内容");
        press(update_window, "超级按钮_更新", 10, 10);
    });
    user.start(5);
    start();
    EXPECT_EQ(notes_shown, notes_of_the_site);
    EXPECT_FALSE(window_is_open(update_window));
    EXPECT_FALSE(window_is_open(main_window));
}

}  // namespace
