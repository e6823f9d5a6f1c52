/*
 * Tests the label kind: its text, font and colour properties, a font's bytes carried through an
 * edit box and back, its left-press reports, and where and how it draws its text. Drawing is
 * judged against the host's dark face. A label with transparency 0 and no glow paints only its
 * letters, so the box around every pixel that differs from the face shows where the text lies.
 */
#include "kit/kit_font.h"
#include "kit_fixture.h"

namespace {

using kit::ControlEvent;
using kit::Kind;
namespace property = kit::property;

class LabelTest : public KitTest {
  protected:
    // The bounding box of the pixels that differ from the host's dark face.
    static QRect drawn_area(const QImage& face) {
        // Grows by 1 x 1 rectangles, so an image that matches the face everywhere gives an empty
        // QRect.
        QRect area;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                if (face.pixelColor(x, y) != QColor(0x20, 0x20, 0x20)) area |= QRect(x, y, 1, 1);
            }
        }
        return area;
    }
    // Transparency 0 leaves the face bare, and white letters without glow stand out from it, so
    // only glyph pixels count.
    static kit::StoredLook bare_text(const QString& text) {
        return {{kit::look::text, text},
                {kit::look::transparency, 0},
                {kit::look::font_glow, false},
                {kit::look::text_colour, 0xffffff}};
    }
};

TEST_F(LabelTest, TextFontAndColourAreReadAsWrittenAndFontsCopyBetweenKinds) {
    QWidget* swatch = make(Kind::Label,
                           {{kit::look::text, QStringLiteral("击")},
                            {kit::look::font_face, QStringLiteral("幼圆")},
                            {kit::look::font_size, 26},
                            {kit::look::font_weight, 700},
                            {kit::look::font_glow, false},
                            {kit::look::text_colour, 0x0000ff}},
                           {0, 0, 40, 40});
    QWidget* label = make(Kind::Label, {}, {50, 0, 200, 40});
    QWidget* box = make(Kind::EditBox, {}, {50, 50, 200, 40});

    EXPECT_EQ(control(swatch).property(property::label_text).toString(), QStringLiteral("击"));
    EXPECT_EQ(control(swatch).property(property::label_text_colour).toInt(), 0x0000ff);
    // A label made with no font in its look reads back the default KitFont.
    EXPECT_EQ(
        *kit::KitFont::from_bytes(control(label).property(property::label_font).toByteArray()),
        kit::KitFont{});  // 宋体 12 px regular with a glow

    // The swatch's font goes to the edit box and from there to the label, whole.
    control(box).set_property(property::edit_font, control(swatch).property(property::label_font));
    control(box).set_property(property::edit_text_colour,
                              control(swatch).property(property::label_text_colour));
    control(label).set_property(property::label_font, control(box).property(property::edit_font));
    control(label).set_property(property::label_text_colour,
                                control(box).property(property::edit_text_colour));
    EXPECT_EQ(control(label).property(property::label_font),
              control(swatch).property(property::label_font));
    EXPECT_EQ(control(label).property(property::label_text_colour).toInt(), 0x0000ff);

    control(label).set_property(property::label_text, QStringLiteral("载入中."));
    EXPECT_EQ(control(label).property(property::label_text).toString(), QStringLiteral("载入中."));
    // A colour with its high byte set (no colour) reads back as the 32-bit value written.
    control(label).set_property(property::label_text_colour, qlonglong{0xff000000});
    EXPECT_EQ(control(label).property(property::label_text_colour).toInt(),
              static_cast<int>(0xff000000));
}

TEST_F(LabelTest, ReportsLeftPressesEvenWhenNotDrawn) {
    QWidget* label = make(Kind::Label, {{kit::look::transparency, 0}}, {10, 10, 24, 24});
    // The right press is not reported; the left one gives its point within the label.
    QTest::mouseClick(label, Qt::RightButton, {}, {3, 4});
    QTest::mouseClick(label, Qt::LeftButton, {}, {5, 6});
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, ControlEvent::Type::LeftButtonDown);
    EXPECT_EQ(events_[0].x, 5);
    EXPECT_EQ(events_[0].y, 6);
    // Nothing is drawn, yet the left press above was still reported.
    EXPECT_EQ(drawn_area(shown(label)), QRect());
}

TEST_F(LabelTest, LayoutsPlaceTheTextAsStored) {
    const QRect place(0, 0, 120, 80);
    // Centred both ways.
    kit::StoredLook centred = bare_text("W");
    centred[kit::look::align_h] = "centre";
    centred[kit::look::align_v] = "centre";
    const QRect centred_text = drawn_area(shown(make(Kind::Label, centred, place)));
    ASSERT_FALSE(centred_text.isEmpty());
    // A 120 x 80 place centres on (60, 40); the tolerances allow for the glyph's own shape.
    EXPECT_NEAR(centred_text.center().x(), 60, 2);
    EXPECT_NEAR(centred_text.center().y(), 40, 3);

    // From the top-left corner, wrapping at the label's width.
    kit::StoredLook top_left = bare_text(QStringLiteral("字字字字字字字字字字字字字字字字"));
    top_left[kit::look::align_v] = "top";
    const QRect wrapped = drawn_area(shown(make(Kind::Label, top_left, place)));
    EXPECT_LE(wrapped.left(), 2);
    EXPECT_LE(wrapped.top(), 3);
    EXPECT_GT(wrapped.height(), 20);  // more than one 12 px line

    // Without wrapping the same text stays on one line.
    top_left[kit::look::wrap] = false;
    // On one line the text stays under 16 px tall.
    EXPECT_LT(drawn_area(shown(make(Kind::Label, top_left, place))).height(), 16);
}

TEST_F(LabelTest, DefaultFontGlowsWhiteAroundTheLetters) {
    kit::StoredLook look = bare_text(QStringLiteral("字"));
    look[kit::look::text_colour] = 0x000000;
    look[kit::look::font_glow] = true;
    QWidget* glowing = make(Kind::Label, look, {0, 0, 40, 20});
    look[kit::look::font_glow] = false;
    QWidget* plain = make(Kind::Label, look, {0, 30, 40, 20});

    // Highest lightness of any pixel, from 0 to 255.
    const auto lightest = [](const QImage& face) {
        int lightest = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x)
                lightest = std::max(lightest, face.pixelColor(x, y).lightness());
        }
        return lightest;
    };
    EXPECT_LE(lightest(shown(plain)), 0x20);  // black letters on the dark face
    // The glow lights pixels well above both the face and the black letters.
    EXPECT_GT(lightest(shown(glowing)), 160);
}

TEST_F(LabelTest, OpaqueLabelHasAWhiteFace) {
    QWidget* label = make(Kind::Label, {{kit::look::text, "x"}}, {0, 0, 48, 16});
    // With no transparency in its look the label fills its place with white; the top-right corner
    // pixel lies clear of the letter.
    EXPECT_EQ(shown(label).pixelColor(47, 0), QColor(Qt::white));
}

}  // namespace
