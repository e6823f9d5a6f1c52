// While a load waits on the network the windows repaint, input is held back until events
// are processed, and a press on the main window's close zone ends the wait and the program.
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/internet_session.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/loopback_server.h"
#include "web/http_download_bytes.h"
#include "web/http_fetch_page.h"
#include "windows/network_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

// A press and release at a point of a window, as the window system hands them over.
void post_click(QWidget& window, QPoint at) {
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPointF global = window.mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(
        handle, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        handle, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
}

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(WindowTest, ADownloadThatWaitsRepaintsAndHoldsInputBack) {
    std::vector<EventArgs> presses;
    bool downloading = false;
    bool pressed_while_downloading = false;
    bind_idle_handlers(test_window);
    bind_handler(test_window, "标签", Event::left_button_down, [&](const EventArgs& at) {
        presses.push_back(at);
        pressed_while_downloading = pressed_while_downloading || downloading;
    });
    load_window(test_window);
    QWidget* window = window_widget(test_window);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    PaintCounter counter;
    window->installEventFilter(&counter);

    LoopbackServer stalls(
        Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nGIF").pause(std::chrono::seconds(30)));
    const HttpTimeouts previous = internet_set_default_timeouts({1000, 1000, 1000, 1000});
    QTimer::singleShot(200, window, [window] {
        window->update();
        post_click(*window, QPoint(10, 10));  // on the label at 5,5
    });
    downloading = true;
    const ByteSet received = http_download_bytes(gbk(stalls.url()));
    downloading = false;
    internet_set_default_timeouts(previous);

    EXPECT_EQ(received, byte_set_from("GIF"));
    EXPECT_GE(counter.paints, 1);
    EXPECT_TRUE(presses.empty());  // the download processes no events of the program
    QCoreApplication::processEvents();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 5);
    EXPECT_EQ(presses[0].y, 5);
    EXPECT_FALSE(pressed_while_downloading);
    window->removeEventFilter(&counter);
}

TEST_F(MainWindowTest, ACloseZonePressEndsAStalledFetchAndTheProgram) {
    struct GoOnAfterwards {
        ~GoOnAfterwards() { forget_abandoning_press(); }  // the tests that follow load again
    } go_on;
    const std::filesystem::path gif =
        std::filesystem::temp_directory_path() / "memegrid-network-wait-test.gif";
    std::ofstream(gif) << "GIF89a";
    globals.temp_gif_files.append(Text::from_bytes(gif.string()));
    QWidget* window = window_widget(main_window);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();

    LoopbackServer stalls(Reply().pause(std::chrono::seconds(30)));
    // The close zone of the close strip (at 560,6) is 59-83 by 11-31 in the strip.
    QTimer::singleShot(200, window, [window] { post_click(*window, QPoint(560 + 70, 6 + 20)); });
    fetch_options options;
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
    next.timeout_seconds = 20;
    const auto again = Clock::now();
    EXPECT_EQ(http_fetch_page(gbk(stalls.url()), next), Text());
    EXPECT_LT(Clock::now() - again, std::chrono::seconds(5));
    EXPECT_EQ(next.status_text, gbk("711 发送请求失败!"));
}

}  // namespace
