// The main window's close strip, drag strips and tabs, driven by real mouse input.
#include <filesystem>
#include <fstream>

#include "kit/picture_frames.h"
#include "program/tab_switching.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"

namespace {

// The close strip holds a minimise zone and a close zone, and every press and hover position below
// is given in the strip's own coordinates.
constexpr std::string_view close_strip = "关闭组件";
// expect_selected requires every one of these tabs to share the text colour 0x606060, whatever
// hover colour a tab had before.
constexpr const char* tabs[] = {"按钮_搜索", "按钮_套图", "按钮_编辑", "按钮_收藏"};
// The last panel has no tab of its own, yet expect_selected still requires it to be hidden
// whenever a tab is pressed.
constexpr const char* panels[] = {"搜索夹", "套图夹", "编辑夹", "收藏夹", "本地编辑夹"};

// Reads the stored picture bytes back, so that a press or hover can be checked without decoding an
// image.
ByteSet close_strip_shown() {
    return property_bytes(main_window, close_strip, property::label_picture);
}

TEST_F(MainWindowTest, CloseStripPressActsOnlyInsideItsZones) {
    struct Press {
        int x, y;
        int state;  // window state afterwards
        bool open;  // window still open afterwards
    };
    // Each zone is probed at two opposite inner corners and just past each edge. (11,11) and
    // (33,31) minimise, but (34,11) and (33,32) do not. (59,11) and (83,31) close, but (58,20),
    // (84,20) and (70,10) do nothing.
    const Press presses[] = {
        {11, 11, property::window_state_minimised, true},
        {33, 31, property::window_state_minimised, true},
        {34, 11, property::window_state_normal, true},
        {33, 32, property::window_state_normal, true},
        {10, 20, property::window_state_normal, true},
        {58, 20, property::window_state_normal, true},
        {84, 20, property::window_state_normal, true},
        {70, 10, property::window_state_normal, true},
        {59, 11, property::window_state_normal, false},
        {83, 31, property::window_state_normal, false},
    };
    for (const Press& at : presses) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        // A row that closes the window leaves it shut, so the window is loaded again before the
        // next press.
        if (!window_is_open(main_window)) load_window(main_window);
        set_property(main_window, {}, property::window_state, property::window_state_normal);
        // The close-zone picture is set first, so a minimise is only seen to work if it writes the
        // plain strip picture back.
        set_property(main_window, close_strip, property::label_picture,
                     frame_pictures().close_strip_close);

        press(main_window, close_strip, at.x, at.y);
        EXPECT_EQ(window_is_open(main_window), at.open);
        // Once the window is closed, its state and pictures are no longer checked.
        if (!at.open) continue;
        EXPECT_EQ(property_int(main_window, {}, property::window_state), at.state);
        if (at.state == property::window_state_minimised) {
            EXPECT_EQ(close_strip_shown(), frame_pictures().close_strip);
        }
    }
}

TEST_F(MainWindowTest, CloseStripHoverShowsTheZonesPicture) {
    struct Hover {
        int x, y;
        const ByteSet& picture;
    };
    // Inside each zone and at a far corner, the zone's picture is shown. Between the zones
    // (45,20), below them (70,35) and outside both (5,5), the plain strip is shown. The second
    // (20,20) row writes the minimise picture again after other pictures were written.
    const Hover hovers[] = {
        {20, 20, frame_pictures().close_strip_minimise},
        {11, 31, frame_pictures().close_strip_minimise},
        {70, 20, frame_pictures().close_strip_close},
        {83, 11, frame_pictures().close_strip_close},
        {45, 20, frame_pictures().close_strip},
        {70, 35, frame_pictures().close_strip},
        {20, 20, frame_pictures().close_strip_minimise},
        {5, 5, frame_pictures().close_strip},
    };
    for (const Hover& at : hovers) {
        move_to(main_window, close_strip, at.x, at.y);
        EXPECT_EQ(close_strip_shown(), at.picture) << at.x << "," << at.y;
        // What is painted is the picture written last, also when it was shown before.
        const QByteArray bytes(reinterpret_cast<const char*>(at.picture.data()),
                               static_cast<qsizetype>(at.picture.size()));
        const QImage painted = widget(main_window, close_strip)->grab().toImage();
        const QImage picture = kit::first_frame(bytes);
        int opaque = 0, alike = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Partly transparent pixels blend with what lies below in the grab, so only fully
                // opaque ones must match exactly.
                if (picture.pixelColor(x, y).alpha() < 255) continue;
                ++opaque;
                alike += painted.pixelColor(x, y) == picture.pixelColor(x, y);
            }
        }
        // Without this check, a fully transparent picture would pass with zero of zero pixels
        // alike.
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(alike, opaque) << at.x << "," << at.y;
    }
}

// (300,2) still hits the second strip, which is only 6 px high. Each press is recorded once, in
// order, under the window's name.
TEST_F(MainWindowTest, DragStripsHandTheWindowToTheSystemMove) {
    press(main_window, "拖动窗口1", 100, 20);
    press(main_window, "拖动窗口3", 300, 2);
    EXPECT_EQ(services.window_drags, (std::vector<std::string>{"main_window", "main_window"}));
}

// Only the selected tab carries the selected-tab picture, and the others hold an empty ByteSet.
// Exactly the named panel is visible.
void expect_selected(const char* selected_tab, const char* shown_panel) {
    for (const char* tab : tabs) {
        EXPECT_EQ(property_bytes(main_window, tab, property::label_picture),
                  tab == std::string_view(selected_tab) ? frame_pictures().selected_tab : ByteSet())
            << tab;
        EXPECT_EQ(property_int(main_window, tab, property::label_text_colour), 0x606060) << tab;
    }
    for (const char* panel : panels) {
        EXPECT_EQ(property_int(main_window, panel, property::panel_visible),
                  panel == std::string_view(shown_panel) ? 1 : 0)
            << panel;
    }
}

TEST_F(MainWindowTest, TabPressShowsItsPanelAndMarksItSelected) {
    // The editing tab is pressed twice, so pressing the tab that is already selected must keep the
    // same state.
    const std::pair<const char*, const char*> switches[] = {{"按钮_收藏", "收藏夹"},
                                                            {"按钮_套图", "套图夹"},
                                                            {"按钮_编辑", "编辑夹"},
                                                            {"按钮_编辑", "编辑夹"},
                                                            {"按钮_搜索", "搜索夹"}};
    for (const auto& [tab, panel] : switches) {
        SCOPED_TRACE(tab);
        // A hover colour is written first, so the check that every tab is back at 0x606060 proves
        // that the press resets it.
        set_property(main_window, tab, property::label_text_colour, 0xffff00);
        press(main_window, tab, 30, 20);
        expect_selected(tab, panel);
    }
}

// Only the editor panel is shown, which no tab selects. A press at (5,5), outside the hover zone,
// must still switch.
TEST_F(MainWindowTest, TabPressLeavesTheEditor) {
    set_property(main_window, "搜索夹", property::panel_visible, 0);
    set_property(main_window, "本地编辑夹", property::panel_visible, 1);
    press(main_window, "按钮_套图", 5, 5);
    expect_selected("按钮_套图", "套图夹");
}

TEST_F(MainWindowTest, TabHoverTurnsAnUnselectedTabCyanInsideItsZone) {
    struct Hover {
        const char* tab;
        int x, y;
        int colour;
    };
    // The hover zone runs from (11,11) to (44,34). (10,20) and (30,35) lie just outside it, as
    // does (45,20) for the second tab.
    const Hover hovers[] = {
        {"按钮_套图", 11, 11, 0xffff00}, {"按钮_套图", 44, 34, 0xffff00},
        {"按钮_套图", 10, 20, 0x606060}, {"按钮_套图", 30, 35, 0x606060},
        {"按钮_收藏", 30, 20, 0xffff00}, {"按钮_收藏", 45, 20, 0x606060},
        {"按钮_搜索", 30, 20, 0x606060},  // the selected tab stays grey
    };
    // Colours are not reset between rows, so moving out of the zone must itself restore 0x606060.
    for (const Hover& at : hovers) {
        move_to(main_window, at.tab, at.x, at.y);
        EXPECT_EQ(property_int(main_window, at.tab, property::label_text_colour), at.colour)
            << at.tab << " " << at.x << "," << at.y;
    }
}

// Each test gets a folder of its own under the temporary directory, created before the test and
// removed with everything in it afterwards.
class MainWindowLifetime : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    Text make_file(const std::string& name) {
        const std::filesystem::path path = folder / name;
        // The GIF signature is written, so the file exists on disk with content.
        std::ofstream(path) << "GIF89a";
        // The path is returned in the gbk Text form in which temp_gif_files stores it.
        return gbk(path.string());
    }

    // The process id in the name keeps concurrent test processes from sharing one folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("memegrid-gui-" + std::to_string(::getpid()));
};

// The list holds a path that no longer exists and one path twice. Closing must still delete each
// listed file and leave the unlisted file in place.
TEST_F(MainWindowLifetime, ClosingTheMainWindowDeletesEveryListedTemporaryFile) {
    const Text first = make_file("缓存1.gif");
    const Text second = make_file("缓存2.gif");
    const Text kept = make_file("收藏.gif");
    globals.temp_gif_files.append(first);
    globals.temp_gif_files.append(gbk((folder / "缓存3.gif").string()));  // removed meanwhile
    globals.temp_gif_files.append(second);
    globals.temp_gif_files.append(first);  // listed twice
    // A copy is taken so that the list can be checked as unchanged after the close.
    const TextList listed = globals.temp_gif_files;

    // (70,20) lies inside the close zone, as the press table shows.
    press(main_window, close_strip, 70, 20);
    EXPECT_FALSE(window_is_open(main_window));
    EXPECT_FALSE(std::filesystem::exists(to_utf8(first)));
    EXPECT_FALSE(std::filesystem::exists(to_utf8(second)));
    EXPECT_TRUE(std::filesystem::exists(to_utf8(kept)));
    EXPECT_EQ(globals.temp_gif_files, listed);
}

}  // namespace
