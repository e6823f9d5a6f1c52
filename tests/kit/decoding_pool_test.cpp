// The kit's decoding pool as the picture boxes use it: decodings nobody wants any more are
// dropped or stop, and a paint never waits behind the decoding of other pictures.
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "kit/decoding_pool.h"
#include "kit/picture_player.h"
#include "kit_fixture.h"

namespace {

using namespace std::chrono_literals;

const QSize box_size(100, 100);

// Holds both workers of the pool until released, so that what is queued behind them waits.
class BusyWorkers {
  public:
    BusyWorkers() {
        kit::decoding_pool().waitForDone();  // the pool's first task, if it is still running
        const std::shared_future<void> released = release_.get_future().share();
        for (int i = 0; i < kit::decoding_pool().maxThreadCount(); ++i) {
            kit::decoding_pool().start([this, released] {
                ++busy_;
                released.wait();
            });
        }
        while (busy_ < kit::decoding_pool().maxThreadCount())
            std::this_thread::sleep_for(1ms);
    }
    ~BusyWorkers() { release(); }

    void release() {
        if (released_) return;
        released_ = true;
        release_.set_value();
        kit::decoding_pool().waitForDone();
    }
    bool holding() const { return !released_; }

  private:
    std::promise<void> release_;
    std::atomic<int> busy_{0};
    bool released_ = false;
};

// A composer that counts its calls and can hold the first one until released.
struct CountingComposer {
    std::atomic<int> calls{0};
    std::promise<void> first_call_started;
    std::shared_future<void> go_on;

    kit::FrameComposer composer() {
        return [this](const QImage& frame) {
            if (calls++ == 0) {
                first_call_started.set_value();
                if (go_on.valid()) go_on.wait();
            }
            QImage shown(box_size, QImage::Format_ARGB32_Premultiplied);
            QPainter(&shown).drawImage(QRect(QPoint(), box_size), frame);
            return shown;
        };
    }
};

// What becomes of a player's prepared frames that are no longer wanted.
enum class Unwanted { other_bytes, emptied, gone, prepared_again };

void make_unwanted(std::unique_ptr<kit::PicturePlayer>& player, Unwanted how) {
    switch (how) {
        case Unwanted::other_bytes:
            player->show(png_of({20, 20}, Qt::green), true);
            break;
        case Unwanted::emptied:
            player->show(QByteArray(), true);
            break;
        case Unwanted::gone:
            player.reset();
            break;
        case Unwanted::prepared_again:
            player->prepare(box_size / 2, [](const QImage& frame) { return frame; });
            break;
    }
}

const Unwanted every_way[] = {Unwanted::other_bytes, Unwanted::emptied, Unwanted::gone,
                              Unwanted::prepared_again};

TEST(DecodingPool, ADecodingNoLongerWantedIsDroppedBeforeItStarts) {
    for (const Unwanted how : every_way) {
        SCOPED_TRACE(static_cast<int>(how));
        CountingComposer counting;
        {
            BusyWorkers busy;
            auto player = std::make_unique<kit::PicturePlayer>([] {});
            player->show(png_of({400, 400}, Qt::red), false);  // composed as it is decoded
            player->prepare(box_size, counting.composer());
            make_unwanted(player, how);
        }
        EXPECT_EQ(counting.calls, 0);
    }
}

TEST(DecodingPool, ADecodingNoLongerWantedStopsAtItsNextFrame) {
    std::vector<QColor> colours;
    for (int i = 0; i < 40; ++i)
        colours.push_back(i % 2 ? Qt::red : Qt::blue);
    const QByteArray gif = gif_of({300, 300}, colours, 5);  // each frame composed as decoded
    for (const Unwanted how : every_way) {
        SCOPED_TRACE(static_cast<int>(how));
        CountingComposer counting;
        std::promise<void> go_on;
        counting.go_on = go_on.get_future().share();
        auto player = std::make_unique<kit::PicturePlayer>([] {});
        player->show(gif, true);
        player->prepare(box_size, counting.composer());
        ASSERT_EQ(counting.first_call_started.get_future().wait_for(10s),
                  std::future_status::ready);
        make_unwanted(player, how);
        go_on.set_value();
        kit::decoding_pool().waitForDone();
        EXPECT_EQ(counting.calls, 1);
    }
}

// Waits, processing events as the window's thread does, until the player has its frame.
const QImage* frame_once_ready(kit::PicturePlayer& player, const kit::FrameComposer& compose) {
    const QImage* frame = nullptr;
    static_cast<void>(QTest::qWaitFor(
        [&] { return (frame = player.current_frame(box_size, compose)) != nullptr; }, 10'000));
    return frame;
}

// A paint of a box whose frames are not ready returns at once with nothing to show, whether
// its decoding waits behind other pictures' or a worker is on it: it neither decodes the
// picture itself nor waits for the worker. The frames are shown when they come, and the
// picture is decoded once.
TEST(DecodingPool, APaintNeitherDecodesNorWaits) {
    const Qt::HANDLE window_thread = QThread::currentThreadId();
    for (const bool worker_on_it : {false, true}) {
        SCOPED_TRACE(worker_on_it ? "a worker is decoding the picture" : "the workers are busy");
        std::optional<BusyWorkers> busy;
        if (!worker_on_it) busy.emplace();
        CountingComposer counting;
        std::promise<void> go_on;
        counting.go_on = go_on.get_future().share();
        std::atomic<int> on_window_thread{0};
        const kit::FrameComposer compose = [&, inner = counting.composer()](const QImage& f) {
            if (QThread::currentThreadId() == window_thread) ++on_window_thread;
            return inner(f);
        };
        int changes = 0;
        kit::PicturePlayer player([&changes] { ++changes; });
        player.show(png_of({400, 400}, Qt::red), false);
        player.prepare(box_size, compose);
        if (worker_on_it) {
            ASSERT_EQ(counting.first_call_started.get_future().wait_for(10s),
                      std::future_status::ready);
        }
        // Only for a paint that waits after all, so that the test ends.
        std::promise<void> painted;
        std::thread releaser([&, done = painted.get_future()] {
            if (done.wait_for(5s) != std::future_status::timeout) return;
            go_on.set_value();
            if (busy) busy->release();
        });

        QElapsedTimer timer;
        timer.start();
        const QImage* frame = player.current_frame(box_size, compose);
        const qint64 waited_ms = timer.elapsed();
        painted.set_value();
        releaser.join();
        EXPECT_EQ(frame, nullptr);
        EXPECT_LT(waited_ms, 1000);
        EXPECT_EQ(on_window_thread, 0);

        const int changes_before = changes;
        if (waited_ms < 5000) {
            go_on.set_value();
            if (busy) busy->release();
        }
        frame = frame_once_ready(player, compose);
        QCoreApplication::processEvents();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->pixelColor(50, 50), QColor(Qt::red));
        EXPECT_GT(changes, changes_before);  // the box is repainted when its frame comes
        EXPECT_EQ(counting.calls, 1);
        EXPECT_EQ(on_window_thread, 0);
    }
}

// A snapshot needs the picture the box holds: it waits for the decoding that a paint does
// not wait for.
TEST(DecodingPool, ASnapshotWaitsForThePictureToBeReady) {
    kit::PicturePlayer player([] {});
    player.show(png_of({400, 400}, Qt::red), false);
    CountingComposer counting;
    player.make_ready(box_size, counting.composer());
    const QImage* frame = player.current_frame(box_size, counting.composer());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixelColor(50, 50), QColor(Qt::red));
}

}  // namespace
