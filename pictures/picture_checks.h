// Checks of downloaded bytes on threads of their own, so that the caller downloads the next
// bytes meanwhile and several large pictures are checked side by side.
#pragma once

#include <deque>
#include <thread>

#include "runtime/byte_set.h"

class PictureChecks {
  public:
    PictureChecks();
    ~PictureChecks();  // waits
    PictureChecks(const PictureChecks&) = delete;
    PictureChecks& operator=(const PictureChecks&) = delete;

    // Starts checking whether the bytes hold a picture (picture_decodes) and empties them when
    // they do not. Neither the bytes nor anything that holds them may be touched until wait().
    // With most_at_once checks running, it first waits for the oldest: bytes that are never
    // decoded (junk at the download cap) pile up no further than that.
    void check(ByteSet& bytes);

    // Returns when every check started has ended.
    void wait();

  private:
    static constexpr std::size_t most_at_once = 4;
    std::deque<std::jthread> running_;
};
