// The three windows as their definitions build them: places, stored texts and pictures,
// panels, and what lies on top of what.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <stdexcept>

#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"
#include "windows/qt_text.h"

namespace {

// The expected left, top, width and height of one control, as its properties report them.
struct Place {
    const char* control;
    int left, top, width, height;
};

// Each control is traced by name, so a failing property shows which control it belongs to.
void expect_places(std::string_view window, std::initializer_list<Place> places) {
    for (const Place& place : places) {
        SCOPED_TRACE(place.control);
        EXPECT_EQ(property_int(window, place.control, property::left), place.left);
        EXPECT_EQ(property_int(window, place.control, property::top), place.top);
        EXPECT_EQ(property_int(window, place.control, property::width), place.width);
        EXPECT_EQ(property_int(window, place.control, property::height), place.height);
    }
}

// childAt can return an unnamed inner widget, so the walk climbs to the nearest named ancestor. If
// none is found, the result is an empty string.
std::string control_at(std::string_view window, QPoint point) {
    QWidget* child = window_widget(window)->childAt(point);
    while (child && child->objectName().isEmpty())
        child = child->parentWidget();
    return child ? child->objectName().toStdString() : std::string();
}

TEST_F(MainWindowTest, WindowIsFramelessAndCentredOnTheScreen) {
    QWidget* window = window_widget(main_window);
    EXPECT_EQ(window->size(), QSize(653, 653));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowTitle(), "main");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Integer division centres the window. On an available area of 1024x768 at (0,0), the window
    // lies at ((1024-653)/2, (768-653)/2) = (185,57).
    EXPECT_EQ(window->pos(),
              screen.topLeft() + QPoint((screen.width() - 653) / 2, (screen.height() - 653) / 2));
}

TEST_F(MainWindowTest, ControlsLieAtTheirPlaces) {
    expect_places(main_window, {
                                   {"拖动窗口3", 0, 0, 650, 6},
                                   {"重载首页", 0, 6, 115, 50},
                                   {"按钮_搜索", 117, 6, 57, 45},
                                   {"按钮_收藏", 288, 6, 57, 45},
                                   {"拖动窗口1", 352, 0, 208, 48},
                                   {"关闭组件", 560, 6, 91, 38},
                                   {"本地编辑夹", 6, 56, 640, 534},
                                   {"搜索_进度条", 71, 462, 556, 10},
                                   {"套图_进度条", 71, 461, 556, 10},
                                   {"编辑_统计", 16, 480, 90, 32},
                                   {"编辑_页码", 226, 480, 80, 32},
                                   {"编辑_首页", 481, 480, 64, 32},
                                   {"编辑_本地图片", 562, 480, 64, 32},
                                   {"套图_跳页编辑框", 386, 480, 40, 32},
                                   {"搜索_搜索框", 185, 8, 283, 42},
                                   {"搜索_搜索按钮", 430, 16, 24, 24},
                                   {"收藏_打赏图片框", 98, 152, 424, 288},
                                   {"本地编辑_透明标签2", 39, 101, 270, 294},
                                   {"本地编辑_编辑框", 338, 96, 264, 184},
                                   {"本地编辑_重置", 258, 424, 56, 32},
                                   {"图片框_加入qq群", 544, 598, 96, 24},
                                   {"标签_公告", 22, 626, 616, 16},
                               });
    // The upper row of boxes uses lefts 322 and 482 where the lower row uses 320 and 480.
    const int lefts[] = {2, 160, 322, 482, 2, 160, 320, 480};
    // In each grid, boxes 1 to 4 form the upper row and boxes 5 to 8 sit at 272. For example,
    // tt_图片框6 gets left lefts[5] = 160 and top 272.
    for (auto [prefix, upper_top] : {std::pair{"ss", 72}, {"tt", 32}, {"sc", 32}}) {
        for (int k = 1; k <= 8; ++k) {
            const std::string box = std::string(prefix) + "_图片框" + std::to_string(k);
            expect_places(main_window,
                          {{box.c_str(), lefts[k - 1], k <= 4 ? upper_top : 272, 150, 180}});
        }
    }
    // The 15 swatches fill 5 columns in 3 rows. Swatch 7 gets column 6 % 5 = 1, so left 392, and
    // row 6 / 5 = 1, so top 344.
    const int swatch_lefts[] = {338, 392, 448, 504, 560};
    const int swatch_tops[] = {296, 344, 392};
    for (int n = 1; n <= 15; ++n) {
        const std::string swatch = "字体" + std::to_string(n);
        expect_places(main_window, {{swatch.c_str(), swatch_lefts[(n - 1) % 5],
                                     swatch_tops[(n - 1) / 5], 40, 40}});
    }
}

// Of the five panels, only the search panel is visible at start.
TEST_F(MainWindowTest, OnlyTheSearchPanelIsShownAtStart) {
    for (auto [panel, visible] :
         {std::pair{"搜索夹", 1}, {"套图夹", 0}, {"编辑夹", 0}, {"收藏夹", 0}, {"本地编辑夹", 0}}) {
        EXPECT_EQ(property_int(main_window, panel, property::panel_visible), visible) << panel;
    }
}

TEST_F(MainWindowTest, StoredTexts) {
    struct StoredText {
        const char* control;
        int number;
        const char* text;
    };
    // The number in each row chooses which text property is read, so label captions and kit label
    // texts are checked through different properties.
    const StoredText texts[] = {
        {"按钮_搜索", property::label_caption, "搜索"},
        {"按钮_编辑", property::label_caption, "编辑"},
        {"关闭组件", property::label_caption, ""},
        {"标签_累计使用", property::label_caption, "累计使用：999999"},
        {"标签_更新状态", property::label_caption, "已是最新版"},
        {"标签_公告", property::label_caption, "公告"},
        {"搜索_载入状态", property::kit_label_text, "载入中"},
        {"编辑_统计", property::kit_label_text, "共有0张图片"},
        {"套图_页码", property::kit_label_text, "4990/4490"},
        {"标签EX1", property::kit_label_text, "收藏目录："},
        {"收藏_目录编辑框", property::kit_label_text, ""},
        {"字体7", property::kit_label_text, "击"},
        {"字体15", property::kit_label_text, "体"},
        {"搜索_搜索框", property::edit_content, ""},
        {"本地编辑_通用对话框1", property::dialog_file_name, ""},
    };
    for (const StoredText& stored : texts) {
        // Stored texts come back in gbk form, so each expected literal is converted before
        // comparing.
        EXPECT_EQ(property_text(main_window, stored.control, stored.number), gbk(stored.text))
            << stored.control;
    }
    EXPECT_EQ(property_int(main_window, "按钮_套图", property::label_text_colour), 0x606060);
    EXPECT_EQ(property_int(main_window, "字体7", property::kit_label_text_colour), 0x0000ff);
    EXPECT_EQ(property_int(main_window, "字体9", property::kit_label_text_colour), 0x00ffff);
    EXPECT_EQ(property_int(main_window, "搜索_上一页", property::button_disabled), 0);
    // The sets panel has no count label.
    EXPECT_THROW(property_text(main_window, "套图_统计", property::kit_label_text),
                 std::logic_error);
}

TEST_F(MainWindowTest, StoredPictures) {
    // The same selected-tab bytes must appear on the search tab and on the editor's picture box.
    const ByteSet selected_tab = stored_picture("tab_selected.png");
    EXPECT_EQ(property_bytes(main_window, "按钮_搜索", property::label_picture), selected_tab);
    EXPECT_EQ(property_bytes(main_window, "按钮_套图", property::label_picture), ByteSet());
    EXPECT_EQ(property_bytes(main_window, "关闭组件", property::label_picture),
              stored_picture("close_strip_normal.png"));
    EXPECT_EQ(property_bytes(main_window, "本地编辑_图片框", property::picture), selected_tab);
    EXPECT_EQ(property_bytes(main_window, "收藏_打赏图片框", property::picture),
              stored_picture("favourites_card.png"));
    EXPECT_EQ(property_bytes(main_window, "ss_图片框1", property::picture), ByteSet());
}

TEST_F(MainWindowTest, SearchBoxFaceIsItsStoredSkinPicture) {
    const ByteSet stored = stored_picture("search_box_skin.png");
    // The stored file is decoded directly, and the ASSERT keeps a picture that fails to decode
    // from being compared as null.
    const QImage picture = QImage::fromData(stored.data(), int(stored.size()));
    ASSERT_FALSE(picture.isNull());
    QWidget* box = widget(main_window, "搜索_搜索框");
    // The picture stretched over the box, as the box is to show it where it is opaque.
    QImage expected(box->size(), QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps corners that the picture leaves uncovered below full alpha, so
    // the loop skips them.
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(expected.rect(), picture);
    }
    const QImage face = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int compared = 0;
    for (int y = 0; y < box->height(); ++y) {
        for (int x = 0; x < box->width(); ++x) {
            const QColor wanted = expected.pixelColor(x, y);
            if (wanted.alpha() < 255) continue;  // round corners: what lies below shows
            const QColor seen = face.pixelColor(x, y);
            // A summed channel difference of up to 6 allows small differences in how the stretched
            // picture is filtered.
            ASSERT_LE(std::abs(seen.red() - wanted.red()) +
                          std::abs(seen.green() - wanted.green()) +
                          std::abs(seen.blue() - wanted.blue()),
                      6)
                << x << "," << y;
            ++compared;
        }
    }
    // At least half of the box's 283x42 pixels, which is 5943, must be compared, so that a mostly
    // transparent face cannot pass.
    EXPECT_GT(compared, 283 * 42 / 2);
}

// Points are given in window coordinates: the panel offset (6,56) plus the control's place inside
// the panel. The button spans x 430 to 453, while the box spans 185 to 467.
TEST_F(MainWindowTest, PressesReachTheControlsOnTop) {
    // The magnifier at the right end of the search box belongs to the search button.
    EXPECT_EQ(control_at(main_window, QPoint(6 + 440, 56 + 26)), "搜索_搜索按钮");
    EXPECT_EQ(control_at(main_window, QPoint(6 + 300, 56 + 26)), "搜索_搜索框");
    EXPECT_EQ(control_at(main_window, QPoint(6 + 10, 56 + 100)), "ss_图片框1");

    set_property(main_window, "搜索夹", property::panel_visible, 0);
    set_property(main_window, "本地编辑夹", property::panel_visible, 1);
    // Over the editor's picture the overlay takes the press, but for a 5-pixel band.
    EXPECT_EQ(control_at(main_window, QPoint(6 + 40, 56 + 102)), "本地编辑_透明标签2");
    EXPECT_EQ(control_at(main_window, QPoint(6 + 308, 56 + 394)), "本地编辑_透明标签2");
    EXPECT_EQ(control_at(main_window, QPoint(6 + 36, 56 + 98)), "本地编辑_透明标签1");
}

TEST_F(MainWindowTest, ProgressPositionIsHeldWithin0To100) {
    // Writes are clamped: 150 reads back as 100 and -5 as 0, while the bounds themselves are kept.
    for (auto [written, read] : {std::pair{55, 55}, {150, 100}, {100, 100}, {-5, 0}, {0, 0}}) {
        set_property(main_window, "搜索_进度条", property::progress_position, written);
        EXPECT_EQ(property_int(main_window, "搜索_进度条", property::progress_position), read)
            << written;
    }
}

// The editor panel must be visible before the snapshot. Text written to the overlay label changes
// the snapshot's BMP bytes, so the snapshot includes the overlay.
TEST_F(MainWindowTest, SnapshotOfThePictureBoxHoldsWhatLiesOverIt) {
    set_property(main_window, "本地编辑夹", property::panel_visible, 1);
    const WindowHandle box = window_handle(main_window, "本地编辑_图片框");
    const ByteSet plain = window_snapshot(box);
    set_property(main_window, "本地编辑_透明标签1", property::kit_label_text, gbk("字字字"));
    const ByteSet with_text = window_snapshot(box);
    const QImage image = QImage::fromData(with_text.data(), int(with_text.size()), "BMP");
    EXPECT_EQ(image.size(), QSize(280, 304));
    EXPECT_NE(plain, with_text);
}

TEST_F(MainWindowTest, BalloonAndDialogCarryTheirStoredLook) {
    show_balloon_tip(main_window, "气球提示框1", 5, 6, gbk("无图片"));
    // ASSERT rather than EXPECT, because the lines after it index the first recorded balloon.
    ASSERT_EQ(services.balloons.size(), 1u);
    const BalloonLook& look = services.balloons[0].look;
    EXPECT_EQ(look.face_colour, 0xe1ffffu);
    EXPECT_EQ(look.face_end_colour, 0xffffffu);
    EXPECT_EQ(look.border_colour, 0xff8800u);
    EXPECT_EQ(look.highlight_colour, 0xffff00u);
    EXPECT_TRUE(look.shadow);
    EXPECT_EQ(look.fade_in_ms, 600);
    EXPECT_EQ(look.show_time_ms, 3000);

    show_common_dialog(main_window, "本地编辑_通用对话框1");
    // The dialog is recorded by the installed services rather than shown, so its title and filter
    // can be read back.
    ASSERT_EQ(services.open_file_dialogs.size(), 1u);
    EXPECT_EQ(services.open_file_dialogs[0].title, gbk("打开一张图片"));
    EXPECT_EQ(services.open_file_dialogs[0].filter,
              gbk("所有图片格式（*.jpg;*.png;*.ico;*.bmp;*.jpeg;*.dxf;*.tiff）|*.jpg;*.png;*.ico;"
                  "*.bmp;*.jpeg;*.dxf;*.tiff;"));
}

TEST_F(WindowTest, UpdateWindow) {
    // Idle handlers are bound before loading, as in each test of the secondary windows.
    bind_idle_handlers(update_window);
    load_window(update_window);
    EXPECT_EQ(window_widget(update_window)->size(), QSize(321, 450));
    EXPECT_EQ(window_widget(update_window)->windowTitle(), "111");
    expect_places(update_window, {{"标签1", 24, 56, 272, 40},
                                  {"标签_当前版本", 32, 64, 120, 24},
                                  {"标签_最新版本", 168, 64, 120, 24},
                                  {"标签_更新内容", 24, 120, 272, 248},
                                  {"标签4", 24, 392, 128, 32},
                                  {"标签_访问密码", 95, 393, 56, 30},
                                  {"超级按钮_更新", 203, 391, 92, 32}});
    EXPECT_EQ(property_text(update_window, "标签_更新内容", property::label_caption),
              gbk("更新内容："));
    EXPECT_EQ(property_text(update_window, "标签4", property::label_caption), gbk("访问密码："));
    EXPECT_EQ(property_int(update_window, "标签_访问密码", property::label_text_colour), 0x0000ff);
}

// Where a run-time label draws its caption: the bounds of its dark pixels.
QRect caption_area(std::string_view window, std::string_view label) {
    // The label is found by its object name, and grab renders it as currently painted.
    const QImage face =
        window_widget(window)->findChild<QWidget*>(to_qstring(label))->grab().toImage();
    QRect area;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            // Each pixel with lightness below 100 is joined into the area, so the result is the
            // bounding box of the dark pixels, or an empty QRect if there are none.
            if (face.pixelColor(x, y).lightness() < 100) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST_F(WindowTest, RunTimeLabelsLayTheirCaptionsOutAsStored) {
    bind_idle_handlers(update_window);
    load_window(update_window);
    const Text long_caption =
        gbk("更新内容更新内容更新内容更新内容更新内容更新内容更新内容更新内容");
    // Framed, from the top-left corner, wrapping at the label's width.
    set_property(update_window, "标签_更新内容", property::label_caption, long_caption);
    const QRect wrapped = caption_area(update_window, "标签_更新内容");
    EXPECT_LE(wrapped.left(), 6);
    EXPECT_LE(wrapped.top(), 6);
    // The caption wraps, which is what makes the text taller than one line.
    EXPECT_GT(wrapped.height(), 20);  // more than one line of the 12 px font
    // Unwrapped and centred from top to bottom: one line in the middle of its 24 px.
    set_property(update_window, "标签_当前版本", property::label_caption, long_caption);
    const QRect one_line = caption_area(update_window, "标签_当前版本");
    EXPECT_LT(one_line.height(), 16);
    // The single line must be centred within 3 px of 12, the middle of the label's 24 px height.
    EXPECT_NEAR(one_line.center().y(), 12, 3);
}

TEST_F(WindowTest, TipWindowIsItsPicture) {
    bind_idle_handlers(tip_window);
    load_window(tip_window);
    EXPECT_EQ(window_widget(tip_window)->size(), QSize(472, 415));
    // An empty control name reads the window's own properties, here its position.
    EXPECT_EQ(property_int(tip_window, "", property::left), 50);
    EXPECT_EQ(property_int(tip_window, "", property::top), 50);
}

}  // namespace
