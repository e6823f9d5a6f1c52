// The frames of a GIF read one at a time, composited and limited as decode_picture_frames
// gives them, for a player that keeps only some frames and reads the others again as they
// come due.
#pragma once

#include <memory>

#include "pictures/picture_decoding.h"

class GifFrameReader {
  public:
    // The bytes must outlive the reader.
    explicit GifFrameReader(ByteView bytes);
    ~GifFrameReader();
    GifFrameReader(const GifFrameReader&) = delete;
    GifFrameReader& operator=(const GifFrameReader&) = delete;

    // The next frame, in the reader's own buffer until the next call; nullptr once the
    // frames are over, and when the bytes are broken there or hold no GIF.
    PictureFrame* next();

    // Whether next gave nullptr because the bytes are broken there or hold no GIF, rather
    // than because the frames were over.
    bool broken() const { return broken_; }

  private:
    struct State;
    std::unique_ptr<State> state_;
    bool broken_ = false;
};
