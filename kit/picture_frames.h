// Picture bytes as Qt images, through the run time's picture decoding.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <functional>
#include <vector>

namespace kit {

struct ShownFrame {
    QImage image;
    int delay_ms = 0;  // 0 for a still picture
};

// Draws one decoded frame (premultiplied, at the file's size, alive only during the call)
// into an image of its own: the image that is kept and shown for that frame.
using FrameComposer = std::function<QImage(const QImage& frame)>;

// The frames of the picture the bytes hold, each composed as soon as it is decoded, so that
// frames at the file's size are never kept; none when the bytes hold no picture. Only the
// first frame with first_only. Frames whose composed images would together take more than
// max_kept_bytes are not kept, so a long animation plays its beginning; a composed frame
// equal to the one before shares its image.
std::vector<ShownFrame> compose_frames(const QByteArray& bytes, const FrameComposer& compose,
                                       std::size_t max_kept_bytes, bool first_only);

// The first frame of the picture at the file's size, for what shows pictures still; a null
// image when the bytes hold none.
QImage first_frame(const QByteArray& bytes);

}  // namespace kit
