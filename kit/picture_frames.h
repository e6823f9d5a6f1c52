// Picture bytes as Qt images, through the run time's picture decoding.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/byte_set.h"

class GifFrameReader;
struct PictureFrame;

namespace kit {

// Draws one decoded frame (premultiplied ARGB32, at the file's size or reduced towards the
// composed size) into an image of its own, of the size the frames are composed for: the
// image that is shown for that frame.
using FrameComposer = std::function<QImage(const QImage& frame)>;

// One frame as it is kept: composed, ready to show, or at the picture's own size, to be
// composed when it is shown, or not kept at all (a null image), to be read again from the
// picture (FrameReader) when it comes due.
struct KeptFrame {
    QImage image;
    int delay_ms = 0;  // 0 for a still picture
    bool composed = true;

    // The image to show, composing a frame kept at its own size.
    QImage shown(const FrameComposer& compose) const;
};

// The frames of the picture the bytes hold, each kept as soon as it is decoded, so that
// frames at the file's size are never all held; none when the bytes hold no picture. Only
// the first frame with first_only.
//
// A frame whose picture is larger than composed_size is composed at once. A smaller one is
// kept at its own size, in 8-bit form when its colours allow (as a GIF's always do), which
// takes a quarter of the composed bytes or less; then as many frames as max_kept_bytes
// allows, from the first, are composed after all, so that showing them is a copy (all of
// them for a still picture or a short animation). A frame equal to the one before shares
// its image. Frames beyond max_kept_bytes together are not kept: from the second frame on,
// the oldest kept frames are let go as later ones come, so that the first frame and the
// longest run of last frames that fits are kept, and the frames between them are read
// again as they come due. Every frame of the animation is in the list, kept or not. A
// picture that can be decoded at a reduced scale (a JPEG) is decoded no smaller than
// composed_size, not at the file's size.
//
// wanted, when given, is asked before the decoding and between frames; once it says no, the
// decoding stops there and no frame is kept.
std::vector<KeptFrame> keep_frames(const QByteArray& bytes, QSize composed_size,
                                   const FrameComposer& compose, std::size_t max_kept_bytes,
                                   bool first_only, const std::function<bool()>& wanted = {});

// Reads again, one by one as they come due, the frames of an animation that keep_frames
// did not keep. A GIF's frame is drawn over the ones before it, so the frames are read on
// from the last one read, and from the first frame again when an earlier one is asked for:
// once a loop. Holds the decoder's screen, the size of one frame at the picture's size.
class FrameReader {
  public:
    explicit FrameReader(const QByteArray& bytes);
    ~FrameReader();
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    // The frame at index at the picture's own size (premultiplied ARGB32), valid until
    // the next call; a null image when the picture has no such frame.
    QImage frame(std::size_t index);

  private:
    ByteSet bytes_;
    std::unique_ptr<GifFrameReader> reader_;
    std::size_t frames_read_ = 0;
    const PictureFrame* last_read_ = nullptr;
};

// The first frame of the picture at the file's size, for what shows pictures still; a null
// image when the bytes hold none.
QImage first_frame(const QByteArray& bytes);

}  // namespace kit
