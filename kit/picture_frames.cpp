#include "kit/picture_frames.h"

#include <QRgb>

#include "pictures/picture_decoding.h"
#include "runtime/byte_set.h"

namespace kit {
namespace {

// The decoder's B G R A bytes are Qt's ARGB32 on a little-endian machine. Pixels are
// premultiplied in place, as Qt's own conversion does it; a GIF's screen, whose pixels are
// either opaque or wholly clear and black, is left as it is.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "decoded pictures are read as ARGB32 words");

void premultiply(PictureBitmap& bitmap) {
    auto* pixels = reinterpret_cast<QRgb*>(bitmap.bgra.data());
    const std::size_t count = std::size_t{1} * bitmap.width * bitmap.height;
    for (std::size_t i = 0; i < count; ++i) {
        const QRgb pixel = pixels[i];
        if (qAlpha(pixel) != 255 && pixel != 0) pixels[i] = qPremultiply(pixel);
    }
}

QImage premultiplied_view(PictureBitmap& bitmap) {
    premultiply(bitmap);
    return QImage(bitmap.bgra.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

bool same_pixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.format() == b.format() &&
           a.bytesPerLine() == b.bytesPerLine() &&
           std::equal(a.constBits(), a.constBits() + a.sizeInBytes(), b.constBits());
}

ByteSet byte_set_of(const QByteArray& bytes) {
    return ByteSet(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<ShownFrame> compose_frames(const QByteArray& bytes, const FrameComposer& compose,
                                       std::size_t max_kept_bytes, bool first_only) {
    std::vector<ShownFrame> frames;
    if (bytes.isEmpty()) return frames;
    std::size_t kept_bytes = 0;
    const bool decoded = decode_picture_frames(byte_set_of(bytes), [&](PictureFrame& frame) {
        QImage shown = compose(premultiplied_view(frame));
        if (!frames.empty() && same_pixels(shown, frames.back().image)) {
            shown = frames.back().image;  // shared, costs nothing more
        } else {
            kept_bytes += static_cast<std::size_t>(shown.sizeInBytes());
            if (!frames.empty() && kept_bytes > max_kept_bytes) return false;
        }
        frames.push_back({std::move(shown), frame.delay_ms});
        return !first_only;
    });
    if (!decoded) return {};
    if (frames.size() == 1) frames.front().delay_ms = 0;
    return frames;
}

QImage first_frame(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QImage();
    QImage first;
    const bool decoded = decode_picture_frames(byte_set_of(bytes), [&](PictureFrame& frame) {
        // The image takes the decoded pixels over instead of copying them.
        premultiply(frame);
        auto* pixels = new std::vector<std::uint8_t>(std::move(frame.bgra));
        first = QImage(
            pixels->data(), frame.width, frame.height, frame.width * 4,
            QImage::Format_ARGB32_Premultiplied,
            [](void* data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, pixels);
        return false;
    });
    return decoded ? first : QImage();
}

}  // namespace kit
