#include "kit/picture_player.h"

#include <QCoreApplication>
#include <algorithm>
#include "kit/decoding_pool.h"

namespace kit {
namespace {

// A delay of 0 would spin; the decoder already raises the shortest GIF delays.
constexpr int shortest_delay_ms = 20;

}  // namespace

PicturePlayer::PicturePlayer(std::function<void()> frame_changed)
    : frame_changed_(std::move(frame_changed)) {}

PicturePlayer::~PicturePlayer() {
    drop_preparation();
    if (on_clock_ && QCoreApplication::instance()) AnimationClock::shared().stop(*this);
}

void PicturePlayer::show(const QByteArray& bytes, bool animate) {
    bytes_ = bytes;
    animate_ = animate;
    frames_.clear();
    composed_for_.reset();
    forget_due_frame();
    drop_preparation();
    current_ = 0;
    update_clock();
    frame_changed_();
}

void PicturePlayer::drop_preparation() {
    if (preparation_) preparation_->wanted->store(false);
    preparation_.reset();
    prepared_ = {};
}

void PicturePlayer::prepare(QSize image_size, FrameComposer compose) {
    drop_preparation();
    if (bytes_.isEmpty()) return;
    // The task holds copies of all it needs, so a box that goes or takes other bytes before
    // it ends leaves it nothing to touch; it then stops at its next frame, or does not
    // start, and its frames are dropped.
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    auto preparation = std::make_shared<Preparation>();
    preparation->wanted = wanted;
    preparation->task = std::packaged_task<std::vector<KeptFrame>()>(
        [bytes = bytes_, image_size, compose = std::move(compose), first_only = !animate_, wanted] {
            return keep_frames(bytes, image_size, compose, max_kept_frame_bytes, first_only,
                               [&wanted] { return wanted->load(); });
        });
    prepared_ = preparation->task.get_future();
    prepared_for_ = image_size;
    preparation_ = preparation;
    decoding_pool().start([preparation] { preparation->run_unless_taken(); });
}

const QImage* PicturePlayer::current_frame(QSize image_size, const FrameComposer& compose) {
    if (composed_for_ != image_size) {
        if (preparation_ && prepared_for_ == image_size) {
            preparation_->run_unless_taken();
            frames_ = prepared_.get();
        } else {
            frames_ = keep_frames(bytes_, image_size, compose, max_kept_frame_bytes, !animate_);
        }
        drop_preparation();
        composed_for_ = image_size;
        forget_due_frame();
        if (current_ >= frames_.size()) current_ = 0;
        update_clock();
    }
    if (frames_.empty()) return nullptr;
    const KeptFrame& frame = frames_[current_];
    if (frame.image.isNull()) {
        // A frame not kept is composed from the frame read again when it came due.
        if (due_frame_read_ != current_) {
            const QImage read = read_again(current_);
            if (!read.isNull()) due_frame_ = compose(read);
            due_frame_read_ = current_;
        }
        return due_frame_.isNull() ? nullptr : &due_frame_;
    }
    if (frame.composed) return &frame.image;
    // A frame kept at its own size is composed when it comes due, once for frames that
    // share its image.
    if (due_frame_.isNull() || due_frame_read_ || due_frame_from_ != frame.image.cacheKey()) {
        due_frame_ = frame.shown(compose);
        due_frame_from_ = frame.image.cacheKey();
        due_frame_read_.reset();
    }
    return &due_frame_;
}

QImage PicturePlayer::read_again(std::size_t index) {
    if (!reader_) reader_ = std::make_unique<FrameReader>(bytes_);
    return reader_->frame(index);
}

void PicturePlayer::forget_due_frame() {
    due_frame_ = QImage();
    due_frame_read_.reset();
    reader_.reset();
}

void PicturePlayer::set_shown(bool shown) {
    shown_ = shown;
    update_clock();
}

int PicturePlayer::next_frame() {
    current_ = (current_ + 1) % frames_.size();
    // A frame not kept is read as it comes due, painted or not, so that a paint never has
    // frames to catch up on; while kept frames play, the reader is let go.
    if (frames_[current_].image.isNull()) {
        read_again(current_);
    } else {
        reader_.reset();
    }
    frame_changed_();
    return std::max(frames_[current_].delay_ms, shortest_delay_ms);
}

void PicturePlayer::update_clock() {
    const bool play = shown_ && animate_ && frames_.size() > 1;
    if (play == on_clock_) return;
    on_clock_ = play;
    if (play) {
        AnimationClock::shared().start(*this,
                                       std::max(frames_[current_].delay_ms, shortest_delay_ms));
    } else {
        AnimationClock::shared().stop(*this);
    }
}

}  // namespace kit
