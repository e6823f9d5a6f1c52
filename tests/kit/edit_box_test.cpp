/*
 * Tests the edit box kind on the shared host window, typing into the widget the box hands its
 * focus to and comparing the recorded reports, the content property and what the box shows.
 * make_box swaps the fixture's hook for one that records every event and, for each typed
 * character, a Report holding the content read at that moment. Each report therefore shows the
 * text as it stood before that character went in.
 */
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "kit/kit_font.h"
#include "kit_fixture.h"

namespace {

using kit::ControlEvent;
using kit::Kind;
namespace property = kit::property;

// Each report with what the box held when it was made.
struct Report {
    // Character code as the event carries it: 8 for Backspace, 13 for Return or Enter, otherwise
    // the character's Unicode code point.
    int code;
    QString content_then;
    bool operator==(const Report&) const = default;
};

class EditBoxTest : public KitTest {
  protected:
    QWidget* make_box(kit::StoredLook look = {}) {
        QWidget* box = make(Kind::EditBox, look, {10, 10, 200, 32});
        // Replaces the hook that make installed, so it must push to events_ itself for the
        // fixture's record to stay whole.
        kit::as_control(box)->on_event = [this, box](const ControlEvent& event) {
            events_.push_back(event);
            if (event.type == ControlEvent::Type::CharTyped) {
                // Read inside the hook, before the box inserts the character, so the content lags
                // one character behind.
                reports_.push_back({event.char_code, content(box)});
            }
        };
        return box;
    }
    static QString content(QWidget* box) {
        return control(box).property(property::edit_content).toString();
    }
    // The widget that takes the keyboard: the box hands its focus to it.
    static QWidget* keyboard(QWidget* box) { return box->focusProxy(); }

    std::vector<Report> reports_;
};

TEST_F(EditBoxTest, ReportsEachCharacterBeforeItIsInserted) {
    QWidget* box = make_box();
    QTest::keyClicks(keyboard(box), "ab");
    EXPECT_EQ(reports_, (std::vector<Report>{{'a', ""}, {'b', "a"}}));
    EXPECT_EQ(content(box), "ab");

    reports_.clear();
    QTest::keyClick(keyboard(box), Qt::Key_Backspace);
    QTest::keyClick(keyboard(box), Qt::Key_Return);
    QTest::keyClick(keyboard(box), Qt::Key_Enter);
    // Each key reports over the content it found: Backspace reports 8 over "ab" and then deletes,
    // while a one-line box reports Return and Enter as 13 but inserts nothing, so "a" stays.
    EXPECT_EQ(reports_, (std::vector<Report>{{8, "ab"}, {13, "a"}, {13, "a"}}));
    EXPECT_EQ(content(box), "a");
}

TEST_F(EditBoxTest, DeleteArrowsAndOtherKeysThatTypeNothingReportNothing) {
    QWidget* box = make_box({{kit::look::text, "abc"}});
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_Up, Qt::Key_Down,
                              Qt::Key_Shift, Qt::Key_F5}) {
        QTest::keyClick(keyboard(box), key);
    }
    // Home puts the cursor before "a" so that Delete removes the first character, showing these
    // keys edit without reporting.
    QTest::keyClick(keyboard(box), Qt::Key_Home);
    QTest::keyClick(keyboard(box), Qt::Key_Delete);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(content(box), "bc");  // the keys still edit
}

TEST_F(EditBoxTest, InputMethodResultsAreReportedCharacterByCharacterBeforeInsertion) {
    QWidget* box = make_box({{kit::look::text, "x"}});
    QTest::keyClick(keyboard(box), Qt::Key_End);

    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(keyboard(box), &composing);
    EXPECT_TRUE(reports_.empty());  // a composition types nothing yet

    QInputMethodEvent result;
    result.setCommitString(QStringLiteral("你好😀"));
    QApplication::sendEvent(keyboard(box), &result);
    // A commit string is reported one code point at a time, each over the content before it; the
    // emoji, two UTF-16 units, comes as one report of 0x1f600.
    EXPECT_EQ(reports_, (std::vector<Report>{{0x4f60, "x"}, {0x597d, "x你"}, {0x1f600, "x你好"}}));
    EXPECT_EQ(content(box), QStringLiteral("x你好😀"));
}

TEST_F(EditBoxTest, SeveralLineBoxInsertsEnterAsANewLine) {
    QWidget* box = make_box({{kit::look::multiline, true}});
    // A multiline box hands its focus to a QPlainTextEdit, where Return is reported as 13 and then
    // inserted as a new line.
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(keyboard(box)), nullptr);
    QTest::keyClicks(keyboard(box), "a");
    QTest::keyClick(keyboard(box), Qt::Key_Return);
    QTest::keyClicks(keyboard(box), "b");
    EXPECT_EQ(reports_, (std::vector<Report>{{'a', ""}, {13, "a"}, {'b', "a\n"}}));
    EXPECT_EQ(content(box), "a\nb");
}

TEST_F(EditBoxTest, NeverReportsGettingTheFocus) {
    QWidget* box = make_box();
    // The host must be active for the click and setFocus to give the keyboard widget focus at all,
    // else the hasFocus check fails whatever the box reports.
    host_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    QTest::mouseClick(keyboard(box), Qt::LeftButton);
    box->setFocus();
    EXPECT_TRUE(keyboard(box)->hasFocus());
    EXPECT_TRUE(events_.empty());
}

TEST_F(EditBoxTest, ContentFontAndColourAreReadAsWritten) {
    QWidget* box = make_box({{kit::look::font_face, "幼圆"},
                             {kit::look::font_size, 26},
                             {kit::look::font_weight, 700},
                             {kit::look::text_colour, 0x000000}});
    const auto stored =
        kit::KitFont::from_bytes(control(box).property(property::edit_font).toByteArray());
    ASSERT_TRUE(stored);
    // The last member comes out true although the look sets none for it.
    EXPECT_EQ(*stored, (kit::KitFont{"幼圆", 26, 700, true}));

    const QByteArray swatch = kit::KitFont{"隶书", 26, 700, false}.to_bytes();
    control(box).set_property(property::edit_font, swatch);
    control(box).set_property(property::edit_text_colour, 0x0000ff);
    control(box).set_property(property::edit_content, QStringLiteral("文字"));
    EXPECT_EQ(control(box).property(property::edit_font).toByteArray(), swatch);
    EXPECT_EQ(control(box).property(property::edit_text_colour).toInt(), 0x0000ff);
    EXPECT_EQ(content(box), QStringLiteral("文字"));
    // Colour numbers hold red in their low byte, so 0x0000ff shows as QColor(255, 0, 0).
    EXPECT_EQ(keyboard(box)->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The stored size is applied as a pixel size.
    EXPECT_EQ(keyboard(box)->font().pixelSize(), 26);
    EXPECT_TRUE(reports_.empty());  // writing the content types nothing

    // Bytes that are no kit font are refused and the font stays.
    control(box).set_property(property::edit_font, QByteArray("Arial,12"));
    EXPECT_EQ(control(box).property(property::edit_font).toByteArray(), swatch);
}

TEST_F(EditBoxTest, SearchFieldKeepsTypingClearOfItsMagnifier) {
    QWidget* box = make(Kind::EditBox, {{kit::look::skin, "bjk"}, {kit::look::inset_left, 10}},
                        {0, 0, 283, 42});
    // The typing area is inset 10 on the left, 40 on the right and 4 at top and bottom: 283 - 10 -
    // 40 = 233 wide, 42 - 8 = 34 tall.
    EXPECT_EQ(keyboard(box)->geometry(), QRect(10, 4, 283 - 10 - 40, 42 - 8));
}

TEST_F(EditBoxTest, StoredSkinPictureIsTheFaceElseTheKitDrawsItsOwn) {
    QWidget* skinned =
        make(Kind::EditBox,
             {{kit::look::skin, "bjk"}, {kit::look::background, png_of({284, 40}, Qt::red)}},
             {0, 0, 283, 42});
    const QImage face = shown(skinned);
    // The 284 x 40 picture reaches every corner of the 283 x 42 box, so it is drawn over the whole
    // face rather than at its own size.
    for (const QPoint at : {QPoint(0, 0), QPoint(141, 20), QPoint(282, 41)}) {
        EXPECT_EQ(face.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    }
    QWidget* plain = make_box();
    // With no stored picture the box paints its own white face over the dark host.
    EXPECT_EQ(shown(plain).pixelColor(100, 16), QColor(Qt::white));
}

}  // namespace
