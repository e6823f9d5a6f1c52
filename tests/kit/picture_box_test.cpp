#include "kit/picture_placement.h"
#include "kit_fixture.h"

namespace {

using kit::ControlEvent;
using kit::Kind;
namespace property = kit::property;

TEST(PicturePlacement, FitsOrStretchesByDisplayMode) {
    const QRect box(0, 0, 150, 180);
    struct Case {
        QSize picture;
        int mode;
        QRect placed;
    };
    const Case cases[] = {
        {{40, 20}, kit::display_fitted, {55, 80, 40, 20}},     // fits: own size, centred
        {{150, 180}, kit::display_fitted, {0, 0, 150, 180}},   // exactly the box
        {{300, 100}, kit::display_fitted, {0, 65, 150, 50}},   // too wide: shrunk, proportions kept
        {{100, 360}, kit::display_fitted, {50, 0, 50, 180}},   // too tall
        {{429, 288}, kit::display_fitted, {0, 40, 150, 100}},  // the shrunk side truncates
        {{40, 20}, kit::display_stretched, box},
        {{300, 100}, kit::display_stretched, box},
        {{40, 20}, 0, box},  // any other mode stretches
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::picture_placement(c.picture, box, c.mode), c.placed)
            << c.picture.width() << "x" << c.picture.height() << " mode " << c.mode;
    }
    EXPECT_EQ(kit::picture_placement({40, 20}, QRect(10, 20, 150, 180), kit::display_fitted),
              QRect(65, 100, 40, 20));
}

class PictureBoxTest : public KitTest {
  protected:
    QWidget* make_box(kit::StoredLook look) {
        return make(Kind::PictureBox, look, {10, 10, 150, 180});
    }
    static QColor at(QWidget* box, int x, int y) { return shown(box).pixelColor(x, y); }
};

TEST_F(PictureBoxTest, DisplayModesFitAndStretch) {
    const QByteArray small_red = png_of({40, 20}, Qt::red);
    QWidget* fitted = make_box({{kit::look::display_mode, 2}, {kit::look::skin, "baise"}});
    control(fitted).set_property(property::picture, small_red);
    EXPECT_EQ(at(fitted, 75, 90), QColor(Qt::red));
    EXPECT_EQ(at(fitted, 56, 81), QColor(Qt::red));
    EXPECT_EQ(at(fitted, 53, 90), QColor(Qt::white));  // the skin's face around it
    EXPECT_EQ(at(fitted, 75, 78), QColor(Qt::white));

    QWidget* stretched = make_box({{kit::look::display_mode, 1}});
    control(stretched).set_property(property::picture, small_red);
    EXPECT_EQ(at(stretched, 0, 0), QColor(Qt::red));
    EXPECT_EQ(at(stretched, 149, 179), QColor(Qt::red));

    // A wide picture shrinks to the box's width and is centred in its height.
    control(fitted).set_property(property::picture, png_of({300, 100}, Qt::blue));
    EXPECT_EQ(at(fitted, 1, 90), QColor(Qt::blue));
    EXPECT_EQ(at(fitted, 148, 90), QColor(Qt::blue));
    EXPECT_EQ(at(fitted, 75, 60), QColor(Qt::white));
    EXPECT_EQ(at(fitted, 75, 120), QColor(Qt::white));
}

TEST_F(PictureBoxTest, PictureReadsBackAsWrittenAndEmptyClears) {
    const QByteArray stored = png_of({20, 20}, Qt::green);
    QWidget* box = make_box({{kit::look::picture, stored}});
    EXPECT_EQ(control(box).property(property::picture).toByteArray(), stored);
    EXPECT_EQ(at(box, 75, 90), QColor(Qt::green));

    control(box).set_property(property::picture, QByteArray());
    EXPECT_TRUE(control(box).property(property::picture).toByteArray().isEmpty());
    EXPECT_EQ(at(box, 75, 90), QColor(0x20, 0x20, 0x20));  // nothing drawn

    // Bytes that hold no picture are kept as written; nothing is shown.
    const QByteArray page("<html>not a picture</html>");
    control(box).set_property(property::picture, page);
    EXPECT_EQ(control(box).property(property::picture).toByteArray(), page);
    EXPECT_EQ(at(box, 75, 90), QColor(0x20, 0x20, 0x20));
}

TEST_F(PictureBoxTest, AnimatedGifPlaysItsFramesUnlessAnimationIsOff) {
    const QByteArray gif = gif_of({8, 8}, {Qt::red, Qt::blue}, 5);
    QWidget* playing = make_box({{kit::look::picture, gif}});
    QWidget* still = make_box({{kit::look::animate, false}, {kit::look::picture, gif}});
    EXPECT_EQ(at(playing, 75, 90), QColor(Qt::red));

    // The second frame comes after the first one's delay, then the first again.
    QTRY_COMPARE_WITH_TIMEOUT(at(playing, 75, 90), QColor(Qt::blue), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(at(playing, 75, 90), QColor(Qt::red), 2000);
    EXPECT_EQ(at(still, 75, 90), QColor(Qt::red));

    // A still picture written over the animation stops it.
    control(playing).set_property(property::picture, png_of({8, 8}, Qt::green));
    QTest::qWait(150);
    EXPECT_EQ(at(playing, 75, 90), QColor(Qt::green));
}

TEST_F(PictureBoxTest, ReportsPressesAndMovesWithTheirPlace) {
    QWidget* box = make_box({});
    QTest::mousePress(box, Qt::LeftButton, {}, {12, 34});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {12, 34});
    QTest::mousePress(box, Qt::RightButton, {}, {56, 78});
    QTest::mouseRelease(box, Qt::RightButton, {}, {56, 78});
    const auto presses = events_but_moves();
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].type, ControlEvent::Type::LeftButtonDown);
    EXPECT_EQ(QPoint(presses[0].x, presses[0].y), QPoint(12, 34));
    EXPECT_EQ(presses[1].type, ControlEvent::Type::RightButtonDown);
    EXPECT_EQ(QPoint(presses[1].x, presses[1].y), QPoint(56, 78));

    // Moves are reported with no button held.
    QTest::mouseMove(box, {90, 100});
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back().type, ControlEvent::Type::MouseMove);
    EXPECT_EQ(QPoint(events_.back().x, events_.back().y), QPoint(90, 100));

    // Dragged out of the box with a button held: the moves outside are not over the box.
    events_.clear();
    QTest::mousePress(box, Qt::RightButton, {}, {90, 100});
    QTest::mouseMove(box, {200, 100});
    QTest::mouseRelease(box, Qt::RightButton, {}, {200, 100});
    for (const ControlEvent& event : events_) {
        EXPECT_TRUE(QRect(0, 0, 150, 180).contains(event.x, event.y)) << event.x << "," << event.y;
    }
}

TEST_F(PictureBoxTest, DoubleClickGivesOneLeftPress) {
    QWidget* box = make_box({});
    QTest::mouseDClick(box, Qt::LeftButton, {}, {20, 20});
    const auto presses = std::count_if(events_.begin(), events_.end(), [](const auto& event) {
        return event.type == ControlEvent::Type::LeftButtonDown;
    });
    EXPECT_EQ(presses, 1);
}

}  // namespace
