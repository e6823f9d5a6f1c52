// The tip window: the zone of the favourites card that opens it, its place, and its close.
#include <QTest>

#include "app/tip_window.h"
#include "program/tab_switching.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"

namespace {

constexpr std::string_view card = "收藏_打赏图片框";

class TipWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        place_window_or_control(main_window, {}, 120, 30);
        switch_tab("按钮_收藏");
    }

    // Moves the mouse over the card with the pointer at (x, y) of the card: the window at
    // 120,30, the panel at 6,56 in it, the card at 98,152 on the panel.
    void move_over_card(int x, int y) {
        services.pointer_x = 120 + 6 + 98 + x;
        services.pointer_y = 30 + 56 + 152 + y;
        // The event's own position is not what counts; it changes with every move (of every test),
        // since a move to where the pointer already is reports nothing.
        ++moves_;
        move_to(main_window, card, moves_, 1);
    }

  private:
    static inline int moves_ = 0;  // across tests: the pointer stays where it was
};

TEST(TipZone, BothEndsOfTheZoneAreInside) {
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {11, 221, true},   {140, 272, true}, {75, 250, true},  {10, 250, false},
        {141, 250, false}, {75, 220, false}, {75, 273, false}, {-5, -5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_in_tip_zone(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(TipWindowTest, MovingOverTheZoneOpensOneTipWindowCentredOverTheMainWindow) {
    move_over_card(10, 250);  // just outside
    EXPECT_FALSE(window_is_open(tip_window));

    move_over_card(11, 221);
    ASSERT_TRUE(window_is_open(tip_window));
    QWidget* const opened = window_widget(tip_window);
    // (653 - 472) / 2 = 90.5 and (653 - 415) / 2 = 119, truncated.
    EXPECT_EQ(property_int(tip_window, {}, property::left), 120 + 90);
    EXPECT_EQ(property_int(tip_window, {}, property::top), 30 + 119);
    // It belongs to the main window.
    EXPECT_EQ(opened->parentWidget(), window_widget(main_window));

    move_over_card(140, 272);
    EXPECT_EQ(window_widget(tip_window), opened);
}

TEST_F(TipWindowTest, AClickOnTheTipWindowClosesItAndTheZoneOpensItAgain) {
    move_over_card(60, 240);
    ASSERT_TRUE(window_is_open(tip_window));
    QTest::mouseClick(window_widget(tip_window), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(window_is_open(tip_window));

    move_over_card(60, 240);
    EXPECT_TRUE(window_is_open(tip_window));
}

TEST_F(TipWindowTest, TipWindowClosesWhenItLosesTheFocus) {
    move_over_card(60, 240);
    ASSERT_TRUE(window_is_open(tip_window));
    QWidget* const main = window_widget(main_window);
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return !window_is_open(tip_window); }, 2000));
    EXPECT_TRUE(window_is_open(main_window));
}

TEST_F(TipWindowTest, TipWindowGoesWithTheMainWindow) {
    move_over_card(60, 240);
    ASSERT_TRUE(window_is_open(tip_window));
    destroy_window(main_window);
    EXPECT_FALSE(window_is_open(tip_window));
}

}  // namespace
