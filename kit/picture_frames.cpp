#include "kit/picture_frames.h"

#include "pictures/picture_decoding.h"
#include "runtime/byte_set.h"

namespace kit {
namespace {

QImage to_qimage(const PictureBitmap& bitmap) {
    // The decoder gives B G R A bytes with straight alpha. Read as R G B A bytes and swapped,
    // they become a Qt image on any byte order; premultiplied images paint fastest.
    const QImage view(bitmap.bgra.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                      QImage::Format_RGBA8888);
    return view.rgbSwapped().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

std::vector<ShownFrame> decode_frames(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    const ByteSet byte_set(bytes.begin(), bytes.end());
    const std::optional<DecodedPicture> picture = decode_picture(byte_set);
    if (!picture) return {};
    std::vector<ShownFrame> frames;
    frames.reserve(picture->frames.size());
    for (const PictureFrame& frame : picture->frames) {
        frames.push_back({to_qimage(frame), frame.delay_ms});
    }
    return frames;
}

QImage first_frame(const QByteArray& bytes) {
    const std::vector<ShownFrame> frames = decode_frames(bytes);
    return frames.empty() ? QImage() : frames.front().image;
}

}  // namespace kit
