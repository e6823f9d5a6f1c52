#include "kit/picture_frames.h"

#include <QList>
#include <QRgb>
#include <array>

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

// Compared row by row, as an 8-bit image's rows end in padding that is never written.
bool same_pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable())
        return false;
    const std::size_t row_bytes = std::size_t{1} * a.width() * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (!std::equal(a.constScanLine(y), a.constScanLine(y) + row_bytes, b.constScanLine(y)))
            return false;
    }
    return true;
}

// The frame in 8-bit form with an exact colour table, when it has at most 256 colours, each
// opaque or wholly clear (a GIF frame's always are); a null image otherwise.
QImage in_8bit_form(const QImage& frame) {
    QImage indexed(frame.size(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    // Colour to index in an open-addressed table, four times the palette's size.
    constexpr std::size_t slot_count = 1024;
    std::array<QRgb, slot_count> keys{};
    std::array<int, slot_count> indexes;
    indexes.fill(-1);
    for (int y = 0; y < frame.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = in[x];
            if (x > 0 && pixel == in[x - 1]) {
                out[x] = out[x - 1];
                continue;
            }
            if (qAlpha(pixel) != 255 && pixel != 0) return QImage();
            std::size_t slot = (pixel * 0x9E3779B1u) >> 22;  // 10 bits of a Fibonacci hash
            while (indexes[slot] >= 0 && keys[slot] != pixel)
                slot = (slot + 1) % slot_count;
            if (indexes[slot] < 0) {
                if (colours.size() == 256) return QImage();
                keys[slot] = pixel;
                indexes[slot] = static_cast<int>(colours.size());
                colours.push_back(pixel);
            }
            out[x] = static_cast<uchar>(indexes[slot]);
        }
    }
    indexed.setColorTable(colours);
    return indexed;
}

std::size_t bytes_held(const QImage& image) {
    return static_cast<std::size_t>(image.sizeInBytes()) + sizeof(QRgb) * image.colorCount();
}

}  // namespace

QImage KeptFrame::shown(const FrameComposer& compose) const {
    if (composed) return image;
    return compose(image.format() == QImage::Format_ARGB32_Premultiplied
                       ? image
                       : image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

FrameKeeper::FrameKeeper(QSize composed_size, FrameComposer compose, std::size_t max_kept_bytes)
    : composed_size_(composed_size),
      compose_(std::move(compose)),
      max_kept_bytes_(max_kept_bytes) {}

FrameKeeper::Taken FrameKeeper::keep(PictureFrame& frame) {
    const QImage picture = premultiplied_view(frame);
    if (full_) return {KeptFrame{compose_(picture), frame.delay_ms, true}, false};
    KeptFrame kept{QImage(), frame.delay_ms, true};
    const std::size_t composed_pixels =
        static_cast<std::size_t>(composed_size_.width()) * composed_size_.height();
    if (std::size_t{1} * frame.width * frame.height <= composed_pixels) {
        kept.image = in_8bit_form(picture);
        if (kept.image.isNull()) kept.image = picture.copy();
        kept.composed = false;
    } else {
        kept.image = compose_(picture);
    }
    if (!last_kept_.isNull() && same_pixels(kept.image, last_kept_)) {
        kept.image = last_kept_;  // shared, costs nothing more
        return {kept, true};
    }
    const std::size_t added = bytes_held(kept.image);
    if (!last_kept_.isNull() && kept_bytes_ + added > max_kept_bytes_) {
        full_ = true;
        return {KeptFrame{compose_(picture), frame.delay_ms, true}, false};
    }
    kept_bytes_ += added;
    last_kept_ = kept.image;
    return {kept, true};
}

QImage FrameKeeper::shown(PictureFrame& frame) const {
    return compose_(premultiplied_view(frame));
}

void FrameKeeper::compose_while_they_fit(std::vector<KeptFrame>& frames) const {
    const std::size_t composed_bytes =
        std::size_t{4} * composed_size_.width() * composed_size_.height();
    std::size_t kept_bytes = kept_bytes_;
    const KeptFrame* previous = nullptr;  // the kept frame before
    qint64 previous_key = 0;              // the key of its image as it was kept
    for (KeptFrame& frame : frames) {
        if (frame.image.isNull()) continue;  // read again when due
        const qint64 key = frame.image.cacheKey();
        if (previous && key == previous_key) {
            frame.image = previous->image;
            frame.composed = previous->composed;
            continue;
        }
        previous = &frame;
        previous_key = key;
        if (frame.composed) continue;
        const std::size_t kept_after = kept_bytes - bytes_held(frame.image) + composed_bytes;
        if (frames.size() > 1 && kept_after > max_kept_bytes_) return;
        frame.image = frame.shown(compose_);
        frame.composed = true;
        kept_bytes = kept_after;
    }
}

ByteView byte_view_of(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

PictureBytes picture_bytes_of(const QByteArray& bytes) {
    return std::make_shared<const ByteSet>(bytes.begin(), bytes.end());
}

QImage first_frame(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QImage();
    QImage first;
    const bool decoded = decode_picture_frames(byte_view_of(bytes), [&](PictureFrame& frame) {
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
