// The frames a picture box shows: a still picture, or an animated GIF stepping through its
// frames on a timer with each frame's own delay, over and over.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <functional>
#include <vector>

#include "kit/picture_frames.h"

namespace kit {

class PicturePlayer {
  public:
    // frame_changed is called whenever the shown frame changes, to repaint.
    explicit PicturePlayer(std::function<void()> frame_changed);

    // Decodes the bytes and shows their first frame; an animation plays when animate is set.
    // Bytes that hold no picture show nothing.
    void show(const QByteArray& bytes, bool animate);
    // The frame to paint; nullptr when there is none.
    const QImage* current_frame() const;

  private:
    void schedule_next_frame();

    std::function<void()> frame_changed_;
    std::vector<ShownFrame> frames_;
    std::size_t current_ = 0;
    QTimer timer_;
};

}  // namespace kit
