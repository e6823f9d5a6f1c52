// The start-up against the local site announcing a newer version: the update offer.
#include <QTimer>

#include "runtime/files.h"
#include "tests/startup/startup_fixture.h"
#include "windows/open_windows.h"
#include "windows/window_events.h"

namespace {

struct NewerVersion {
    static std::vector<std::string> options() { return {"--announced-version", "9.9"}; }
};
using StartupWithANewerVersion = StartupWithSite<NewerVersion>;

const Text offer = gbk("发现新版本，是否进入下载界面？");

TEST_F(StartupWithANewerVersion, DeclinedOfferMarksTheUpdateLabelAndGoesOn) {
    services.message_box_answers = {MessageResult::cancel};
    start();

    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text, offer);
    EXPECT_EQ(services.message_boxes[0].buttons, MessageButtons::ok_cancel);
    EXPECT_EQ(globals.latest_version, 9.9);
    EXPECT_EQ(caption("标签_更新状态"), gbk("发现新版本"));
    EXPECT_EQ(property_int(main_window, "标签_更新状态", property::label_text_colour), 0xff0000);
    EXPECT_EQ(property_int(main_window, "标签_更新状态", property::pointer),
              property::pointer_hand);
    EXPECT_FALSE(window_is_open(update_window));

    // The rest of the sequence ran: pictures, totals and settings.
    EXPECT_EQ(globals.search_panel.total, 4984);
    EXPECT_FALSE(picture(1).empty());
    EXPECT_TRUE(file_exists(settings_file_path()));
    EXPECT_TRUE(file_exists(default_favourites_folder()));
}

TEST_F(StartupWithANewerVersion, AcceptedOfferShowsTheUpdateWindowThenEndsTheMainWindow) {
    services.message_box_answers = {MessageResult::ok};
    bool update_window_was_modal = false;
    // The update window goes once it is up, as the run time destroys a window. Page fetches
    // process events too, its own created event's among them, so the test waits for the
    // window to be shown rather than for the first turn of the event loop.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!window_is_open(update_window) || !window_widget(update_window)->isVisible()) return;
        user.stop();
        update_window_was_modal = window_widget(update_window)->isModal();
        // As the window manager's close does: outside any handler, inside the modal loop.
        window_widget(update_window)->close();
    });
    user.start(5);
    start();

    EXPECT_EQ(services.message_boxes.size(), 1u);
    EXPECT_TRUE(update_window_was_modal);
    EXPECT_FALSE(window_is_open(update_window));
    EXPECT_FALSE(window_is_open(main_window));
    // Nothing after the offer ran: no list page, no settings file, no folder.
    EXPECT_TRUE(globals.search_panel.latest_list.empty());
    EXPECT_EQ(globals.search_panel.search_mode, 0);
    EXPECT_FALSE(file_exists(settings_file_path()));
    EXPECT_FALSE(file_exists(default_favourites_folder()));
}

}  // namespace
