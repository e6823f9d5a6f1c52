// Decoded frames as Qt images, kept for the size a box shows them at.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/byte_set.h"

struct PictureFrame;

namespace kit {

// Draws one decoded frame (premultiplied ARGB32, at the file's size or reduced towards the
// composed size) into an image of its own, of the size the frames are composed for: the
// image that is shown for that frame.
using FrameComposer = std::function<QImage(const QImage& frame)>;

// One frame as it is kept: composed, ready to show, or at the picture's own size, to be
// composed when it is shown, or not kept at all (a null image), to be read again from the
// picture when it comes due.
struct KeptFrame {
    QImage image;
    int delay_ms = 0;  // 0 for a still picture
    bool composed = true;

    // The image to show, composing a frame kept at its own size.
    QImage shown(const FrameComposer& compose) const;
};

// Keeps the frames of a picture one by one as they are decoded, for the size they are
// composed for, within a budget of bytes.
//
// A frame whose picture is larger than composed_size is composed at once. A smaller one is
// kept at its own size, in 8-bit form when its colours allow (as a GIF's always do), which
// takes a quarter of the composed bytes or less; once the last frame is in, as many of them
// as the budget allows, from the first, are composed after all (compose_while_they_fit), so
// that showing them is a copy (all of them for a still picture or a short animation). A
// frame equal to the one before shares its image. The first frame is always kept; from the
// first frame that does not fit the budget on, no frame is kept: those are read again from
// the picture as they come due.
class FrameKeeper {
  public:
    FrameKeeper(QSize composed_size, FrameComposer compose, std::size_t max_kept_bytes);

    // The decoded frame (the decoder's buffer, premultiplied in place) as it is kept, or,
    // when kept is false, composed to be shown once.
    struct Taken {
        KeptFrame frame;
        bool kept = true;
    };
    Taken keep(PictureFrame& frame);

    // The decoded frame composed, as it is shown.
    QImage shown(PictureFrame& frame) const;

    // Composes frames kept at their own size, first to last, while the kept frames stay
    // within the budget; frames that share an image share its composed one. A still picture
    // is always composed.
    void compose_while_they_fit(std::vector<KeptFrame>& frames) const;

  private:
    const QSize composed_size_;
    const FrameComposer compose_;
    const std::size_t max_kept_bytes_;
    std::size_t kept_bytes_ = 0;
    bool full_ = false;
    QImage last_kept_;
};

// The bytes where they lie, for the decoders: a box's bytes are never copied to be decoded.
ByteView byte_view_of(const QByteArray& bytes);

// A picture's bytes as a box holds them: shared, never changed, so that the workers that
// decode them read them where they lie.
using PictureBytes = std::shared_ptr<const ByteSet>;
PictureBytes picture_bytes_of(const QByteArray& bytes);

// The first frame of the picture at the file's size, for what shows pictures still; a null
// image when the bytes hold none.
QImage first_frame(const QByteArray& bytes);

}  // namespace kit
