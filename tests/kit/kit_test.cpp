/*
 * Tests what every kind of kit control shares when made by kit::create_control on the fixture's
 * host. It covers the lookup from definition names to kinds, the place properties that write and
 * read a widget's geometry, and how the Window kind becomes a face that fills its window beneath
 * the other controls, lets presses through and can draw title buttons. The last test checks only
 * which installed family the font system matches for some face names.
 */
#include <QFontInfo>

#include "kit_fixture.h"

namespace {

using kit::Kind;
namespace property = kit::property;

class KitControlsTest : public KitTest {};

TEST_F(KitControlsTest, EveryKindIsMadeByItsDefinitionNameWithItsPlaceAsProperties) {
    // Each definition name, ending in EX, paired with the kind it must look up as.
    const std::pair<const char*, Kind> kinds[] = {
        {"窗口EX", Kind::Window},    {"按钮EX", Kind::Button},
        {"标签EX", Kind::Label},     {"图片框EX", Kind::PictureBox},
        {"编辑框EX", Kind::EditBox}, {"进度条EX", Kind::ProgressBar},
        {"分组框EX", Kind::Panel},
    };
    for (const auto& [name, kind] : kinds) {
        ASSERT_EQ(kit::kind_from_name(QString::fromUtf8(name)), kind) << name;
        // Made with an empty look, each control is shown at once and named after the name passed
        // in.
        QWidget* widget = kit::create_control(kind, QStringLiteral("搜索_上一页"), {}, &host_);
        kit::Control* control = kit::as_control(widget);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(widget->objectName(), QStringLiteral("搜索_上一页"));
        EXPECT_TRUE(widget->isVisible()) << name;
        if (kind == Kind::Window) continue;  // it covers its window
        control->set_property(property::left, 154);
        control->set_property(property::top, 480);
        control->set_property(property::width, 64);
        control->set_property(property::height, 32);
        // left, top, width and height each set one side of the geometry and read back the values
        // written.
        EXPECT_EQ(widget->geometry(), QRect(154, 480, 64, 32)) << name;
        EXPECT_EQ(control->property(property::left).toInt(), 154);
        EXPECT_EQ(control->property(property::top).toInt(), 480);
        EXPECT_EQ(control->property(property::width).toInt(), 64);
        EXPECT_EQ(control->property(property::height).toInt(), 32);
        // A number the kind does not have reads as nothing and writes nothing.
        EXPECT_FALSE(control->property(99).isValid());
        control->set_property(99, 1);
    }
    // A name without the EX ending is no kind.
    EXPECT_EQ(kit::kind_from_name(QStringLiteral("标签")), std::nullopt);
    // A widget that is no kit control gives nullptr.
    EXPECT_EQ(kit::as_control(&host_), nullptr);
}

TEST_F(KitControlsTest, WindowFaceCoversItsWindowBelowTheControlsAndLetsPressesThrough) {
    QWidget* button = make(Kind::Button, {}, {10, 10, 64, 32});
    QWidget* face =
        make(Kind::Window, {{kit::look::background, png_of({400, 300}, Qt::magenta)}}, {});
    // The face takes the host's whole rectangle whatever place is given, and follows the host when
    // it is resized.
    EXPECT_EQ(face->geometry(), host_.rect());
    host_.resize(500, 350);
    EXPECT_EQ(face->geometry(), QRect(0, 0, 500, 350));

    // The picture keeps its own size: beyond it the face shows the kit's face colour.
    const QImage window = shown(&host_);
    EXPECT_EQ(window.pixelColor(300, 200), QColor(Qt::magenta));
    EXPECT_EQ(window.pixelColor(399, 299), QColor(Qt::magenta));
    EXPECT_EQ(window.pixelColor(400, 200), QColor("#f4f6f9"));
    EXPECT_EQ(window.pixelColor(300, 300), QColor("#f4f6f9"));
    // Made after the button, the face still lies beneath it.
    EXPECT_NE(window.pixelColor(40, 25), QColor(Qt::magenta));  // the button stays on top
    // childAt skips the face, so a point that only the face covers has no child.
    EXPECT_EQ(host_.childAt(300, 300), nullptr);                // presses reach the window
    EXPECT_EQ(host_.childAt(40, 25), button);
}

TEST_F(KitControlsTest, WindowFaceFollowsAWindowThatGrowsAfterItWasPainted) {
    // The picture, decoded at the first paint, stays at its own size; the face grows with
    // the window and shows its colour where the picture does not reach.
    make(Kind::Window, {{kit::look::background, png_of({100, 80}, Qt::magenta)}}, {});
    host_.resize(100, 80);
    // Shown first at 100 x 80, so the picture is decoded at that paint, before the window grows.
    EXPECT_EQ(shown(&host_).pixelColor(90, 70), QColor(Qt::magenta));
    host_.resize(400, 300);
    const QImage grown = shown(&host_);
    EXPECT_EQ(grown.pixelColor(90, 70), QColor(Qt::magenta));
    EXPECT_EQ(grown.pixelColor(390, 290), QColor("#f4f6f9"));
}

TEST_F(KitControlsTest, WindowFaceDrawsTheTitleButtonsItsLookAsksFor) {
    QWidget window;
    window.resize(321, 450);
    make(Kind::Window, {{kit::look::title_buttons, QStringList{"minimise", "close"}}}, {}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Probes 2 + 14 px in from the right edge (x 305) and a further 28 px left (x 277), both at y
    // 12.
    QWidget* close = window.childAt(321 - 2 - 14, 12);
    QWidget* minimise = window.childAt(321 - 2 - 28 - 14, 12);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(close, minimise);
    // Clicking close hides the window.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(KitControlsTest, WindowsFontFacesComeOutAsInstalledFonts) {
    const std::pair<const char*, const char*> faces[] = {
        {"微软雅黑", "WenQuanYi Micro Hei"},
        {"宋体", "WenQuanYi Micro Hei"},
        {"幼圆", "WenQuanYi Zen Hei"},
        {"隶书", "AR PL UKai CN"},
    };
    for (const auto& [face, installed] : faces) {
        // QFontInfo gives the family actually matched, so each face name must resolve to the given
        // installed family where the test runs.
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(face))).family(), installed) << face;
    }
}

}  // namespace
