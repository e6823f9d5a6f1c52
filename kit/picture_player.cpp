#include "kit/picture_player.h"

#include <algorithm>

namespace kit {

PicturePlayer::PicturePlayer(std::function<void()> frame_changed)
    : frame_changed_(std::move(frame_changed)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        current_ = (current_ + 1) % frames_.size();
        frame_changed_();
        schedule_next_frame();
    });
}

void PicturePlayer::show(const QByteArray& bytes, bool animate) {
    timer_.stop();
    frames_ = decode_frames(bytes);
    current_ = 0;
    if (animate && frames_.size() > 1) schedule_next_frame();
    frame_changed_();
}

const QImage* PicturePlayer::current_frame() const {
    return frames_.empty() ? nullptr : &frames_[current_].image;
}

void PicturePlayer::schedule_next_frame() {
    // A delay of 0 would spin; the decoder already raises the shortest GIF delays.
    timer_.start(std::max(frames_[current_].delay_ms, 20));
}

}  // namespace kit
