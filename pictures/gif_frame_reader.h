// The frames of a GIF read one at a time, composited and limited as decode_picture_frames
// gives them, for a player that keeps only some frames and reads the others again as they
// come due.
#pragma once

#include <memory>

#include "pictures/picture_decoding.h"

class GifFrameReader {
  public:
    // The bytes must outlive the reader.
    explicit GifFrameReader(const ByteSet& bytes);
    ~GifFrameReader();
    GifFrameReader(const GifFrameReader&) = delete;
    GifFrameReader& operator=(const GifFrameReader&) = delete;

    // The next frame, in the reader's own buffer until the next call; nullptr once the
    // frames are over, and when the bytes are broken there or hold no GIF.
    const PictureFrame* next();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
