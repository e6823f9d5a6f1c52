// The local editor on the main window as its definition builds it, driven by real mouse and
// key input, with recorded user services: opening, typing, swatches, placement, baking,
// reset, back and the copy of the result.
#include <unistd.h>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "kit/kit_font.h"
#include "pictures/picture_decoding.h"
#include "program/tab_switching.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"

namespace {

constexpr std::string_view picture_box = "本地编辑_图片框";
constexpr std::string_view text_label = "本地编辑_透明标签1";
constexpr std::string_view overlay = "本地编辑_透明标签2";
constexpr std::string_view edit_box = "本地编辑_编辑框";
constexpr const char* panels[] = {"搜索夹", "套图夹", "编辑夹", "收藏夹", "本地编辑夹"};

const Text help_text = gbk(
    "\r\n\r\n\r\n\r\n  说明：\r\n\r\n  1、打开一张需要编辑的图片\r\n\r\n  "
    "2、在右侧编辑框输入内容\r\n\r\n"
    "  3、单击图片上所要加入文字的位置\r\n\r\n  注意：\r\n\r\n     新建文字后，之前加入的文字不\r\n"
    " 可更改。");

ByteSet picture_file(int width, int height, QColor colour, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) ADD_FAILURE() << "cannot write " << format;
    return ByteSet(bytes.begin(), bytes.end());
}

ByteSet png_picture(int width, int height, QColor colour = Qt::green) {
    return picture_file(width, height, colour, "PNG");
}

QImage image_of(const ByteSet& bytes) {
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

// How many pixels of the picture are close to the colour.
int pixels_near(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 60 &&
                std::abs(pixel.green() - colour.green()) < 60 &&
                std::abs(pixel.blue() - colour.blue()) < 60) {
                ++count;
            }
        }
    }
    return count;
}

// Whether every pixel of the area is the picture's green, the label's red or a blend of
// the two, as the text's smoothed edges are; anything else came from another control.
bool only_green_and_red(const QImage& image, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.blue() > 40 || std::abs(pixel.red() + pixel.green() - 255) > 60) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << pixel.name().toStdString();
                return false;
            }
        }
    }
    return true;
}

// The peak of this process's resident memory in KiB, restarted from now by restart_peak.
long peak_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}
void restart_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Rect {
    int left, top, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
        return out << r.left << "," << r.top << " " << r.width << "x" << r.height;
    }
};

class EditorTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("memegrid-editor-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        switch_tab("按钮_编辑");
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    // A file in the test's folder (in a folder of it, for a name with "/"); its path as the
    // dialog gives it, every character kept.
    Text write_file(const std::string& name, const ByteSet& bytes) {
        const std::filesystem::path path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return to_wide_gbk(path.string());
    }

    void open_file(const Text& path) {
        services.open_file_answers.push_back(path);
        press(main_window, "本地编辑_打开文件", 20, 20);
    }

    static void click(std::string_view button) { press(main_window, button, 5, 5); }

    static std::string shown_panel() {
        std::string shown;
        for (const char* panel : panels) {
            if (property_int(main_window, panel, property::panel_visible)) shown += panel;
        }
        return shown;
    }
    static ByteSet shown_picture() {
        return property_bytes(main_window, picture_box, property::picture);
    }
    static Text label_text(std::string_view label) {
        return property_text(main_window, label, property::kit_label_text);
    }
    static Text typed() { return property_text(main_window, edit_box, property::edit_content); }
    static void type(std::string_view text) {
        set_property(main_window, edit_box, property::edit_content, gbk(text));
    }
    static Rect rect_of(std::string_view control) {
        return {property_int(main_window, control, property::left),
                property_int(main_window, control, property::top),
                property_int(main_window, control, property::width),
                property_int(main_window, control, property::height)};
    }
    static QWidget* keyboard() { return widget(main_window, edit_box)->focusProxy(); }

    // Puts the mouse over a point of the editor panel and presses the overlay there.
    void press_overlay_at(int panel_x, int panel_y) {
        services.pointer_x = property_int(main_window, {}, property::left) +
                             property_int(main_window, "本地编辑夹", property::left) + panel_x;
        services.pointer_y = property_int(main_window, {}, property::top) +
                             property_int(main_window, "本地编辑夹", property::top) + panel_y;
        press(main_window, overlay, 10, 10);
    }

    std::filesystem::path folder_;
};

TEST_F(EditorTest, OpeningEmptyShowsTheEditorWithTheHelpTextOnly) {
    globals.editor_opened_picture = png_picture(3, 3);
    set_property(main_window, text_label, property::kit_label_text, gbk("旧"));
    type("旧");

    click("编辑_本地图片");

    EXPECT_EQ(shown_panel(), "本地编辑夹");
    EXPECT_TRUE(shown_picture().empty());
    EXPECT_EQ(typed(), Text());
    EXPECT_EQ(label_text(text_label), Text());
    EXPECT_EQ(label_text(overlay), help_text);
    EXPECT_EQ(help_text.size(), 173u);
    EXPECT_EQ(globals.editor_opened_picture, png_picture(3, 3));
    EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, 304}));
    // The tab that led here stays the selected one.
    EXPECT_EQ(property_bytes(main_window, "按钮_编辑", property::label_picture),
              frame_pictures().selected_tab);
}

TEST_F(EditorTest, EachTemplateBoxOpensItsPictureStretchedIntoTheBox) {
    for (int box = 1; box <= 8; ++box) {
        SCOPED_TRACE(box);
        const std::string name = "sc_图片框" + std::to_string(box);
        const ByteSet template_picture = png_picture(40 + box, 30);
        set_property(main_window, name, property::picture, template_picture);
        switch_tab("按钮_编辑");
        type("字");
        set_property(main_window, text_label, property::kit_label_text, gbk("字"));
        set_property(main_window, overlay, property::kit_label_text, gbk("帮助"));

        press(main_window, name, 30, 30);

        EXPECT_EQ(shown_panel(), "本地编辑夹");
        EXPECT_EQ(shown_picture(), template_picture);
        EXPECT_EQ(globals.editor_opened_picture, template_picture);
        EXPECT_EQ(typed(), Text());
        EXPECT_EQ(label_text(text_label), Text());
        EXPECT_EQ(label_text(overlay), gbk("帮助"));  // an opened template keeps the overlay
        EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, 304}));
    }
    EXPECT_TRUE(services.balloons.empty());
}

TEST_F(EditorTest, EmptyTemplateBoxSaysSoAndOpensNothing) {
    globals.editor_opened_picture = png_picture(3, 3);
    services.pointer_x = 321;
    services.pointer_y = 456;

    press(main_window, "sc_图片框5", 30, 30);

    EXPECT_EQ(shown_panel(), "编辑夹");
    ASSERT_EQ(services.balloons.size(), 1u);
    EXPECT_EQ(services.balloons[0].text, gbk("无图片"));
    EXPECT_EQ(services.balloons[0].x, 321);
    EXPECT_EQ(services.balloons[0].y, 456);
    EXPECT_EQ(globals.editor_opened_picture, png_picture(3, 3));
}

TEST_F(EditorTest, OpenedFileSizesTheBoxByItsProportionsAtWidth280) {
    struct Case {
        int width, height;
        int box_height;
    };
    // 47 / 35 is rounded to a double before the product: 375.99999999999994 truncates.
    const Case cases[] = {{500, 333, 186}, {35, 47, 375}, {100, 400, 1120}, {280, 304, 304}};
    click("编辑_本地图片");
    type("留下");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const ByteSet bytes = png_picture(c.width, c.height);
        open_file(
            write_file(std::to_string(c.width) + "x" + std::to_string(c.height) + ".png", bytes));

        EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, c.box_height}));
        EXPECT_EQ(shown_picture(), bytes);
        EXPECT_EQ(globals.editor_opened_picture, bytes);
        // Overlay and text label cover the box from where they were.
        EXPECT_EQ(rect_of(overlay), (Rect{39, 101, 280, c.box_height}));
        EXPECT_EQ(rect_of(text_label), (Rect{34, 96, 280, c.box_height}));
        EXPECT_EQ(label_text(overlay), Text());
        EXPECT_EQ(typed(), gbk("留下"));
    }
    ASSERT_EQ(services.open_file_dialogs.size(), std::size(cases));
    EXPECT_EQ(services.open_file_dialogs[0].title, gbk("打开一张图片"));
    EXPECT_EQ(services.open_file_dialogs[0].filter,
              gbk("所有图片格式（*.jpg;*.png;*.ico;*.bmp;*.jpeg;*.dxf;*.tiff）|"
                  "*.jpg;*.png;*.ico;*.bmp;*.jpeg;*.dxf;*.tiff;"));
    EXPECT_EQ(services.open_file_dialogs[0].file_name, Text());

    // A template opened afterwards is stretched into the file's box size.
    const ByteSet template_picture = png_picture(150, 180);
    set_property(main_window, "sc_图片框1", property::picture, template_picture);
    click("本地编辑_返回");
    press(main_window, "sc_图片框1", 30, 30);
    EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, 304}));
    EXPECT_EQ(shown_picture(), template_picture);
}

TEST_F(EditorTest, IconAndTiffFilesOpenAsTheDialogOffersThem) {
    struct Case {
        const char* format;
        int width, height;
        int box_height;
    };
    const Case cases[] = {{"ICO", 64, 48, 210}, {"TIFF", 500, 333, 186}};
    click("编辑_本地图片");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const ByteSet bytes = picture_file(c.width, c.height, Qt::blue, c.format);
        open_file(write_file(std::string("opened.") + c.format, bytes));

        EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, c.box_height}));
        EXPECT_EQ(shown_picture(), bytes);
        EXPECT_EQ(globals.editor_opened_picture, bytes);
        // The box shows the picture: blue over the whole box, as any picture would be.
        const QImage shown = image_of(window_snapshot(window_handle(main_window, picture_box)));
        EXPECT_GT(pixels_near(shown, Qt::blue), shown.width() * shown.height() * 9 / 10);
    }
    EXPECT_TRUE(services.balloons.empty());
}

// A file in a folder whose name GBK cannot write opens as any other: the dialog gives its
// name with every character kept, and so the editor reads it.
TEST_F(EditorTest, FileNamedBeyondGbkOpens) {
    const char* const folders[] = {"björn 김", "\xF0\x9F\x90\xBC 表情", "ö"};
    click("编辑_本地图片");
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const ByteSet bytes = png_picture(200, 100, Qt::magenta);
        open_file(write_file(std::string(folder) + "/p.png", bytes));

        EXPECT_TRUE(services.balloons.empty());
        EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, 140}));
        EXPECT_EQ(shown_picture(), bytes);
        EXPECT_EQ(globals.editor_opened_picture, bytes);
        const QImage shown = image_of(window_snapshot(window_handle(main_window, picture_box)));
        EXPECT_GT(pixels_near(shown, Qt::magenta), shown.width() * shown.height() * 9 / 10);
    }
}

TEST_F(EditorTest, CancelledOrUnreadableOpenLeavesTheEditorAsItWas) {
    click("编辑_本地图片");
    const ByteSet first = png_picture(500, 333);
    open_file(write_file("第一张.png", first));
    click("本地编辑_新建文字");
    const ByteSet baked = shown_picture();
    ASSERT_NE(baked, first);

    struct Case {
        const char* what;
        Text answer;  // empty: the dialog is cancelled
    };
    const std::string drawing = "0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n0\nEOF\n";
    const Case cases[] = {
        {"cancelled", Text()},
        {"missing", to_wide_gbk((folder_ / "gone.png").string())},
        {"not a picture", write_file("notes.png", ByteSet{'n', 'o', 't', 'e'})},
        {"truncated", write_file("half.png", ByteSet(first.begin(), first.begin() + 20))},
        {"a drawing", write_file("plan.dxf", ByteSet(drawing.begin(), drawing.end()))},
    };
    services.pointer_x = 321;
    services.pointer_y = 456;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.balloons.clear();
        if (c.answer.empty()) {
            press(main_window, "本地编辑_打开文件", 20, 20);
        } else {
            open_file(c.answer);
        }
        EXPECT_EQ(shown_picture(), baked);
        EXPECT_EQ(globals.editor_opened_picture, first);
        EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, 280, 186}));
        // A cancel says nothing; a file that cannot be opened is named so at the mouse.
        if (c.answer.empty()) {
            EXPECT_TRUE(services.balloons.empty());
        } else {
            ASSERT_EQ(services.balloons.size(), 1u);
            EXPECT_EQ(services.balloons[0].text, gbk("无法打开此图片"));
            EXPECT_EQ(services.balloons[0].x, 321);
            EXPECT_EQ(services.balloons[0].y, 456);
        }
    }
    EXPECT_EQ(services.open_file_dialogs.size(), std::size(cases) + 1);
}

TEST_F(EditorTest, TypedTextLagsOneCharacterUntilThePictureIsPressed) {
    click("编辑_本地图片");
    QTest::keyClicks(keyboard(), "a");
    EXPECT_EQ(label_text(text_label), Text());
    QTest::keyClicks(keyboard(), "b");
    EXPECT_EQ(label_text(text_label), gbk("a"));
    QTest::keyClick(keyboard(), Qt::Key_Backspace);
    EXPECT_EQ(typed(), gbk("a"));
    EXPECT_EQ(label_text(text_label), gbk("ab"));

    // Keys that type nothing change the box only.
    QTest::keyClick(keyboard(), Qt::Key_Home);
    QTest::keyClick(keyboard(), Qt::Key_Delete);
    EXPECT_EQ(typed(), Text());
    EXPECT_EQ(label_text(text_label), gbk("ab"));

    // Placing the text shows the whole of it.
    QTest::keyClicks(keyboard(), "xy");
    press_overlay_at(100, 150);
    EXPECT_EQ(label_text(text_label), gbk("xy"));
}

TEST_F(EditorTest, SwatchGivesEditBoxAndLabelItsFontAndColour) {
    click("编辑_本地图片");
    type("文字");
    set_property(main_window, text_label, property::kit_label_text, gbk("文"));
    const auto font_of = [](const ByteSet& bytes) {
        return kit::KitFont::from_bytes(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size())));
    };
    // Both start in the middle row's font, in black.
    EXPECT_EQ(font_of(property_bytes(main_window, text_label, property::kit_label_font))->face,
              "幼圆");

    struct Case {
        int swatch;
        const char* face;
        int colour;
    };
    for (const Case& c : {Case{7, "幼圆", 0x0000ff}, Case{3, "微软雅黑", 0xffff00},
                          Case{15, "隶书", 0xffffff}, Case{11, "隶书", 0x000000}}) {
        SCOPED_TRACE(c.swatch);
        const std::string swatch = "字体" + std::to_string(c.swatch);
        press(main_window, swatch, 20, 20);

        for (const ByteSet& font :
             {property_bytes(main_window, edit_box, property::edit_font),
              property_bytes(main_window, text_label, property::kit_label_font)}) {
            const auto decoded = font_of(font);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->face, c.face);
            EXPECT_EQ(decoded->pixel_size, 26);
            EXPECT_EQ(decoded->weight, 700);
            EXPECT_FALSE(decoded->glow);
        }
        EXPECT_EQ(property_int(main_window, edit_box, property::edit_text_colour), c.colour);
        EXPECT_EQ(property_int(main_window, text_label, property::kit_label_text_colour), c.colour);
        EXPECT_EQ(typed(), gbk("文字"));
        EXPECT_EQ(label_text(text_label), gbk("文"));
    }
    // Reset, back and a new opening keep the last choice.
    click("本地编辑_重置");
    click("本地编辑_返回");
    click("编辑_本地图片");
    EXPECT_EQ(property_int(main_window, text_label, property::kit_label_text_colour), 0x000000);
    EXPECT_EQ(font_of(property_bytes(main_window, text_label, property::kit_label_font))->face,
              "隶书");
}

TEST_F(EditorTest, PressOnThePicturePlacesTheLabelAtTheMouse) {
    struct Case {
        int x, y;
        Rect label;
    };
    const Case cases[] = {
        {100, 150, {100, 150, 214, 250}},
        {39, 101, {39, 101, 275, 299}},
        {313, 399, {313, 399, 1, 1}},
        {318, 404, {318, 404, 0, 0}},  // past the box's edge: the label shows nothing
    };
    click("编辑_本地图片");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        press_overlay_at(c.x, c.y);
        EXPECT_EQ(rect_of(text_label), c.label);
        EXPECT_EQ(label_text(overlay), Text());
    }
}

TEST_F(EditorTest, BakeDrawsTheTextIntoThePictureAndStartsANewText) {
    click("编辑_本地图片");
    open_file(write_file("white.png", png_picture(280, 304, Qt::white)));
    press(main_window, "字体7", 20, 20);  // red
    press_overlay_at(60, 120);
    QTest::keyClicks(keyboard(), "WWW");

    click("本地编辑_新建文字");

    const QImage baked = image_of(shown_picture());
    ASSERT_FALSE(baked.isNull());
    EXPECT_EQ(baked.size(), QSize(280, 304));  // the overlay's area after a file open
    // The whole typed text went in, its last letter included.
    EXPECT_GT(pixels_near(baked, Qt::red), 150);
    EXPECT_EQ(typed(), Text());
    EXPECT_EQ(label_text(text_label), Text());
    EXPECT_EQ(rect_of(text_label), rect_of(overlay));

    // A second bake snapshots the picture the first made: the red stays.
    click("本地编辑_新建文字");
    EXPECT_GT(pixels_near(image_of(shown_picture()), Qt::red), 150);

    // Reset discards every bake; the label keeps its place, font and colour.
    click("本地编辑_重置");
    EXPECT_EQ(shown_picture(), png_picture(280, 304, Qt::white));
    EXPECT_EQ(rect_of(text_label), rect_of(overlay));
    EXPECT_EQ(property_int(main_window, text_label, property::kit_label_text_colour), 0x0000ff);
}

// Before any swatch press the label wears the middle row's font, which has no glow: black
// text baked into a black picture leaves no light halo.
TEST_F(EditorTest, TextBakedBeforeAnySwatchPressHasTheMiddleRowsLook) {
    EXPECT_EQ(property_bytes(main_window, text_label, property::kit_label_font),
              property_bytes(main_window, "字体6", property::kit_label_font));
    click("编辑_本地图片");
    open_file(write_file("black.png", png_picture(280, 304, Qt::black)));
    press_overlay_at(60, 120);
    QTest::keyClicks(keyboard(), "WWW");

    click("本地编辑_新建文字");

    // The snapshot after a file open reaches 5 pixels past the picture: leave that strip out.
    const QImage baked = image_of(shown_picture()).copy(0, 0, 275, 299);
    ASSERT_FALSE(baked.isNull());
    EXPECT_EQ(pixels_near(baked, QColor(128, 128, 128)) + pixels_near(baked, Qt::white), 0);
    EXPECT_GT(pixels_near(baked, Qt::black), 0);
}

TEST_F(EditorTest, BakeWithTheHelpTextShowingBakesIt) {
    click("编辑_本地图片");
    click("本地编辑_新建文字");
    const QImage baked = image_of(shown_picture());
    ASSERT_FALSE(baked.isNull());
    EXPECT_EQ(baked.size(), QSize(270, 294));
    EXPECT_EQ(label_text(overlay), help_text);
    EXPECT_EQ(rect_of(text_label), (Rect{39, 101, 270, 294}));
}

TEST_F(EditorTest, ResetAndBack) {
    // Before anything was opened, reset empties the picture.
    click("编辑_本地图片");
    set_property(main_window, picture_box, property::picture, png_picture(5, 5));
    click("本地编辑_重置");
    EXPECT_TRUE(shown_picture().empty());

    const ByteSet opened = png_picture(60, 80);
    open_file(write_file("opened.png", opened));
    type("字");
    click("本地编辑_返回");
    EXPECT_EQ(shown_panel(), "编辑夹");
    EXPECT_TRUE(shown_picture().empty());
    EXPECT_EQ(typed(), Text());
    EXPECT_EQ(label_text(overlay), Text());
    EXPECT_EQ(globals.editor_opened_picture, opened);

    // Reset after back and opening empty brings back what was opened before.
    click("编辑_本地图片");
    type("字");
    click("本地编辑_重置");
    EXPECT_EQ(shown_picture(), opened);
    EXPECT_EQ(typed(), Text());
    EXPECT_EQ(shown_panel(), "本地编辑夹");
}

TEST_F(EditorTest, DoneCopiesTheBoxAsShownAsABitmap) {
    click("编辑_本地图片");
    open_file(write_file("white.png", png_picture(280, 304, Qt::white)));
    press(main_window, "字体7", 20, 20);
    press_overlay_at(60, 120);
    QTest::keyClicks(keyboard(), "WWW");
    services.pointer_x = 400;
    services.pointer_y = 500;

    click("本地编辑_完成");

    ASSERT_EQ(services.balloons.size(), 1u);
    EXPECT_EQ(services.balloons[0].text, gbk("已复制到剪切板"));
    EXPECT_EQ(services.balloons[0].x, 400);
    EXPECT_EQ(services.balloons[0].y, 500);
    ASSERT_EQ(services.clipboard_writes.size(), 1u);
    std::vector<std::string> formats;
    QImage copied;
    for (const auto& [type, bytes] : services.clipboard_writes[0].formats) {
        formats.push_back(type);
        if (type == "image/png") copied = image_of(bytes);
    }
    EXPECT_EQ(formats, (std::vector<std::string>{"image/png", "image/bmp"}));
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(280, 304));
    EXPECT_GT(pixels_near(copied, Qt::red), 150);
    // The editor stays as it was.
    EXPECT_EQ(shown_picture(), png_picture(280, 304, Qt::white));
    EXPECT_EQ(typed(), gbk("WWW"));
}

// Done and a bake picture the picture box with its text and nothing else: not the buttons
// below a tall box, not the window's edge where the panel cuts the box off.
TEST_F(EditorTest, DoneAndBakeHoldOnlyThePictureAndItsText) {
    struct Case {
        int width, height;
        int box_height;
    };
    const Case cases[] = {{500, 333, 186}, {600, 800, 373}, {100, 400, 1120}};
    const QColor green(0, 255, 0);
    click("编辑_本地图片");
    press(main_window, "字体7", 20, 20);  // red
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        open_file(write_file("green.png", png_picture(c.width, c.height, green)));
        press_overlay_at(60, 120);
        QTest::keyClicks(keyboard(), "WWW");
        services.clipboard_writes.clear();
        services.balloons.clear();

        click("本地编辑_完成");

        ASSERT_EQ(services.balloons.size(), 1u);
        EXPECT_EQ(services.balloons[0].text, gbk("已复制到剪切板"));
        ASSERT_EQ(services.clipboard_writes.size(), 1u);
        const QImage copied = image_of(services.clipboard_writes[0].formats.at(0).second);
        ASSERT_EQ(copied.size(), QSize(280, c.box_height));
        EXPECT_TRUE(only_green_and_red(copied, copied.rect()));
        EXPECT_GT(pixels_near(copied, Qt::red), 150);

        click("本地编辑_新建文字");

        // The overlay's area: the picture 5 pixels in, and past the box's edges nothing.
        const QImage baked = image_of(shown_picture());
        ASSERT_EQ(baked.size(), QSize(280, c.box_height));
        const QRect inside(0, 0, 275, c.box_height - 5);
        EXPECT_TRUE(only_green_and_red(baked, inside));
        EXPECT_GT(pixels_near(baked.copy(inside), Qt::red), 150);
        EXPECT_EQ(pixels_near(baked, Qt::white), 280 * c.box_height - 275 * (c.box_height - 5));
    }
}

// A picture that would give a box more than ten times as high as wide is shown at that
// height, narrower; whatever its height, opening, baking and copying it stay cheap, and
// what a bake makes is a picture that decodes again.
TEST_F(EditorTest, TallPicturesGetABoundedBoxThatBakesAndCopies) {
    struct Case {
        int width, height;
        int box_width, box_height;
    };
    const Case cases[] = {
        {100, 1000, 280, 2800}, {100, 1001, 280, 2800}, {16, 16384, 3, 2800},
        {4, 16384, 1, 2800},    {1, 16384, 1, 2800},    {16384, 16, 280, 1},
    };
    const QColor green(0, 255, 0);
    click("编辑_本地图片");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const ByteSet picture = png_picture(c.width, c.height, green);
        services.clipboard_writes.clear();
        services.balloons.clear();
        restart_peak();
        const long peak_before = peak_kib();

        open_file(write_file("tall.png", picture));
        type("W");
        click("本地编辑_新建文字");
        type("W");
        click("本地编辑_完成");

        EXPECT_LE(peak_kib() - peak_before, 64 * 1024);
        EXPECT_EQ(rect_of(picture_box), (Rect{34, 96, c.box_width, c.box_height}));
        EXPECT_EQ(globals.editor_opened_picture, picture);
        const PictureObject baked = picture_object_from_bytes(shown_picture());
        ASSERT_TRUE(baked.has_bitmap());
        EXPECT_EQ(baked.bitmap->width, c.box_width);
        EXPECT_EQ(baked.bitmap->height, c.box_height);
        ASSERT_EQ(services.balloons.size(), 1u);
        EXPECT_EQ(services.balloons[0].text, gbk("已复制到剪切板"));
        ASSERT_EQ(services.clipboard_writes.size(), 1u);
        const QImage copied = image_of(services.clipboard_writes[0].formats.at(0).second);
        EXPECT_EQ(copied.size(), QSize(c.box_width, c.box_height));
    }
}

TEST_F(EditorTest, DoneSaysSoWhenNothingWasCopied) {
    click("编辑_本地图片");
    open_file(write_file("green.png", png_picture(100, 400)));
    // A box higher than any picture that can be decoded, as no opening makes it.
    set_property(main_window, picture_box, property::width, 1);
    set_property(main_window, picture_box, property::height, max_picture_side + 1);
    services.pointer_x = 400;
    services.pointer_y = 500;

    click("本地编辑_完成");

    EXPECT_TRUE(services.clipboard_writes.empty());
    ASSERT_EQ(services.balloons.size(), 1u);
    EXPECT_EQ(services.balloons[0].text, gbk("未能复制到剪切板"));
    EXPECT_EQ(services.balloons[0].x, 400);
    EXPECT_EQ(services.balloons[0].y, 500);
}

}  // namespace
