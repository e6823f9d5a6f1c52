// The frames a picture box shows: a still picture, or an animated GIF stepping through its
// frames on the kit's animation clock with each frame's own delay, over and over. The frames
// are made for the box's size on the kit's decoding pool and handed over as they come
// (frame_stream.h): the GUI thread never decodes a picture and never waits for a worker. A
// box whose frames are not ready shows nothing and is repainted when they are; a frame that
// is not ready when it is due is shown late.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <memory>

#include "kit/animation_clock.h"
#include "kit/picture_frames.h"

namespace kit {

class FrameStream;

// What the kept frames of one animation may take together, besides the few frames read
// ahead when frames beyond them play, and the decoder's screen that reads them again. In
// 8-bit form, 24 MiB hold over 1000 frames of a GIF of a grid box's size (150 x 150) at any
// pixel ratio; composed, 233 frames of a grid box at pixel ratio 1 and 58 at ratio 2. Eight
// boxes so hold at most 192 MiB of frames.
inline constexpr std::size_t max_kept_frame_bytes = std::size_t{24} << 20;

class PicturePlayer : private Animated {
  public:
    // frame_changed is called whenever the frame to show changes, to repaint.
    explicit PicturePlayer(std::function<void()> frame_changed);
    ~PicturePlayer();
    PicturePlayer(const PicturePlayer&) = delete;
    PicturePlayer& operator=(const PicturePlayer&) = delete;

    // Shows the bytes from their first frame; an animation plays when animate is set, else
    // only the first frame is made. Bytes that hold no picture show nothing. The frames
    // made for other bytes are no longer wanted: a worker making them stops at its next
    // frame, and one that has not started on them never does.
    void show(PictureBytes bytes, bool animate);
    void show(const QByteArray& bytes, bool animate) { show(picture_bytes_of(bytes), animate); }

    // Starts making the frames for image_size on a worker, so that a box filled before it
    // is painted has them ready by then; compose runs on that worker and must not touch the
    // widget. Frames being made for another size are no longer wanted.
    void prepare(QSize image_size, FrameComposer compose);

    // The frame to paint, an image of image_size made by compose from the decoded frame;
    // nullptr while none is ready (frame_changed is called when one is) and when the bytes
    // hold no picture. The frames are made again whenever the size differs from the last.
    const QImage* current_frame(QSize image_size, const FrameComposer& compose);

    // Makes sure the frame to paint for image_size is there, waiting for its decoding: for
    // a snapshot, which must show the picture the box holds. A paint never waits.
    void make_ready(QSize image_size, FrameComposer compose);

    // An animation plays only while its box is shown.
    void set_shown(bool shown);

  private:
    int next_frame() override;
    void update_clock();
    // Called on the GUI thread when what the player waited for has come.
    void arrived();
    void start_stream(QSize image_size, FrameComposer compose);
    void drop_stream();

    std::function<void()> frame_changed_;
    PictureBytes bytes_;
    bool animate_ = false;
    bool shown_ = false;
    bool on_clock_ = false;
    bool late_ = false;  // the frame due last was not ready
    std::shared_ptr<FrameStream> stream_;
    std::size_t current_ = 0;
    std::size_t loop_ = 0;  // how many times the animation has been through
    // The frame handed to the paint, and the current frame composed when it is kept at its
    // own size, with the key of the image it was composed from.
    QImage painted_;
    QImage due_frame_;
    qint64 due_frame_from_ = 0;
};

}  // namespace kit
