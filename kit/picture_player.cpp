#include "kit/picture_player.h"

#include <QCoreApplication>
#include <algorithm>

#include "kit/frame_stream.h"
#include "kit/memory_release.h"

namespace kit {
namespace {

// A delay of 0 would spin; the decoder already raises the shortest GIF delays.
constexpr int shortest_delay_ms = 20;
// A frame that is late is shown as soon as it comes (the stream says so); this is only
// how long the clock leaves the player alone meanwhile.
constexpr int late_frame_check_ms = 1000;

}  // namespace

PicturePlayer::PicturePlayer(std::function<void()> frame_changed)
    : frame_changed_(std::move(frame_changed)) {}

PicturePlayer::~PicturePlayer() {
    drop_stream();
    if (on_clock_ && QCoreApplication::instance()) AnimationClock::shared().stop(*this);
}

void PicturePlayer::show(PictureBytes bytes, bool animate) {
    bytes_ = std::move(bytes);
    animate_ = animate;
    drop_stream();
    update_clock();
    frame_changed_();
}

void PicturePlayer::drop_stream() {
    if (stream_) {
        stream_->stop();
        release_freed_memory_soon();
    }
    stream_.reset();
    current_ = 0;
    loop_ = 0;
    late_ = false;
    painted_ = QImage();
    due_frame_ = QImage();
}

void PicturePlayer::start_stream(QSize image_size, FrameComposer compose) {
    drop_stream();
    if (bytes_ && !bytes_->empty()) {
        stream_ = FrameStream::start(bytes_, image_size, std::move(compose), animate_,
                                     max_kept_frame_bytes, [this] { arrived(); });
    }
    update_clock();
}

void PicturePlayer::prepare(QSize image_size, FrameComposer compose) {
    if (stream_ && stream_->size() == image_size) return;
    start_stream(image_size, std::move(compose));
}

const QImage* PicturePlayer::current_frame(QSize image_size, const FrameComposer& compose) {
    if (!bytes_ || bytes_->empty()) return nullptr;
    if (!stream_ || stream_->size() != image_size) {
        start_stream(image_size, compose);
        return nullptr;
    }
    const std::optional<KeptFrame> frame = stream_->frame(current_, loop_);
    if (!frame) return nullptr;
    if (frame->composed) {
        painted_ = frame->image;
        return &painted_;
    }
    // A frame kept at its own size is composed when it comes due, once for frames that
    // share its image.
    if (due_frame_.isNull() || due_frame_from_ != frame->image.cacheKey()) {
        due_frame_ = frame->shown(compose);
        due_frame_from_ = frame->image.cacheKey();
    }
    return &due_frame_;
}

void PicturePlayer::make_ready(QSize image_size, FrameComposer compose) {
    prepare(image_size, std::move(compose));
    if (!stream_) return;
    stream_->wait_for_first_frame();
    update_clock();
}

void PicturePlayer::set_shown(bool shown) {
    shown_ = shown;
    update_clock();
}

void PicturePlayer::arrived() {
    // What came is the first frame, the frame that was late, or the end of the first pass.
    frame_changed_();
    const bool was_late = late_;
    update_clock();
    if (was_late && on_clock_) AnimationClock::shared().start(*this, 0);
}

int PicturePlayer::next_frame() {
    const FrameStream::Known known = stream_->known();
    std::size_t next = current_ + 1;
    std::size_t loop = loop_;
    if (known.complete && next >= known.frames) {
        next = 0;
        ++loop;
    }
    const std::optional<KeptFrame> frame = stream_->frame(next, loop);
    late_ = !frame;
    if (late_) return late_frame_check_ms;
    current_ = next;
    loop_ = loop;
    stream_->showing(current_, loop_);
    frame_changed_();
    return std::max(frame->delay_ms, shortest_delay_ms);
}

void PicturePlayer::update_clock() {
    bool play = shown_ && animate_ && stream_;
    if (play) {
        // From its first frame on, while more than one frame is or may be coming.
        const FrameStream::Known known = stream_->known();
        play = !known.broken && known.frames >= 1 && (!known.complete || known.frames > 1);
    }
    if (play == on_clock_) return;
    on_clock_ = play;
    if (play) {
        const std::optional<KeptFrame> frame = stream_->frame(current_, loop_);
        AnimationClock::shared().start(*this,
                                       std::max(frame ? frame->delay_ms : 0, shortest_delay_ms));
    } else {
        AnimationClock::shared().stop(*this);
        late_ = false;
    }
}

}  // namespace kit
