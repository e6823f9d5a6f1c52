#include "kit/frame_stream.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "kit/decoding_pool.h"
#include "pictures/gif_frame_reader.h"
#include "pictures/picture_decoding.h"

namespace kit {

namespace {

// How many frames a worker reads of one picture before it turns to the next in the queue.
constexpr int frames_a_turn = 8;

}  // namespace

std::shared_ptr<FrameStream> FrameStream::start(PictureBytes bytes, QSize size,
                                                FrameComposer compose, bool animate,
                                                std::size_t max_kept_bytes,
                                                std::function<void()> arrived) {
    auto stream = std::make_shared<FrameStream>(std::move(bytes), size, std::move(compose), animate,
                                                max_kept_bytes, std::move(arrived));
    const std::lock_guard lock(stream->mutex_);
    stream->awaited_ = 0;  // the first frame is shown as soon as it comes
    stream->schedule();
    return stream;
}

FrameStream::FrameStream(PictureBytes bytes, QSize size, FrameComposer compose, bool animate,
                         std::size_t max_kept_bytes, std::function<void()> arrived)
    : bytes_(std::move(bytes)),
      size_(size),
      compose_(std::move(compose)),
      animate_(animate),
      arrived_(std::move(arrived)),
      keeper_(std::make_unique<FrameKeeper>(size, compose_, max_kept_bytes)) {}

FrameStream::~FrameStream() = default;

void FrameStream::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    ahead_.clear();
    made_.notify_all();
}

void FrameStream::wait_for_first_frame() {
    std::unique_lock lock(mutex_);
    made_.wait(lock, [this] { return !frames_.empty() || complete_ || broken_ || stopped_; });
}

FrameStream::Known FrameStream::known() const {
    const std::lock_guard lock(mutex_);
    return {frames_.size(), complete_, broken_};
}

std::vector<KeptFrame> FrameStream::kept_frames() const {
    const std::lock_guard lock(mutex_);
    return frames_;
}

std::uint64_t FrameStream::position(std::size_t index, std::size_t loop) const {
    // Before the first pass ends the frames are not counted, and nothing plays past them.
    return std::uint64_t{loop} * frames_.size() + index;
}

std::optional<KeptFrame> FrameStream::frame(std::size_t index, std::size_t loop) {
    const std::lock_guard lock(mutex_);
    if (broken_) return std::nullopt;
    if (index < frames_.size()) {
        const KeptFrame& kept = frames_[index];
        if (!kept.image.isNull()) return kept;
        const auto read = ahead_.find(position(index, loop));
        if (read != ahead_.end()) return KeptFrame{read->second, kept.delay_ms, true};
    }
    if (complete_ && index >= frames_.size()) return std::nullopt;
    awaited_ = position(index, loop);
    if (!running_ && reader_has_work()) schedule();
    return std::nullopt;
}

void FrameStream::showing(std::size_t index, std::size_t loop) {
    const std::lock_guard lock(mutex_);
    shown_ = position(index, loop);
    ahead_.erase(ahead_.begin(), ahead_.lower_bound(shown_));
    if (!running_ && reader_has_work()) schedule();
}

bool FrameStream::reader_has_work() const {
    if (stopped_ || broken_) return false;
    if (!complete_) {
        // The first pass keeps what fits as fast as it can, then reads ahead like later ones.
        if (all_kept_) return true;
    } else if (all_kept_ || !animate_) {
        return false;
    }
    const auto ahead = std::distance(ahead_.lower_bound(shown_), ahead_.end());
    return static_cast<std::size_t>(ahead) < read_ahead;
}

void FrameStream::schedule() {
    if (running_ || stopped_) return;
    running_ = true;
    // The task holds the stream, so a player that goes meanwhile leaves it nothing to touch;
    // it then stops before its next frame. A first frame goes before the later frames of
    // other pictures, so that every box of a page shows soon.
    const int priority = frames_.empty() ? 1 : 0;
    decoding_pool().start([stream = shared_from_this()] { stream->work(); }, priority);
}

void FrameStream::work() {
    {
        const std::lock_guard lock(mutex_);
        if (stopped_) {
            running_ = false;
            return;
        }
    }
    if (!animate_ || picture_format_of(ByteView(*bytes_)) != PictureFormat::gif) {
        make_still();
        return;
    }
    // A few frames a turn, then the stream queues again behind the others: the workers go
    // round the pictures of a page instead of reading one long animation through first.
    for (int turn = 0; turn < frames_a_turn; ++turn) {
        if (!read_next()) return;
    }
    const std::lock_guard lock(mutex_);
    running_ = false;
    if (reader_has_work()) schedule();
}

void FrameStream::make_still() {
    std::vector<KeptFrame> frames;
    bool unwanted = false;
    const bool decoded = decode_picture_frames(ByteView(*bytes_),
                                               [&](PictureFrame& frame) {
                                                   {
                                                       const std::lock_guard lock(mutex_);
                                                       unwanted = stopped_;
                                                   }
                                                   if (!unwanted)
                                                       frames.push_back(keeper_->keep(frame).frame);
                                                   return false;
                                               },
                                               {size_.width(), size_.height()});
    if (decoded && !frames.empty()) {
        frames.front().delay_ms = 0;
        keeper_->compose_while_they_fit(frames);
    }
    const std::lock_guard lock(mutex_);
    running_ = false;
    if (stopped_) return;
    complete_ = true;
    broken_ = !decoded || frames.empty();
    if (!broken_) frames_ = std::move(frames);
    made_.notify_all();
    tell_if_awaited(0);
}

bool FrameStream::read_next() {
    bool first_pass = false;
    std::size_t index = 0;
    std::uint64_t at = 0;
    {
        const std::lock_guard lock(mutex_);
        if (!reader_has_work()) {
            running_ = false;
            // A stream that will read no more lets its reader go; one that waits for the
            // player to move on keeps it, to read on from where it is.
            if (stopped_ || broken_ || (complete_ && all_kept_)) reader_.reset();
            return false;
        }
        first_pass = !complete_;
        index = reader_index_;
        at = complete_ ? position(index, reader_loop_) : index;
    }
    if (!reader_) reader_ = std::make_unique<GifFrameReader>(ByteView(*bytes_));
    PictureFrame* decoded = reader_->next();
    if (decoded == nullptr) {
        const bool broken = reader_->broken() || (first_pass && index == 0);
        reader_.reset();
        if (first_pass) {
            finish_first_pass(!broken);
            return true;
        }
        const std::lock_guard lock(mutex_);
        if (broken || index == 0) {
            // The bytes read the same each time; a reader that breaks off after a whole
            // first pass has met a fault of its own: nothing more is read, and the animation
            // stays on the frame it shows.
            all_kept_ = true;
            return true;
        }
        ++reader_loop_;
        reader_index_ = 0;
        return true;
    }

    if (first_pass) {
        FrameKeeper::Taken taken = keeper_->keep(*decoded);
        const std::lock_guard lock(mutex_);
        if (stopped_) {
            running_ = false;
            return false;
        }
        if (!taken.kept) {
            all_kept_ = false;
            ahead_.emplace(index, std::move(taken.frame.image));
            taken.frame.image = QImage();
        }
        frames_.push_back(std::move(taken.frame));
        ++reader_index_;
        made_.notify_all();
        tell_if_awaited(index);
        return true;
    }

    bool wanted = false;
    {
        const std::lock_guard lock(mutex_);
        wanted = index < frames_.size() && frames_[index].image.isNull();
    }
    // A kept frame is read only for the frames drawn over it; one not kept is composed.
    QImage shown = wanted ? keeper_->shown(*decoded) : QImage();
    const std::lock_guard lock(mutex_);
    if (stopped_) {
        running_ = false;
        return false;
    }
    if (wanted && at >= shown_) ahead_.emplace(at, std::move(shown));
    ++reader_index_;
    if (wanted) tell_if_awaited(at);
    return true;
}

void FrameStream::finish_first_pass(bool whole) {
    std::vector<KeptFrame> frames;
    {
        const std::lock_guard lock(mutex_);
        frames = frames_;
    }
    if (whole) {
        if (frames.size() == 1) frames.front().delay_ms = 0;
        keeper_->compose_while_they_fit(frames);
    }
    const std::lock_guard lock(mutex_);
    complete_ = true;
    broken_ = !whole;
    if (whole) {
        frames_ = std::move(frames);
    } else {
        frames_.clear();
        ahead_.clear();
    }
    // The next pass reads the frames not kept for the second time through.
    reader_index_ = 0;
    reader_loop_ = 1;
    made_.notify_all();
    tell_if_awaited(std::nullopt);
}

void FrameStream::tell_if_awaited(std::optional<std::uint64_t> came) {
    if (!awaited_ || stopped_) return;
    if (came && *came != *awaited_ && !(complete_ || broken_)) return;
    awaited_.reset();
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // Queued to the GUI thread; the stream is asked there whether it is still wanted.
    QMetaObject::invokeMethod(
        application,
        [weak = weak_from_this()] {
            const std::shared_ptr<FrameStream> stream = weak.lock();
            if (!stream) return;
            {
                const std::lock_guard lock(stream->mutex_);
                if (stream->stopped_) return;
            }
            stream->arrived_();
        },
        Qt::QueuedConnection);
}

}  // namespace kit
