// While a load waits on the network the windows repaint, input is held back until events
// are processed and then delivered as it came, and a press on the main window's close zone
// ends the wait and the program.
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/http_transfer.h"
#include "platform/internet_session.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/loopback_server.h"
#include "web/http_download_bytes.h"
#include "web/http_fetch_page.h"
#include "windows/network_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

// A press and release at a point of a window, as the window system hands them over.
void post_click(QWidget& window, QPoint at) {
    // The press goes to the native QWindow rather than the widget, so it takes the window system's
    // path and waits in the queue until something processes events. ASSERT_NE returns from this
    // void helper when the widget has no native window yet.
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    // Both events carry the same window-relative point and its global position, and the release
    // reports no buttons held, as a real release does.
    const QPointF global = window.mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(
        handle, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        handle, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
}

// Counts the paint events that reach the object it is installed on, so the test can show the
// window repainted while the download held the thread.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets every event, paints included, go on to the window unchanged.
        return false;
    }
};

TEST_F(WindowTest, ADownloadThatWaitsRepaintsAndHoldsInputBack) {
    std::vector<EventArgs> presses;
    bool downloading = false;
    bool pressed_while_downloading = false;
    // The idle handlers meet every binding of the test window's definition. The label's press
    // handler is bound after them so that its presses are recorded.
    bind_idle_handlers(test_window);
    bind_handler(test_window, "标签", Event::left_button_down, [&](const EventArgs& at) {
        presses.push_back(at);
        // Stays true once any press arrives while the flag is set, so one press delivered inside
        // the download shows even if later ones do not.
        pressed_while_downloading = pressed_while_downloading || downloading;
    });
    load_window(test_window);
    QWidget* window = window_widget(test_window);
    ASSERT_NE(window, nullptr);
    // Lets the freshly loaded window finish its first paints before the counter is installed, so
    // only paints during the wait are counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    window->installEventFilter(&counter);

    // The reply announces ten bytes of body but sends only "GIF" and then pauses 30 seconds, so
    // the transfer stalls partway through.
    LoopbackServer stalls(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nGIF").pause(std::chrono::seconds(30)));
    // Short default timeouts end the stalled transfer long before the server's pause ends. The
    // previous values are put back once the download returns, so later tests see them.
    const HttpTimeouts previous = internet_set_default_timeouts({1000, 1000, 1000, 1000});
    // Runs only if the download's wait keeps timers turning. It asks for a repaint and posts a
    // click at 10,10 in window coordinates, which the label placed at 5,5 receives as 10-5=5 on
    // each axis.
    QTimer::singleShot(200, window, [window] {
        window->update();
        post_click(*window, QPoint(10, 10));  // on the label at 5,5
    });
    // The flag brackets the blocking call so the press handler can tell whether it ran inside it.
    downloading = true;
    const ByteSet received = http_download_bytes(gbk(stalls.url()));
    downloading = false;
    internet_set_default_timeouts(previous);

    // Only the three bytes sent before the stall come back.
    EXPECT_EQ(received, byte_set_from("GIF"));
    // The update() asked for in the timer gives at least one paint, which shows the window
    // repainted during the wait.
    EXPECT_GE(counter.paints, 1);
    EXPECT_TRUE(presses.empty());  // the download processes no events of the program
    // The held press is delivered only here, once, by the program's own event processing, at the
    // label-relative point 5,5.
    QCoreApplication::processEvents();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 5);
    EXPECT_EQ(presses[0].y, 5);
    EXPECT_FALSE(pressed_while_downloading);
    window->removeEventFilter(&counter);
}

TEST_F(MainWindowTest, ACloseZonePressEndsAStalledFetchAndTheProgram) {
    // The guard's destructor runs on every way out of the test, early ASSERT returns included.
    struct GoOnAfterwards {
        ~GoOnAfterwards() { forget_abandoning_press(); }  // the tests that follow load again
    } go_on;
    const std::filesystem::path gif =
        std::filesystem::temp_directory_path() / "memegrid-network-wait-test.gif";
    // The file is listed among the program's temp GIF files, so its removal shows that the
    // program's ending ran after the close-zone press.
    std::ofstream(gif) << "GIF89a";
    globals.temp_gif_files.append(Text::from_bytes(gif.string()));
    QWidget* window = window_widget(main_window);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();

    // A reply that sends nothing and pauses 30 seconds leaves the fetch waiting on the server.
    LoopbackServer stalls(Reply().pause(std::chrono::seconds(30)));
    // The close zone of the close strip (at 560,6) is 59-83 by 11-31 in the strip.
    QTimer::singleShot(200, window, [window] { post_click(*window, QPoint(560 + 70, 6 + 20)); });
    fetch_options options;
    // The fetch's own timeout of 20 is above the five-second limit checked below, so a return
    // within five seconds comes from the press and not from the timeout.
    options.timeout_seconds = 20;
    const auto start = Clock::now();
    EXPECT_EQ(http_fetch_page(gbk(stalls.url()), options), Text());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(options.status_text, gbk("712 服务器未响应!"));
    // The press was delivered where the fetch processes events on its way out.
    EXPECT_FALSE(window_is_open(main_window));
    EXPECT_FALSE(std::filesystem::exists(gif));

    // Whatever the abandoned handler goes on to load is given up at once.
    fetch_options next;
    // The same server is still stalled, yet a fetch after the abandoning press is refused within
    // five seconds with a different status than the first fetch got.
    next.timeout_seconds = 20;
    const auto again = Clock::now();
    EXPECT_EQ(http_fetch_page(gbk(stalls.url()), next), Text());
    EXPECT_LT(Clock::now() - again, std::chrono::seconds(5));
    EXPECT_EQ(next.status_text, gbk("711 发送请求失败!"));
}

// Held input on the main window. The next button's click stands for a load: it disables the
// button, waits on the network (the transfer's wait hook, with the row's input arriving
// meanwhile), may give the first box a new picture, and enables the button again.
struct HeldInputCase {
    // Used as the trace text and as the printed parameter.
    const char* name;
    // Input sent to the main window's QWindow while the first load waits.
    std::function<void(QWindow&)> during_wait;
    // When set, the first box is given "new picture" after the wait and before the held input is
    // delivered.
    bool pictures_change = false;
    // Expected click-handler runs: the starting click plus one for each held click that lands on
    // the button.
    int loads = 1;
    // Empty where the picture changed during the wait, because presses on such a box are dropped.
    std::vector<std::string> box_presses = {};  // button and the picture the box held
    // Return arrives as 13.
    std::vector<int> typed = {};                // into the jump box, after the load
    // Expected size of the recorder's window_drags at the end.
    int drags = 0;
    // Run after the wait's input has been processed, for input that must come once the load is
    // over.
    std::function<void(QWindow&)> after_wait = {};
};

// gtest prints a parameter through PrintTo, so a failing row is named by its sentence.
void PrintTo(const HeldInputCase& row, std::ostream* out) {
    *out << row.name;
}

// The centre of a control, or a point offset from it, in the main window.
QPoint at(std::string_view control, QPoint offset = {}) {
    // Maps the control's centre into its top-level window's coordinates, which is where the QTest
    // calls on the QWindow take their points.
    QWidget* widget = control_widget(main_window, control);
    return widget->mapTo(widget->window(), widget->rect().center()) + offset;
}

const std::string next_button = "搜索_下一页";
const std::string first_box = "ss_图片框1";
const std::string jump_box = "搜索_跳页编辑框";
const std::string drag_strip = "拖动窗口1";

void click(QWindow& window, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    // No modifiers; the point is in window coordinates.
    QTest::mouseClick(&window, button, {}, point);
}

const HeldInputCase held_input_cases[] = {
    {.name = "each click on a button runs its handler once the load is over",
     .during_wait =
         [](QWindow& w) {
             // Two held clicks plus the starting click make three loads.
             click(w, at(next_button));
             click(w, at(next_button));
         },
     .loads = 3},
    {.name = "a double-click on a button is two clicks",
     .during_wait = [](QWindow& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, at(next_button)); },
     .loads = 3},
    {.name = "a click is not moved by the pointer moving on afterwards",
     .during_wait =
         [](QWindow& w) {
             // One held click plus the starting click make two loads. The click stays on the
             // button although the pointer then moves to the first box.
             click(w, at(next_button));
             QTest::mouseMove(&w, at(first_box));
         },
     .loads = 2},
    {.name = "a click is not moved by a move that came before it",
     .during_wait =
         [](QWindow& w) {
             QTest::mouseMove(&w, at(first_box));
             click(w, at(next_button));
         },
     .loads = 2},
    {.name = "a press released beside the button is no click",
     .during_wait =
         [](QWindow& w) {
             // The press lands on the button and the release lands 40 below its centre, off the
             // button. There is no click, so loads keeps its default of 1.
             QTest::mousePress(&w, Qt::LeftButton, {}, at(next_button));
             QTest::mouseMove(&w, at(next_button, {0, 40}));
             QTest::mouseRelease(&w, Qt::LeftButton, {}, at(next_button, {0, 40}));
         }},
    {.name = "a jump typed in the jump box is typed there after the load",
     .during_wait =
         [](QWindow& w) {
             // The click gives the jump box focus, so the keys that follow go to it.
             click(w, at(jump_box));
             QTest::keyClick(&w, '5');
             QTest::keyClick(&w, Qt::Key_Return);
         },
     .typed = {'5', 13}},
    {.name = "a right press on a box acts on the picture it showed at the press",
     .during_wait = [](QWindow& w) { click(w, at(first_box), Qt::RightButton); },
     .box_presses = {"right first picture"}},
    {.name = "a right press on a box given another picture meanwhile does nothing",
     .during_wait = [](QWindow& w) { click(w, at(first_box), Qt::RightButton); },
     .pictures_change = true},
    {.name = "a left press on a box given another picture meanwhile does nothing",
     .during_wait = [](QWindow& w) { click(w, at(first_box)); },
     .pictures_change = true},
    {.name = "a double-click on a box is one press",
     .during_wait = [](QWindow& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, at(first_box)); },
     .box_presses = {"left first picture"}},
    {.name = "a right double-click on a box is two presses",
     .during_wait = [](QWindow& w) { QTest::mouseDClick(&w, Qt::RightButton, {}, at(first_box)); },
     .box_presses = {"right first picture", "right first picture"}},
    {.name = "a drag whose button came up during the wait starts no window move",
     .during_wait =
         [](QWindow& w) {
             // Press, move and release all arrive within the wait. The button is up by the time
             // they are delivered, so no window move is recorded.
             QTest::mousePress(&w, Qt::LeftButton, {}, at(drag_strip));
             QTest::mouseMove(&w, at(drag_strip, {30, 20}));
             QTest::mouseRelease(&w, Qt::LeftButton, {}, at(drag_strip, {30, 20}));
         }},
    {.name = "a drag still held when the wait ends goes to the window manager's move",
     .during_wait = [](QWindow& w) { QTest::mousePress(&w, Qt::LeftButton, {}, at(drag_strip)); },
     .drags = 1,
     .after_wait = [](QWindow& w) { QTest::mouseRelease(&w, Qt::LeftButton, {}, at(drag_strip)); }},
};

class HeldInputTest : public MainWindowTest, public ::testing::WithParamInterface<HeldInputCase> {};

// A wait on the network as a transfer has it: the wait hook runs, again and again, while the
// input arrives.
void wait_while(const std::function<void()>& input) {
    // Reads the installed hook by swapping in an empty one and putting the returned one straight
    // back.
    const HttpWaitHook hook = set_http_wait_hook({});
    set_http_wait_hook(hook);
    ASSERT_TRUE(hook);
    // Queued, so the input is sent from inside a hook call that processes events, as if it arrived
    // during the transfer.
    QMetaObject::invokeMethod(QCoreApplication::instance(), input, Qt::QueuedConnection);
    // Several calls, as a transfer repeats its wait.
    for (int i = 0; i < 3; ++i)
        hook();
}

TEST_P(HeldInputTest, IsDeliveredAsItCameAfterTheWait) {
    const HeldInputCase& row = GetParam();
    SCOPED_TRACE(row.name);
    QWidget* window = window_widget(main_window);
    ASSERT_NE(window, nullptr);
    QWindow& handle = *window->windowHandle();
    QCoreApplication::processEvents();
    // The box starts with a known picture, so each press handler can record which picture was
    // shown.
    set_property(main_window, first_box, property::picture, byte_set_from("first picture"));

    int loads = 0;
    bool loading = false;
    bind_handler(main_window, next_button, Event::click, [&](const EventArgs&) {
        ++loads;
        loading = true;
        // Disabled as a load would leave it. The held clicks must still reach this handler once it
        // is enabled again, as the three-load row expects.
        set_property(main_window, next_button, property::button_disabled, 1);
        // Only the first load waits, so the loads caused by held clicks run straight through and
        // are only counted.
        if (loads == 1) {
            wait_while([&] { row.during_wait(handle); });
            if (row.pictures_change)
                set_property(main_window, first_box, property::picture,
                             byte_set_from("new picture"));
        }
        set_property(main_window, next_button, property::button_disabled, 0);
        loading = false;
    });
    std::vector<std::string> box_presses;
    for (const auto& [event, button] : {std::pair{Event::left_button_down, "left"},
                                        std::pair{Event::right_button_down, "right"}}) {
        bind_handler(
            main_window, first_box, event, [&, button = std::string(button)](const EventArgs&) {
                const ByteSet picture = property_bytes(main_window, first_box, property::picture);
                box_presses.push_back(button + " " + std::string(picture.begin(), picture.end()));
            });
    }
    std::vector<int> typed;
    bind_handler(main_window, jump_box, Event::character_typed, [&](const EventArgs& args) {
        // Fails the test if a key reaches the jump box while a load is still running.
        EXPECT_FALSE(loading) << "typed during the load";
        typed.push_back(args.char_code);
    });

    // The starting click, whose handler performs the waiting load.
    click(handle, at(next_button));
    // Several rounds, so that held input, and events its handlers post in turn, are all delivered.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (row.after_wait) row.after_wait(handle);
    QCoreApplication::processEvents();

    EXPECT_EQ(loads, row.loads);
    EXPECT_EQ(box_presses, row.box_presses);
    EXPECT_EQ(typed, row.typed);
    EXPECT_EQ(services.window_drags.size(), static_cast<size_t>(row.drags));
}

// gtest test names must be identifiers, so the cases are named by index rather than by their
// sentences.
INSTANTIATE_TEST_SUITE_P(HeldInput, HeldInputTest, ::testing::ValuesIn(held_input_cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
