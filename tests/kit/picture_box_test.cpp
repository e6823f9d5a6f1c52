#include <QBuffer>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <vector>

#include "kit/animation_clock.h"
#include "kit/frame_stream.h"
#include "kit/picture_frames.h"
#include "kit/picture_placement.h"
#include "kit/picture_player.h"
#include "kit_fixture.h"
#include "pictures/picture_decoding.h"

namespace {

using kit::ControlEvent;
using kit::Kind;
namespace property = kit::property;

TEST(PicturePlacement, FitsOrStretchesByDisplayMode) {
    const QRect box(0, 0, 150, 180);
    struct Case {
        QSize picture;
        int mode;
        QRect placed;
    };
    const Case cases[] = {
        {{40, 20}, kit::display_fitted, {55, 80, 40, 20}},     // fits: own size, centred
        {{150, 180}, kit::display_fitted, {0, 0, 150, 180}},   // exactly the box
        {{300, 100}, kit::display_fitted, {0, 65, 150, 50}},   // too wide: shrunk, proportions kept
        {{100, 360}, kit::display_fitted, {50, 0, 50, 180}},   // too tall
        {{429, 288}, kit::display_fitted, {0, 40, 150, 100}},  // the shrunk side truncates
        {{40, 20}, kit::display_stretched, box},
        {{300, 100}, kit::display_stretched, box},
        {{40, 20}, 0, box},  // any other mode stretches
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::picture_placement(c.picture, box, c.mode), c.placed)
            << c.picture.width() << "x" << c.picture.height() << " mode " << c.mode;
    }
    EXPECT_EQ(kit::picture_placement({40, 20}, QRect(10, 20, 150, 180), kit::display_fitted),
              QRect(65, 100, 40, 20));
}

class PictureBoxTest : public KitTest {
  protected:
    QWidget* make_box(kit::StoredLook look) {
        return make(Kind::PictureBox, look, {10, 10, 150, 180});
    }
    static QColor at(QWidget* box, int x, int y) { return shown(box).pixelColor(x, y); }
};

TEST_F(PictureBoxTest, DisplayModesFitAndStretch) {
    const QByteArray small_red = png_of({40, 20}, Qt::red);
    QWidget* fitted = make_box({{kit::look::display_mode, 2}, {kit::look::skin, "baise"}});
    control(fitted).set_property(property::picture, small_red);
    EXPECT_EQ(at(fitted, 75, 90), QColor(Qt::red));
    EXPECT_EQ(at(fitted, 56, 81), QColor(Qt::red));
    EXPECT_EQ(at(fitted, 53, 90), QColor(Qt::white));  // the skin's face around it
    EXPECT_EQ(at(fitted, 75, 78), QColor(Qt::white));

    QWidget* stretched = make_box({{kit::look::display_mode, 1}});
    control(stretched).set_property(property::picture, small_red);
    EXPECT_EQ(at(stretched, 0, 0), QColor(Qt::red));
    EXPECT_EQ(at(stretched, 149, 179), QColor(Qt::red));

    // A wide picture shrinks to the box's width and is centred in its height.
    control(fitted).set_property(property::picture, png_of({300, 100}, Qt::blue));
    EXPECT_EQ(at(fitted, 1, 90), QColor(Qt::blue));
    EXPECT_EQ(at(fitted, 148, 90), QColor(Qt::blue));
    EXPECT_EQ(at(fitted, 75, 60), QColor(Qt::white));
    EXPECT_EQ(at(fitted, 75, 120), QColor(Qt::white));
}

TEST_F(PictureBoxTest, PictureReadsBackAsWrittenAndEmptyClears) {
    const QByteArray stored = png_of({20, 20}, Qt::green);
    QWidget* box = make_box({{kit::look::picture, stored}});
    EXPECT_EQ(control(box).property(property::picture).toByteArray(), stored);
    EXPECT_EQ(at(box, 75, 90), QColor(Qt::green));

    control(box).set_property(property::picture, QByteArray());
    EXPECT_TRUE(control(box).property(property::picture).toByteArray().isEmpty());
    EXPECT_EQ(at(box, 75, 90), QColor(0x20, 0x20, 0x20));  // nothing drawn

    // Bytes that hold no picture are kept as written; nothing is shown.
    const QByteArray page("<html>not a picture</html>");
    control(box).set_property(property::picture, page);
    EXPECT_EQ(control(box).property(property::picture).toByteArray(), page);
    EXPECT_EQ(at(box, 75, 90), QColor(0x20, 0x20, 0x20));
}

TEST_F(PictureBoxTest, AnimatedGifPlaysItsFramesUnlessAnimationIsOff) {
    const QByteArray gif = gif_of({8, 8}, {Qt::red, Qt::blue}, 5);
    QWidget* playing = make_box({{kit::look::picture, gif}});
    QWidget* still = make_box({{kit::look::animate, false}, {kit::look::picture, gif}});
    EXPECT_EQ(at(playing, 75, 90), QColor(Qt::red));

    // The second frame comes after the first one's delay, then the first again.
    QTRY_COMPARE_WITH_TIMEOUT(at(playing, 75, 90), QColor(Qt::blue), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(at(playing, 75, 90), QColor(Qt::red), 2000);
    EXPECT_EQ(at(still, 75, 90), QColor(Qt::red));

    // A still picture written over the animation stops it.
    control(playing).set_property(property::picture, png_of({8, 8}, Qt::green));
    QTest::qWait(150);
    EXPECT_EQ(at(playing, 75, 90), QColor(Qt::green));
}

// A picture whose colours and alpha change across it, as PNG bytes.
QByteArray gradient_png(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, 40 + (x * y) % 216));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int largest_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A visible box composes written bytes on a worker before its next paint; what it then
// paints is still what it holds at that paint, at the size it has then.
TEST_F(PictureBoxTest, PaintsWhatItHoldsAtThePaintWhateverWasComposedBefore) {
    const QByteArray red = png_of({40, 20}, Qt::red), blue = png_of({40, 20}, Qt::blue);
    QWidget* box = make_box({{kit::look::display_mode, 2}, {kit::look::skin, "baise"}});

    control(box).set_property(property::picture, red);
    control(box).set_property(property::picture, blue);  // replaced before any paint
    EXPECT_EQ(at(box, 75, 90), QColor(Qt::blue));

    control(box).set_property(property::picture, red);
    box->resize(300, 180);  // composed for 150x180, painted at 300x180
    EXPECT_EQ(at(box, 150, 90), QColor(Qt::red));
    EXPECT_EQ(at(box, 75, 90), QColor(Qt::white));

    control(box).set_property(property::picture, QByteArray());
    EXPECT_EQ(at(box, 150, 90), QColor(Qt::white));

    // A box that goes while its worker composes leaves the worker nothing to touch.
    control(box).set_property(property::picture, gradient_png({2000, 2000}));
    delete box;
}

TEST_F(PictureBoxTest, ShowsTheSamePixelsAsPaintingTheWholePictureScaled) {
    struct Case {
        QSize picture;
        int mode;
        const char* skin;
    };
    const Case cases[] = {
        {{400, 300}, kit::display_fitted, "baise"},  // shrunk, borders of the face
        {{60, 40}, kit::display_fitted, "超仿QQ_图片框"},
        {{400, 300}, kit::display_stretched, "baise"},
        {{60, 40}, kit::display_stretched, ""},  // no face: the host shows through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width()) + " mode " + std::to_string(c.mode) +
                     " skin " + c.skin);
        const QByteArray bytes = gradient_png(c.picture);
        QWidget* box = make_box({{kit::look::display_mode, c.mode},
                                 {kit::look::skin, QString::fromUtf8(c.skin)},
                                 {kit::look::picture, bytes}});

        // What painting the whole picture into the box on every paint gave.
        QImage expected(box->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor(0x20, 0x20, 0x20));
        QPainter painter(&expected);
        if (*c.skin) {
            painter.fillRect(box->rect(), Qt::white);
            painter.setPen(QColor(c.skin == std::string("baise") ? "#dcdfe4" : "#9fb9d6"));
            painter.drawRect(box->rect().adjusted(0, 0, -1, -1));
        }
        const QImage whole = kit::first_frame(bytes);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(kit::picture_placement(whole.size(), box->rect(), c.mode), whole);
        painter.end();
        // Over a face the pixels are the same; where the host shows through a half-clear
        // picture, composing first may round one step differently.
        EXPECT_LE(largest_difference(shown(box), expected.convertToFormat(QImage::Format_RGB32)),
                  *c.skin ? 0 : 2);
        delete box;
    }
}

TEST_F(PictureBoxTest, RepaintsOnlyItsOwnRectangleWhenItsFrameChanges) {
    QWidget* box = make_box({{kit::look::skin, "baise"},
                             {kit::look::display_mode, 2},
                             {kit::look::picture, gif_of({300, 300}, {Qt::red, Qt::blue}, 100)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return at(box, 75, 90) == QColor(Qt::red); }));
    QTest::qWait(50);

    struct PaintRecorder : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted.push_back({watched, static_cast<QPaintEvent*>(event)->region()});
            return false;
        }
        std::vector<std::pair<QObject*, QRegion>> painted;
    } recorder;
    host_.installEventFilter(&recorder);
    box->installEventFilter(&recorder);

    kit::AnimationClock& clock = kit::AnimationClock::shared();
    clock.advance_to(clock.now() + 60'000);  // whatever is playing, its frame is due
    QTest::qWait(50);
    ASSERT_FALSE(recorder.painted.empty());
    for (const auto& [widget, region] : recorder.painted) {
        EXPECT_EQ(widget, box) << "nothing under the box is painted again";
        EXPECT_EQ(region, QRegion(box->rect()));
    }
    EXPECT_EQ(at(box, 75, 90), QColor(Qt::blue));
}

// The frames a keeper keeps of the picture's frames, as they are decoded.
std::vector<kit::FrameKeeper::Taken> kept_by(kit::FrameKeeper& keeper, const QByteArray& gif) {
    std::vector<kit::FrameKeeper::Taken> taken;
    decode_picture_frames(kit::byte_view_of(gif), [&](PictureFrame& frame) {
        taken.push_back(keeper.keep(frame));
        return true;
    });
    return taken;
}

TEST(PictureFrames, FramesAreKeptAtTheComposedSizeWithinTheBudget) {
    const QByteArray gif = gif_of({400, 400}, {Qt::red, Qt::red, Qt::blue, Qt::green}, 5);
    std::vector<QSize> decoded_sizes;
    auto compose = [&](const QImage& frame) {
        decoded_sizes.push_back(frame.size());
        QImage shown(150, 180, QImage::Format_ARGB32_Premultiplied);
        shown.fill(frame.pixel(0, 0));
        return shown;
    };
    kit::FrameKeeper roomy({150, 180}, compose, 1 << 20);
    const std::vector<kit::FrameKeeper::Taken> frames = kept_by(roomy, gif);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(decoded_sizes, std::vector<QSize>(4, QSize(400, 400)));
    for (const kit::FrameKeeper::Taken& taken : frames) {
        EXPECT_TRUE(taken.kept);
        EXPECT_EQ(taken.frame.image.size(), QSize(150, 180));
        EXPECT_EQ(taken.frame.delay_ms, 50);
    }
    // The second frame equals the first and shares its pixels.
    EXPECT_EQ(frames[0].frame.image.constBits(), frames[1].frame.image.constBits());
    EXPECT_EQ(frames[2].frame.image.pixelColor(0, 0), QColor(Qt::blue));

    // Within a budget, the frames are kept from the first on until one does not fit; that
    // one and every later one are given composed, to be shown once, and read again when
    // they come due. Two composed frames' worth keep the first three (the shared second one
    // is free); none, the first alone, which is always kept, and the second that shares it.
    const std::size_t one_frame = 150 * 180 * 4;
    auto kept_flags = [&](std::size_t budget) {
        kit::FrameKeeper keeper({150, 180}, compose, budget);
        std::vector<bool> kept;
        for (const kit::FrameKeeper::Taken& taken : kept_by(keeper, gif)) {
            kept.push_back(taken.kept);
            EXPECT_EQ(taken.frame.image.size(), QSize(150, 180));
            EXPECT_EQ(taken.frame.delay_ms, 50);
        }
        return kept;
    };
    EXPECT_EQ(kept_flags(2 * one_frame), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(kept_flags(0), (std::vector<bool>{true, true, false, false}));
}

// Frames no larger than the box are kept at their own size, in 8-bit form, and composed
// after the last frame as far as the budget allows, from the first on.
TEST(PictureFrames, SmallFramesAreComposedWhileTheyFit) {
    const QByteArray gif = gif_of({40, 40}, {Qt::red, Qt::blue, Qt::green}, 5);
    auto compose = [](const QImage& frame) {
        QImage shown(150, 180, QImage::Format_ARGB32_Premultiplied);
        shown.fill(frame.pixel(0, 0));
        return shown;
    };
    for (const auto& [budget, composed] :
         {std::pair{std::size_t{1} << 20, std::vector<bool>{true, true, true}},
          std::pair{std::size_t{150 * 180 * 4 + 8000}, std::vector<bool>{true, false, false}}}) {
        kit::FrameKeeper keeper({150, 180}, compose, budget);
        std::vector<kit::KeptFrame> frames;
        for (kit::FrameKeeper::Taken& taken : kept_by(keeper, gif)) {
            EXPECT_TRUE(taken.kept);
            EXPECT_FALSE(taken.frame.composed);
            EXPECT_EQ(taken.frame.image.format(), QImage::Format_Indexed8);
            frames.push_back(taken.frame);
        }
        keeper.compose_while_they_fit(frames);
        std::vector<bool> composed_now;
        for (const kit::KeptFrame& frame : frames)
            composed_now.push_back(frame.composed);
        EXPECT_EQ(composed_now, composed) << budget;
        EXPECT_EQ(frames[2].shown(compose).pixelColor(0, 0), QColor(Qt::green));
    }
}

// The number of the frame a counting GIF shows, composed into a fitted 150 x 180 box.
int number_shown(const QImage& shown) {
    const qreal ratio = shown.devicePixelRatio();
    const int upper = qRed(shown.pixel(QPoint(75, 50) * ratio));
    const int lower = qRed(shown.pixel(QPoint(75, 130) * ratio));
    return upper + 250 * lower;
}

// The frame at index of the picture, at its own size.
QImage decoded_frame(const QByteArray& gif, int index) {
    QImage found;
    int at = 0;
    decode_picture_frames(ByteSet(gif.begin(), gif.end()), [&](PictureFrame& frame) {
        if (at++ < index) return true;
        found = QImage(frame.bgra.data(), frame.width, frame.height, QImage::Format_ARGB32)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return false;
    });
    return found;
}

// The kit's shared animation clock, its time moved by the test alone: a frame that comes
// late is shown at once, and the next one only when the test says it is due.
class HandDrivenClock {
  public:
    HandDrivenClock() {
        clock_.set_time_source([this] { return now_; });
    }
    ~HandDrivenClock() { clock_.set_time_source({}); }

    // Whatever their delays, the next frames of the animations playing are due.
    void next_frames_due() {
        now_ += 60'000;
        clock_.advance_to(now_);
    }

  private:
    kit::AnimationClock& clock_ = kit::AnimationClock::shared();
    qint64 now_ = 0;
};

// Frames beyond the budget are read again and composed on the kit's workers, a few ahead of
// the one shown: the window's thread only takes them, as it takes the first frame.
TEST(PicturePlayer, FramesAreReadAndComposedOffTheWindowsThread) {
    const QByteArray gif = counting_gif({400, 400}, 300, QRect(160, 0, 80, 400));
    const QSize image_size(300, 360);  // at pixel ratio 2: 58 frames fit the budget
    const Qt::HANDLE window_thread = QThread::currentThreadId();
    std::atomic<int> on_window_thread{0};
    auto compose = [&](const QImage& frame) {
        if (QThread::currentThreadId() == window_thread) ++on_window_thread;
        QImage shown(image_size, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(2);
        shown.fill(Qt::white);
        QPainter painter(&shown);
        painter.drawImage(
            kit::picture_placement(frame.size(), QRect(0, 0, 150, 180), kit::display_fitted),
            frame);
        return shown;
    };
    kit::PicturePlayer player([] {});
    player.show(gif, true);
    player.set_shown(true);
    player.prepare(image_size, compose);
    HandDrivenClock clock;
    for (int step = 0; step < 120; ++step) {
        const QImage* shown = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown = player.current_frame(image_size, compose);
                return shown && number_shown(*shown) == step;
            },
            10'000))
            << "step " << step << " shows " << (shown ? number_shown(*shown) : -1);
        clock.next_frames_due();
    }
    player.set_shown(false);
    EXPECT_EQ(on_window_thread, 0);
}

// Long GIFs of any size play every frame in order with bounded memory: the frames that fit
// the budget are kept, the others read again from the picture as they come due.
TEST(PicturePlayer, LongAnimationPlaysEveryFrameInOrderWithinTheBudgetAtEitherPixelRatio) {
    const QSize box(150, 180);
    struct Case {
        int side;
        int frame_count;
        qreal pixel_ratio;
        bool all_kept;      // every frame fits the budget
        bool all_composed;  // composed, too, so that showing one is a copy
    };
    const Case cases[] = {
        {150, 300, 1, true, false},  {150, 300, 2, true, false},   {150, 40, 1, true, true},
        {150, 40, 2, true, true},    {120, 300, 1, true, false},   {120, 300, 2, true, false},
        {300, 300, 1, false, false}, {300, 300, 2, false, false},  {400, 300, 1, false, false},
        {400, 300, 2, false, false}, {1000, 300, 1, false, false}, {1000, 300, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + "x" + std::to_string(c.side) + ", " +
                     std::to_string(c.frame_count) + " frames at ratio " +
                     std::to_string(c.pixel_ratio));
        static std::map<std::pair<int, int>, QByteArray> gifs;  // made once for both ratios
        QByteArray& gif = gifs[{c.side, c.frame_count}];
        // Beyond the box's size, the frames after the first cover a middle strip, which
        // holds the numbers, and decode in a fraction of the time; kept and shown, they
        // are the whole picture all the same.
        const QRect strip = c.side > 300 ? QRect(c.side * 2 / 5, 0, c.side / 5, c.side) : QRect();
        if (gif.isEmpty()) gif = counting_gif({c.side, c.side}, c.frame_count, strip);
        const QSize image_size = box * c.pixel_ratio;
        auto compose = [&](const QImage& frame) {
            QImage shown(image_size, QImage::Format_ARGB32_Premultiplied);
            shown.setDevicePixelRatio(c.pixel_ratio);
            shown.fill(Qt::white);
            QPainter painter(&shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                kit::picture_placement(frame.size(), QRect(QPoint(), box), kit::display_fitted),
                frame);
            return shown;
        };

        // The frames the stream keeps, once it has been shown through once: beyond the
        // budget, it reads only a few frames ahead of the one shown.
        const std::shared_ptr<kit::FrameStream> stream =
            kit::FrameStream::start(kit::picture_bytes_of(gif), image_size, compose, true,
                                    kit::max_kept_frame_bytes, [] {});
        for (std::size_t index = 0; !stream->known().complete; ++index) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return stream->frame(index, 0) || stream->known().complete; }, 10'000));
            stream->showing(index, 0);
        }
        const std::vector<kit::KeptFrame> kept = stream->kept_frames();
        stream->stop();
        ASSERT_EQ(kept.size(), std::size_t(c.frame_count));
        std::size_t kept_bytes = 0;
        int kept_frames = 0, composed_frames = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const QImage& image = kept[i].image;
            kept_frames += !image.isNull();
            composed_frames += !image.isNull() && kept[i].composed;
            if (i > 0 && image.cacheKey() == kept[i - 1].image.cacheKey()) continue;
            kept_bytes += image.sizeInBytes() + sizeof(QRgb) * image.colorCount();
        }
        EXPECT_LE(kept_bytes, kit::max_kept_frame_bytes);
        EXPECT_EQ(kept_frames == c.frame_count, c.all_kept) << kept_frames;
        EXPECT_EQ(composed_frames == c.frame_count, c.all_composed) << composed_frames;
        EXPECT_FALSE(kept.front().image.isNull());  // the first paint is never read again

        // The first frame of each way of keeping: composed when kept, at its own size, and
        // read again when due. Each shows the pixels of the decoded frame composed.
        std::vector<int> checked = {0};
        for (auto way : {+[](const kit::KeptFrame& f) { return !f.image.isNull() && !f.composed; },
                         +[](const kit::KeptFrame& f) { return f.image.isNull(); }}) {
            const auto first = std::find_if(kept.begin(), kept.end(), way);
            if (first != kept.end()) checked.push_back(static_cast<int>(first - kept.begin()));
        }

        // Two times through: every frame comes in order, the frames not kept read again.
        kit::PicturePlayer player([] {});
        player.show(gif, true);
        player.set_shown(true);
        HandDrivenClock clock;
        for (int step = 0; step <= 2 * c.frame_count; ++step) {
            const QImage* shown = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    shown = player.current_frame(image_size, compose);
                    return shown && number_shown(*shown) == step % c.frame_count;
                },
                10'000))
                << "step " << step << " shows " << (shown ? number_shown(*shown) : -1);
            ASSERT_EQ(shown->size(), image_size);
            if (std::count(checked.begin(), checked.end(), step % c.frame_count)) {
                EXPECT_EQ(*shown, compose(decoded_frame(gif, step % c.frame_count)))
                    << "step " << step;
            }
            clock.next_frames_due();
        }
        player.set_shown(false);
    }
}

TEST_F(PictureBoxTest, ReportsPressesAndMovesWithTheirPlace) {
    QWidget* box = make_box({});
    QTest::mousePress(box, Qt::LeftButton, {}, {12, 34});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {12, 34});
    QTest::mousePress(box, Qt::RightButton, {}, {56, 78});
    QTest::mouseRelease(box, Qt::RightButton, {}, {56, 78});
    const auto presses = events_but_moves();
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].type, ControlEvent::Type::LeftButtonDown);
    EXPECT_EQ(QPoint(presses[0].x, presses[0].y), QPoint(12, 34));
    EXPECT_EQ(presses[1].type, ControlEvent::Type::RightButtonDown);
    EXPECT_EQ(QPoint(presses[1].x, presses[1].y), QPoint(56, 78));

    // Moves are reported with no button held.
    QTest::mouseMove(box, {90, 100});
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back().type, ControlEvent::Type::MouseMove);
    EXPECT_EQ(QPoint(events_.back().x, events_.back().y), QPoint(90, 100));

    // Dragged out of the box with a button held: the moves outside are not over the box.
    events_.clear();
    QTest::mousePress(box, Qt::RightButton, {}, {90, 100});
    QTest::mouseMove(box, {200, 100});
    QTest::mouseRelease(box, Qt::RightButton, {}, {200, 100});
    for (const ControlEvent& event : events_) {
        EXPECT_TRUE(QRect(0, 0, 150, 180).contains(event.x, event.y)) << event.x << "," << event.y;
    }
}

// Counts the double-click events a widget is given, to show that a sequence holds one.
struct DoubleClickCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) ++double_clicks;
        return false;
    }
    int double_clicks = 0;
};

// Presses as the window system hands them to Qt: a double-click reaches the box as a press,
// a release, a double-click event in place of the second press and a release. A left
// double-click is one left press, a right one two right presses; two clicks past the
// double-click time are two presses of either button. The middle button reports nothing.
TEST_F(PictureBoxTest, DoubleClickGivesOneLeftPressAndTwoRightPresses) {
    using Type = ControlEvent::Type;
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool double_click;  // else two clicks past the double-click time
        std::vector<Type> presses;
    };
    constexpr Type left = Type::LeftButtonDown, right = Type::RightButtonDown;
    const Case cases[] = {
        {"left double-click", Qt::LeftButton, true, {left}},
        {"right double-click", Qt::RightButton, true, {right, right}},
        {"middle double-click", Qt::MiddleButton, true, {}},
        {"left clicks apart", Qt::LeftButton, false, {left, left}},
        {"right clicks apart", Qt::RightButton, false, {right, right}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* box = make_box({});
        DoubleClickCounter counter;
        box->installEventFilter(&counter);
        events_.clear();
        if (c.double_click) {
            QTest::mouseDClick(box, c.button, {}, {20, 30});
        } else {
            QTest::mouseClick(box, c.button, {}, {20, 30});
            QTest::mouseClick(box, c.button, {}, {20, 30});
        }
        EXPECT_EQ(counter.double_clicks, c.double_click ? 1 : 0);
        std::vector<Type> presses;
        for (const ControlEvent& event : events_but_moves()) {
            presses.push_back(event.type);
            EXPECT_EQ(QPoint(event.x, event.y), QPoint(20, 30));
        }
        EXPECT_EQ(presses, c.presses);
        delete box;
    }
}

}  // namespace
