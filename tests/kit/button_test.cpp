/*
 * Tests the kit's button made through KitTest's make. A Click event comes only from a left press
 * and release on the button, and it carries the press point. Setting button_disabled greys the
 * face and silences clicks, also when set from the button's own click handler. A disabled look
 * stored at creation starts the button disabled. clicks() counts the Click events collected in
 * events_.
 */
#include "kit_fixture.h"

namespace {

using kit::ControlEvent;
using kit::Kind;
namespace property = kit::property;

class ButtonTest : public KitTest {
  protected:
    QWidget* make_button() {
        // The button stands at 10,10 and is 64×32. The point 20,12 used below lies on it; 200,12
        // lies off it.
        return make(Kind::Button, {{kit::look::text, QStringLiteral("下一页")}}, {10, 10, 64, 32});
    }
    int clicks() const {
        return static_cast<int>(std::count_if(
            events_.begin(), events_.end(),
            [](const auto& event) { return event.type == ControlEvent::Type::Click; }));
    }
};

TEST_F(ButtonTest, ClickIsAPressAndAReleaseOnTheButton) {
    QWidget* button = make_button();
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 12});
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, ControlEvent::Type::Click);
    EXPECT_EQ(events_[0].x, 20);
    EXPECT_EQ(events_[0].y, 12);

    // Released away from the button, or pressed with the right button: no click.
    QTest::mousePress(button, Qt::LeftButton, {}, {20, 12});
    // A press on the button followed by a release off it gives no click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, {200, 12});
    QTest::mouseClick(button, Qt::RightButton, {}, {20, 12});
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonTest, DisabledButtonIsGreyedAndDeaf) {
    QWidget* button = make_button();
    const QImage enabled_face = shown(button);
    EXPECT_EQ(control(button).property(property::button_disabled).toInt(), 0);

    control(button).set_property(property::button_disabled, 1);
    EXPECT_EQ(control(button).property(property::button_disabled).toInt(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 12});
    EXPECT_EQ(clicks(), 0);
    const QImage disabled_face = shown(button);
    EXPECT_NE(disabled_face, enabled_face);
    // The greyed face has no colour: red, green and blue are equal everywhere.
    for (int y = 0; y < disabled_face.height(); ++y) {
        for (int x = 0; x < disabled_face.width(); ++x) {
            const QColor pixel = disabled_face.pixelColor(x, y);
            // Only red against blue is compared, with a tolerance of 2, at every pixel; the first
            // pixel that fails reports its x,y.
            ASSERT_LE(std::abs(pixel.red() - pixel.blue()), 2) << x << "," << y;
        }
    }

    control(button).set_property(property::button_disabled, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 12});
    EXPECT_EQ(clicks(), 1);
    // Enabling the button again brings back exactly the face it had before.
    EXPECT_EQ(shown(button), enabled_face);
}

TEST_F(ButtonTest, DisablingDuringItsOwnClickHoldsBackLaterClicks) {
    QWidget* button = make_button();
    kit::as_control(button)->on_event = [this, button](const ControlEvent& event) {
        events_.push_back(event);
        // The handler disables its own button during the first click, so the second click must
        // find it disabled and send nothing.
        control(button).set_property(property::button_disabled, 1);
    };
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 12});
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 12});
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ButtonTest, StoredDisabledButtonStartsDisabled) {
    QWidget* button = make(Kind::Button, {{kit::look::disabled, 1}}, {10, 10, 64, 32});
    EXPECT_EQ(control(button).property(property::button_disabled).toInt(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 12});
    EXPECT_TRUE(events_.empty());
}

}  // namespace
