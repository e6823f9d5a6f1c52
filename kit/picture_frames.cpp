#include "kit/picture_frames.h"

#include <QList>
#include <QRgb>
#include <array>

#include "pictures/gif_frame_reader.h"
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

ByteSet byte_set_of(const QByteArray& bytes) {
    return ByteSet(bytes.begin(), bytes.end());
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

// Composes frames kept at their own size, first to last, as long as the kept frames stay
// within max_kept_bytes, so that as many frames as fit are shown by a copy; frames that
// share an image share its composed one. A still picture is always composed.
void compose_while_they_fit(std::vector<KeptFrame>& frames, const FrameComposer& compose,
                            std::size_t composed_bytes, std::size_t kept_bytes,
                            std::size_t max_kept_bytes) {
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
        if (frames.size() > 1 && kept_after > max_kept_bytes) return;
        frame.image = frame.shown(compose);
        frame.composed = true;
        kept_bytes = kept_after;
    }
}

}  // namespace

QImage KeptFrame::shown(const FrameComposer& compose) const {
    if (composed) return image;
    return compose(image.format() == QImage::Format_ARGB32_Premultiplied
                       ? image
                       : image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

std::vector<KeptFrame> keep_frames(const QByteArray& bytes, QSize composed_size,
                                   const FrameComposer& compose, std::size_t max_kept_bytes,
                                   bool first_only, const std::function<bool()>& wanted) {
    std::vector<KeptFrame> frames;
    if (bytes.isEmpty() || (wanted && !wanted())) return frames;
    const std::size_t composed_pixels =
        static_cast<std::size_t>(composed_size.width()) * composed_size.height();
    // What each frame adds to the kept bytes: nothing when it shares the image before it.
    std::vector<std::size_t> frame_bytes;
    std::size_t kept_bytes = 0;
    std::size_t oldest_kept = 1;  // frames 1 to oldest_kept - 1 are let go
    bool dropped = false;
    const auto keep = [&](PictureFrame& frame) {
        if (wanted && !wanted()) {
            dropped = true;
            return false;
        }
        const QImage picture = premultiplied_view(frame);
        KeptFrame kept{QImage(), frame.delay_ms, true};
        if (std::size_t{1} * frame.width * frame.height <= composed_pixels) {
            kept.image = in_8bit_form(picture);
            if (kept.image.isNull()) kept.image = picture.copy();
            kept.composed = false;
        } else {
            kept.image = compose(picture);
        }
        std::size_t added = bytes_held(kept.image);
        if (!frames.empty() && same_pixels(kept.image, frames.back().image)) {
            kept.image = frames.back().image;  // shared, costs nothing more
            added = 0;
        }
        frames.push_back(std::move(kept));
        frame_bytes.push_back(added);
        kept_bytes += added;
        while (kept_bytes > max_kept_bytes && oldest_kept < frames.size()) {
            // A frame that shares the let-go frame's image now holds it alone.
            const std::size_t next = oldest_kept + 1;
            if (next < frames.size() &&
                frames[next].image.cacheKey() == frames[oldest_kept].image.cacheKey()) {
                frame_bytes[next] = frame_bytes[oldest_kept];
            } else {
                kept_bytes -= frame_bytes[oldest_kept];
            }
            frames[oldest_kept] = KeptFrame{QImage(), frames[oldest_kept].delay_ms, false};
            ++oldest_kept;
        }
        return !first_only;
    };
    const bool decoded = decode_picture_frames(byte_set_of(bytes), keep,
                                               {composed_size.width(), composed_size.height()});
    if (!decoded || dropped) return {};
    if (frames.size() == 1) frames.front().delay_ms = 0;
    compose_while_they_fit(frames, compose, 4 * composed_pixels, kept_bytes, max_kept_bytes);
    return frames;
}

FrameReader::FrameReader(const QByteArray& bytes) : bytes_(byte_set_of(bytes)) {}

FrameReader::~FrameReader() = default;

QImage FrameReader::frame(std::size_t index) {
    if (!reader_ || index + 1 < frames_read_) {  // an earlier frame than the last read
        reader_ = std::make_unique<GifFrameReader>(bytes_);
        frames_read_ = 0;
        last_read_ = nullptr;
    }
    while (frames_read_ <= index) {
        last_read_ = reader_->next();
        if (last_read_ == nullptr) {
            reader_.reset();
            return QImage();
        }
        ++frames_read_;
    }
    // A GIF's screen is premultiplied as it is: each pixel is opaque, or clear and black.
    return QImage(last_read_->bgra.data(), last_read_->width, last_read_->height,
                  last_read_->width * 4, QImage::Format_ARGB32_Premultiplied);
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
