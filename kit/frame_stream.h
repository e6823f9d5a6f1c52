// The frames of one picture for one size, made on the kit's decoding pool and handed over as
// they come: the first frame shows as soon as it is decoded, the frames that fit the budget
// are kept, and those beyond it are read again a few ahead of the one shown, once a loop.
// The GUI thread only takes what is ready; it never decodes and never waits.
#pragma once

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "kit/picture_frames.h"

class GifFrameReader;

namespace kit {

class FrameStream : public std::enable_shared_from_this<FrameStream> {
  public:
    // How many frames beyond the kept ones are read ahead of the one shown: a few, so that a
    // worker that is slow for a moment shows no frame late, and little memory is held.
    static constexpr std::size_t read_ahead = 4;

    // Starts making the frames of the bytes for size on the kit's decoding pool, all of an
    // animation's when animate is set, else the first only. compose runs on the worker and
    // must not touch a widget. arrived is called on the GUI thread when the frame the
    // player asked for last and found missing has come, or the stream has ended or broken
    // off; never after stop().
    static std::shared_ptr<FrameStream> start(PictureBytes bytes, QSize size, FrameComposer compose,
                                              bool animate, std::size_t max_kept_bytes,
                                              std::function<void()> arrived);

    FrameStream(PictureBytes bytes, QSize size, FrameComposer compose, bool animate,
                std::size_t max_kept_bytes, std::function<void()> arrived);
    ~FrameStream();
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    // The frames are no longer wanted: the worker stops before its next frame and arrived
    // is not called again. GUI thread.
    void stop();

    QSize size() const { return size_; }

    // Waits until the first frame is made, the bytes have turned out to hold no picture, or
    // the stream is stopped: for a snapshot, which must show the picture a box holds. A
    // paint never waits.
    void wait_for_first_frame();

    // What is known of the frames. broken: the bytes hold no picture, or one broken off
    // after some frames, which is then no picture either. GUI thread, as the rest below.
    struct Known {
        std::size_t frames = 0;  // frames decoded so far, or all once complete
        bool complete = false;
        bool broken = false;
    };
    Known known() const;

    // Frame index of the loop-th time through the animation: kept, or read ahead and not
    // yet let go; nothing when it is not ready, and then arrived is called once it is.
    std::optional<KeptFrame> frame(std::size_t index, std::size_t loop);

    // The frames known so far as they are kept, a null image for each frame read again.
    std::vector<KeptFrame> kept_frames() const;

    // The player shows frame index of loop now: frames read ahead of earlier ones are let
    // go, and the reader reads on.
    void showing(std::size_t index, std::size_t loop);

  private:
    std::uint64_t position(std::size_t index, std::size_t loop) const;
    // Whether the reader has a frame to read: while it makes the first pass and the budget
    // lasts, or while fewer than read_ahead frames not kept are read ahead of the one shown.
    bool reader_has_work() const;
    // Queues work() on the pool unless it is queued or running. With the lock held.
    void schedule();
    void work();
    // Decodes a picture that is not an animated GIF, or its first frame only, in one go.
    void make_still();
    // Reads the next frame of the animation; false when there is nothing more to do now.
    bool read_next();
    void finish_first_pass(bool whole);
    // Calls arrived on the GUI thread when the player waits for what came. With the lock held.
    void tell_if_awaited(std::optional<std::uint64_t> came);

    const PictureBytes bytes_;  // shared with the box: never copied
    const QSize size_;
    const FrameComposer compose_;
    const bool animate_;
    const std::function<void()> arrived_;

    mutable std::mutex mutex_;
    std::condition_variable made_;  // a frame is made, or the stream ended or stopped
    // Guarded by mutex_.
    bool stopped_ = false;
    bool running_ = false;  // work() is queued or running
    std::vector<KeptFrame> frames_;
    bool complete_ = false;
    bool broken_ = false;
    bool all_kept_ = true;
    std::map<std::uint64_t, QImage> ahead_;  // frames not kept, by position, composed
    std::uint64_t shown_ = 0;                // the position shown
    std::optional<std::uint64_t> awaited_;   // the position the player found missing
    std::size_t reader_index_ = 0;           // the frame the reader gives next
    std::size_t reader_loop_ = 0;            // in this time through the animation

    // The worker's own: only the one work() that runs touches them.
    std::unique_ptr<FrameKeeper> keeper_;
    std::unique_ptr<GifFrameReader> reader_;
};

}  // namespace kit
