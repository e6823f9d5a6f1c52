// Properties, places, snapshots, the common dialog and the balloon on the tests' window.
#include <QImage>
#include <QWindow>
#include <stdexcept>

#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"
#include "windows/balloon_popup.h"
#include "windows/qt_user_services.h"

namespace {

class LoadedTestWindow : public WindowTest {
  protected:
    void SetUp() override {
        // Each pair binds a do-nothing handler; the empty name stands for the window itself, the
        // same empty name that place_window_or_control and property_int use below for the window's
        // own place. The handlers are bound before load_window runs.
        for (auto [control, event] : {std::pair{"", Event::created},
                                      {"", Event::will_be_destroyed},
                                      {"", Event::left_button_down},
                                      {"标签", Event::left_button_down},
                                      {"标签", Event::mouse_move},
                                      {"按钮", Event::click},
                                      {"编辑框", Event::character_typed}}) {
            bind_handler(test_window, control, event, [](const EventArgs&) {});
        }
        load_window(test_window);
    }
};

// Decodes the bytes window_snapshot returns as a BMP. Bytes that are not a BMP give a null image,
// so the size checks below fail instead of reading pixels from nothing.
QImage bmp_image(const ByteSet& bytes) {
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
}

// Every call here names something wrong: a control the window lacks, property number 99 that no
// control has, a property read as the wrong type (text from a progress position, an int or bytes
// from a caption), and a balloon shown on a control that is not one. Each must throw
// std::logic_error rather than return a default.
TEST_F(LoadedTestWindow, MistakesInPropertyAccessThrow) {
    EXPECT_THROW(property_int(test_window, "没有的控件", property::left), std::logic_error);
    EXPECT_THROW(property_int(test_window, "标签", 99), std::logic_error);
    EXPECT_THROW(set_property(test_window, "进度条", 99, 1), std::logic_error);
    EXPECT_THROW(property_text(test_window, "进度条", property::progress_position),
                 std::logic_error);
    EXPECT_THROW(property_int(test_window, "标签", property::label_caption), std::logic_error);
    EXPECT_THROW(property_bytes(test_window, "标签", property::label_caption), std::logic_error);
    EXPECT_THROW(show_balloon_tip(test_window, "标签", 1, 2, gbk("x")), std::logic_error);
}

// A destroyed window is not an error, unlike the mistakes above. Reads give zero or empty values,
// and writes, moves, snapshots, the dialog and the balloon do nothing, so services records no
// balloon and no file dialog.
TEST_F(LoadedTestWindow, WindowThatIsNotOpenReadsEmptyAndTakesNoWrites) {
    destroy_window(test_window);
    EXPECT_EQ(property_int(test_window, "进度条", property::progress_position), 0);
    EXPECT_EQ(property_text(test_window, "标签", property::label_caption), Text());
    EXPECT_EQ(property_bytes(test_window, "标签", property::label_picture), ByteSet());
    set_property(test_window, "标签", property::label_caption, gbk("x"));
    place_window_or_control(test_window, "", 1, 2);
    // window_handle still answers for the destroyed window, and a snapshot of it is an empty
    // ByteSet.
    EXPECT_TRUE(window_snapshot(window_handle(test_window)).empty());
    EXPECT_FALSE(show_common_dialog(test_window, "对话框"));
    show_balloon_tip(test_window, "气球", 1, 2, gbk("x"));
    EXPECT_TRUE(services.balloons.empty());
    EXPECT_TRUE(services.open_file_dialogs.empty());
}

// The loaded window stands at 20,30 and is 300×220. Moving it changes only left and top, and
// window_state reads back each state it was set to.
TEST_F(LoadedTestWindow, WindowPlaceAndState) {
    EXPECT_EQ(property_int(test_window, "", property::left), 20);
    EXPECT_EQ(property_int(test_window, "", property::top), 30);
    EXPECT_EQ(property_int(test_window, "", property::width), 300);
    EXPECT_EQ(property_int(test_window, "", property::height), 220);
    // place_window_or_control takes only a left and a top; the width check after it shows that a
    // move keeps the size.
    place_window_or_control(test_window, "", 140, 150);
    EXPECT_EQ(property_int(test_window, "", property::left), 140);
    EXPECT_EQ(property_int(test_window, "", property::top), 150);
    EXPECT_EQ(property_int(test_window, "", property::width), 300);

    EXPECT_EQ(property_int(test_window, "", property::window_state), property::window_state_normal);
    set_property(test_window, "", property::window_state, property::window_state_minimised);
    EXPECT_EQ(property_int(test_window, "", property::window_state),
              property::window_state_minimised);
    set_property(test_window, "", property::window_state, property::window_state_normal);
    EXPECT_EQ(property_int(test_window, "", property::window_state), property::window_state_normal);
}

// A control's left and top are read and written relative to its panel, not to the window.
TEST_F(LoadedTestWindow, ControlPlaceIsRelativeToItsPanel) {
    EXPECT_EQ(property_int(test_window, "按钮", property::left), 10);
    EXPECT_EQ(property_int(test_window, "按钮", property::top), 50);
    place_window_or_control(test_window, "按钮", 12, 60);
    EXPECT_EQ(property_int(test_window, "按钮", property::left), 12);
    EXPECT_EQ(property_int(test_window, "按钮", property::top), 60);
    EXPECT_EQ(property_int(test_window, "按钮", property::width), 60);
    // The button sits at 12,60 in its panel and at 112,70 in the window, so the panel's corner
    // lies at 112−12=100 and 70−60=10 within the window.
    EXPECT_EQ(widget(test_window, "按钮")->mapTo(window_widget(test_window), QPoint()),
              QPoint(112, 70));
}

// Each label property reads back exactly what was last written. An empty ByteSet clears the
// picture, and pointer_hand appears on the widget as Qt's pointing-hand cursor.
TEST_F(LoadedTestWindow, LabelPropertiesReadBackWhatWasWritten) {
    EXPECT_EQ(property_text(test_window, "标签", property::label_caption), gbk("标题"));
    // The picture reads back as the very bytes stored for it, byte for byte.
    EXPECT_EQ(property_bytes(test_window, "标签", property::label_picture),
              stored_picture("tab_selected.png"));
    set_property(test_window, "标签", property::label_caption, gbk("新的"));
    set_property(test_window, "标签", property::label_text_colour, 0xff0000);
    set_property(test_window, "标签", property::label_picture, ByteSet{});
    set_property(test_window, "标签", property::pointer, property::pointer_hand);
    EXPECT_EQ(property_text(test_window, "标签", property::label_caption), gbk("新的"));
    EXPECT_EQ(property_int(test_window, "标签", property::label_text_colour), 0xff0000);
    EXPECT_EQ(property_bytes(test_window, "标签", property::label_picture), ByteSet());
    EXPECT_EQ(property_int(test_window, "标签", property::pointer), property::pointer_hand);
    EXPECT_EQ(widget(test_window, "标签")->cursor().shape(), Qt::PointingHandCursor);
}

// window_snapshot encodes the shown rectangle of the window or control as a BMP: 300×220 for the
// whole window and 80×20 for the label.
TEST_F(LoadedTestWindow, SnapshotIsABitmapOfTheRectangleAsShown) {
    const QImage whole = bmp_image(window_snapshot(window_handle(test_window)));
    EXPECT_EQ(whole.size(), QSize(300, 220));
    const QImage label = bmp_image(window_snapshot(window_handle(test_window, "标签")));
    ASSERT_EQ(label.size(), QSize(80, 20));
    // The label's pixel 3,3 matches the window's pixel 8,8, so the label stands at 8−3=5 on both
    // axes, and its snapshot copies the pixels as they are shown.
    EXPECT_EQ(label.pixelColor(3, 3), whole.pixelColor(8, 8));
    const ByteSet bytes = window_snapshot(window_handle(test_window, "按钮"));
    // Only the BMP signature is checked here: the button's snapshot begins with the two bytes
    // "BM".
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "BM");
}

// A snapshot of listed controls leaves out what else lies there and draws them whole, also
// where their panel cuts them off; one larger than a decodable picture gives no bytes.
TEST_F(LoadedTestWindow, SnapshotOfListedControlsShowsThemAlone) {
    const std::string_view edit_box[] = {"编辑框"};
    const WindowHandle area = window_handle(test_window, "编辑框");
    // Listing controls draws only those controls into the area; the 150×30 result is the edit
    // box's own size.
    const ByteSet alone = window_snapshot(area, edit_box);
    EXPECT_EQ(bmp_image(alone).size(), QSize(150, 30));

    place_window_or_control(test_window, "按钮", 10, 10);  // over the edit box
    // A plain snapshot of the area now shows the button lying over the edit box. The snapshot that
    // lists only the edit box leaves the button out and stays unchanged.
    EXPECT_NE(window_snapshot(area), alone);
    EXPECT_EQ(window_snapshot(area, edit_box), alone);

    // The panel is 190 wide: a button 300 wide at 10 is cut off at 180 on the screen.
    const std::string_view button[] = {"按钮"};
    set_property(test_window, "按钮", property::width, 300);
    const QImage whole = bmp_image(window_snapshot(window_handle(test_window, "按钮"), button));
    ASSERT_EQ(whole.size(), QSize(300, 30));
    // At x=250, past the panel's cut at 180, the listed snapshot still shows the button's face,
    // the same colour as at x=50 inside the panel.
    EXPECT_NE(whole.pixelColor(250, 15), QColor(Qt::white));
    EXPECT_EQ(whole.pixelColor(250, 15), whole.pixelColor(50, 15));

    set_property(test_window, "按钮", property::height, 17000);
    EXPECT_TRUE(window_snapshot(window_handle(test_window, "按钮"), button).empty());
}

// Each show_common_dialog takes the next entry queued in services.open_file_answers. With none
// left it counts as cancelled: it returns false and leaves dialog_file_name as it was.
TEST_F(LoadedTestWindow, FileNameOfTheCommonDialogChangesOnlyOnOk) {
    services.open_file_answers.push_back(gbk("/home/ann/图片/猫.png"));
    EXPECT_TRUE(show_common_dialog(test_window, "对话框"));
    EXPECT_EQ(property_text(test_window, "对话框", property::dialog_file_name),
              gbk("/home/ann/图片/猫.png"));
    EXPECT_FALSE(show_common_dialog(test_window, "对话框"));  // cancelled
    EXPECT_EQ(property_text(test_window, "对话框", property::dialog_file_name),
              gbk("/home/ann/图片/猫.png"));
    // Both openings are recorded with the stored title and filter. The first starts from the
    // stored name /tmp/a.png and the second from the name chosen by the first. The filter is
    // passed still in its "|" form.
    ASSERT_EQ(services.open_file_dialogs.size(), 2u);
    EXPECT_EQ(services.open_file_dialogs[0].title, gbk("打开"));
    EXPECT_EQ(services.open_file_dialogs[0].filter, gbk("图片|*.png;*.jpg;"));
    EXPECT_EQ(services.open_file_dialogs[0].file_name, gbk("/tmp/a.png"));
    EXPECT_EQ(services.open_file_dialogs[1].file_name, gbk("/home/ann/图片/猫.png"));
}

// A name GBK cannot write (ö, Hangul, an emoji) comes back from the file-name property as
// the dialog gave it, also once written to the property as a text, and the next dialog
// starts from it.
TEST_F(LoadedTestWindow, FileNameOfTheCommonDialogKeepsWhatGbkLacks) {
    const char* const names[] = {"/tmp/björn 김/p.png", "/tmp/\xF0\x9F\x90\xBC/图.png",
                                 "/home/ann/图片/猫.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // to_wide_gbk turns the UTF-8 name into the Text form, and from_wide_gbk must give the
        // same UTF-8 back, escaped bytes included.
        const Text chosen = to_wide_gbk(name);
        services.open_file_answers.push_back(chosen);
        EXPECT_TRUE(show_common_dialog(test_window, "对话框"));
        EXPECT_EQ(property_text(test_window, "对话框", property::dialog_file_name), chosen);
        EXPECT_EQ(from_wide_gbk(property_text(test_window, "对话框", property::dialog_file_name)),
                  name);

        // Clearing the name and then writing it back as a Text shows that a write through the
        // property keeps these characters too, not only a name the dialog returned.
        set_property(test_window, "对话框", property::dialog_file_name, Text());
        set_property(test_window, "对话框", property::dialog_file_name, chosen);
        EXPECT_EQ(property_text(test_window, "对话框", property::dialog_file_name), chosen);
        // No answer is queued, so the dialog is cancelled, yet the opening it records starts from
        // the name just written.
        EXPECT_FALSE(show_common_dialog(test_window, "对话框"));  // cancelled
        EXPECT_EQ(services.open_file_dialogs.back().file_name, chosen);
    }
    // dialog_file_name is a text property, so reading it as an int or as bytes throws like the
    // other type mistakes.
    EXPECT_THROW(property_int(test_window, "对话框", property::dialog_file_name), std::logic_error);
    EXPECT_THROW(property_bytes(test_window, "对话框", property::dialog_file_name),
                 std::logic_error);
}

// The balloon gets the screen point and the text unchanged, together with the look stored for 气球
// in the loaded window: its colours, its shadow and its fade and show times.
TEST_F(LoadedTestWindow, BalloonShowsAtTheScreenPointInItsStoredLook) {
    show_balloon_tip(test_window, "气球", 300, 400, gbk("已复制本图片"));
    ASSERT_EQ(services.balloons.size(), 1u);
    const auto& balloon = services.balloons[0];
    EXPECT_EQ(balloon.x, 300);
    EXPECT_EQ(balloon.y, 400);
    EXPECT_EQ(balloon.text, gbk("已复制本图片"));
    EXPECT_EQ(balloon.look.face_colour, 0x102030u);
    EXPECT_EQ(balloon.look.face_end_colour, 0x405060u);
    EXPECT_EQ(balloon.look.border_colour, 0x708090u);
    EXPECT_EQ(balloon.look.highlight_colour, 0xa0b0c0u);
    EXPECT_TRUE(balloon.look.shadow);
    EXPECT_EQ(balloon.look.fade_in_ms, 10);
    EXPECT_EQ(balloon.look.show_time_ms, 20);
}

// The balloon stands where the pointer is: it takes no press, and where the screen shows no
// transparency its window is the bubble alone.
TEST(BalloonPopupTest, TakesNoPressAndCutsItsWindowToTheBubble) {
    // BalloonPopup is used here on its own, outside any window; mapFromGlobal below turns the
    // shown point 300,400 into the tip's place inside it.
    BalloonPopup balloon;
    balloon.show_at({300, 400}, QStringLiteral("已复制本图片"), BalloonLook{});
    ASSERT_NE(balloon.windowHandle(), nullptr);
    // Input transparency is set both as a flag on the native window and as a widget attribute, so
    // a press goes to whatever lies under the pointer.
    EXPECT_TRUE(balloon.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(balloon.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(balloon.mask().isEmpty());  // the offscreen screen blends transparency

    // cut_to_bubble(true) sets the mask that a screen without transparency needs, even though this
    // screen has transparency.
    balloon.cut_to_bubble(true);
    const QRegion shape = balloon.mask();
    // The tip in local coordinates: 2 pixels above it lies in the tail, while 12 pixels to its
    // left lies outside the bubble.
    const QPoint tip = balloon.mapFromGlobal(QPoint(300, 400));
    EXPECT_TRUE(shape.contains(tip + QPoint(0, -2)));              // the tail
    EXPECT_TRUE(shape.contains(QPoint(balloon.width() / 2, 15)));  // the face
    EXPECT_TRUE(shape.contains(QPoint(balloon.width() / 2, 0)));   // its border
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));                    // a round corner
    EXPECT_FALSE(shape.contains(tip + QPoint(-12, -2)));           // beside the tail
    // The bottom-right pixel belongs to the shadow, which the mask leaves out.
    EXPECT_FALSE(shape.contains(QPoint(balloon.width() - 1, balloon.height() - 1)));  // shadow
    // cut_to_bubble(false) clears the mask again.
    balloon.cut_to_bubble(false);
    EXPECT_TRUE(balloon.mask().isEmpty());
}

// qt_file_filter turns each "name|patterns" pair into a Qt entry "name (patterns)" and joins the
// entries with ";;". The patterns are split on ';' and joined with spaces, and a trailing ';' adds
// no empty pattern. Brackets and semicolons inside a name stay as they are, and an empty filter
// gives an empty one.
TEST(QtFileFilter, WindowsFilterBecomesQtFilter) {
    EXPECT_EQ(qt_file_filter(QStringLiteral("图片（*.jpg;*.png）|*.jpg;*.png;")),
              QStringLiteral("图片（*.jpg;*.png） (*.jpg *.png)"));
    EXPECT_EQ(qt_file_filter(QStringLiteral("a|*.a|b|*.b;*.c")),
              QStringLiteral("a (*.a);;b (*.b *.c)"));
    EXPECT_EQ(qt_file_filter(QString()), QString());
}

}  // namespace
