// The frames a picture box shows: a still picture, or an animated GIF stepping through its
// frames on the kit's animation clock with each frame's own delay, over and over. The frames
// are kept for the box's size when first asked for: composed as the box shows them as far
// as the budget allows, the rest at the picture's own size in 8-bit form, each composed as
// it comes due, and those beyond the budget read again from the picture as they come due
// (picture_frames.h).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "kit/animation_clock.h"
#include "kit/picture_frames.h"

namespace kit {

// What the kept frames of one animation may take together, besides the one frame composed
// when it comes due and, while frames beyond them play, the decoder's screen that reads
// them again. In 8-bit form, 24 MiB hold over 1000 frames of a GIF of a grid box's size
// (150 x 150) at any pixel ratio; composed, 233 frames of a grid box at pixel ratio 1 and
// 58 at ratio 2. Eight boxes so hold at most 192 MiB of frames.
inline constexpr std::size_t max_kept_frame_bytes = std::size_t{24} << 20;

class PicturePlayer : private Animated {
  public:
    // frame_changed is called whenever the shown frame changes, to repaint.
    explicit PicturePlayer(std::function<void()> frame_changed);
    ~PicturePlayer();
    PicturePlayer(const PicturePlayer&) = delete;
    PicturePlayer& operator=(const PicturePlayer&) = delete;

    // Shows the bytes from their first frame; an animation plays when animate is set, else
    // only the first frame is composed. Bytes that hold no picture show nothing.
    void show(const QByteArray& bytes, bool animate);

    // Starts decoding and composing the frames for image_size on a worker of the kit's
    // decoding pool, so that a box filled before it is painted has them ready by then. compose
    // runs on that worker and must not touch the widget. What is shown is unchanged: the
    // frames are taken only when current_frame asks for that size. Frames prepared before
    // and not yet taken are no longer wanted: their decoding is dropped if no worker has
    // started it, and stops at its next frame otherwise. So are they when other bytes are
    // shown and when the player goes.
    void prepare(QSize image_size, FrameComposer compose);

    // The frame to paint: an image of image_size made by compose from the decoded frame.
    // The frames are decoded and kept again whenever the size differs from the last; frames
    // prepared for that size are taken instead: waited for while a worker makes them, made
    // here if no worker has started on them yet, so a paint never waits behind the
    // decoding of other pictures. nullptr when the bytes hold no picture.
    const QImage* current_frame(QSize image_size, const FrameComposer& compose);

    // An animation plays only while its box is shown.
    void set_shown(bool shown);

  private:
    // Frames being prepared: the task is run once, by the worker that comes to it or by the
    // paint that needs it first, whichever takes it.
    struct Preparation {
        std::packaged_task<std::vector<KeptFrame>()> task;
        std::atomic<bool> taken{false};
        std::shared_ptr<std::atomic<bool>> wanted;

        void run_unless_taken() {
            if (!taken.exchange(true)) task();
        }
    };

    int next_frame() override;
    void update_clock();
    void forget_due_frame();
    // The frame at index, not kept, read from the picture's bytes again.
    QImage read_again(std::size_t index);
    // The prepared frames are no longer wanted.
    void drop_preparation();

    std::function<void()> frame_changed_;
    QByteArray bytes_;
    bool animate_ = false;
    bool shown_ = false;
    bool on_clock_ = false;
    std::optional<QSize> composed_for_;
    std::shared_ptr<Preparation> preparation_;
    std::future<std::vector<KeptFrame>> prepared_;
    QSize prepared_for_;
    std::vector<KeptFrame> frames_;
    std::size_t current_ = 0;
    // The current frame composed, when it is not kept composed, and what it was composed
    // from: the kept image (frames that share it are composed once) or, for a frame not
    // kept, the frame's index.
    QImage due_frame_;
    qint64 due_frame_from_ = 0;
    std::optional<std::size_t> due_frame_read_;
    // Reads the frames not kept while they play; let go while kept frames play.
    std::unique_ptr<FrameReader> reader_;
};

}  // namespace kit
