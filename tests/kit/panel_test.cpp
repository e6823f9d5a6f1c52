/*
 * Tests the panel kind. Its panel_visible property shows or hides the panel and with it every
 * control made on it, and a hidden panel's controls take no presses. Its transparency decides
 * whether it paints its skin. Controls go on a panel by passing it to make as the parent.
 */
#include <QApplication>

#include "kit_fixture.h"

namespace {

using kit::ControlEvent;
using kit::Kind;
namespace property = kit::property;

class PanelTest : public KitTest {};

TEST_F(PanelTest, HiddenPanelHidesItsControlsAndTheyCannotBeReached) {
    QWidget* panel = make(Kind::Panel, {{kit::look::transparency, 0}}, {0, 0, 300, 200});
    QWidget* box = make(Kind::PictureBox, {}, {20, 20, 100, 100}, panel);
    QWidget* button = make(Kind::Button, {}, {150, 20, 64, 32}, panel);
    ASSERT_TRUE(box->isVisible());
    // A shown panel reads 1.
    EXPECT_EQ(control(panel).property(property::panel_visible).toInt(), 1);

    control(panel).set_property(property::panel_visible, 0);
    EXPECT_EQ(control(panel).property(property::panel_visible).toInt(), 0);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(button->isVisible());
    // A press where the box lay lands on the window, not on the box.
    QTest::mouseClick(&host_, Qt::LeftButton, {}, {50, 50});
    // 160, 30 lies on the button, which reports nothing either.
    QTest::mouseClick(&host_, Qt::LeftButton, {}, {160, 30});
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(host_.childAt(50, 50), nullptr);

    control(panel).set_property(property::panel_visible, 1);
    EXPECT_TRUE(box->isVisible());
    QTest::mouseClick(&host_, Qt::LeftButton, {}, {50, 50});
    const auto events = events_but_moves();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, ControlEvent::Type::LeftButtonDown);
    EXPECT_EQ(events[0].x, 30);  // in the box, which lies at 20,20 on the panel
}

TEST_F(PanelTest, StoredHiddenPanelStaysHiddenWhenItsWindowIsShown) {
    QWidget window;
    // A look with visible 0 keeps the panel hidden even though its window is shown afterwards.
    QWidget* panel = make(Kind::Panel, {{kit::look::visible, 0}}, {0, 0, 100, 100}, &window);
    make(Kind::Label, {}, {0, 0, 50, 20}, panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(control(panel).property(property::panel_visible).toInt(), 0);
}

TEST_F(PanelTest, TransparencyZeroDrawsNothingAnd255DrawsTheSkin) {
    QWidget* bare = make(Kind::Panel, {{kit::look::transparency, 0}}, {0, 0, 100, 100});
    QWidget* skinned = make(Kind::Panel, {{kit::look::transparency, 255}}, {100, 0, 100, 100});
    const QImage bare_face = shown(bare);
    EXPECT_EQ(bare_face.pixelColor(50, 50), QColor(0x20, 0x20, 0x20));
    // Near the top edge as well, so transparency 0 draws no border either.
    EXPECT_EQ(bare_face.pixelColor(50, 3), QColor(0x20, 0x20, 0x20));
    // Transparency 255 paints the skin, much lighter than the dark face.
    EXPECT_GT(shown(skinned).pixelColor(50, 50).lightness(), 200);
}

}  // namespace
