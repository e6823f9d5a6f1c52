// BMP, ICO and TIFF through Qt's image readers, which the program has at hand anyway (TIFF
// with the toolkit's image-formats plugins). The size is read from the header first, so an
// absurd size is refused before any pixel memory is taken.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>
#include <mutex>

#include "pictures/picture_decoders.h"

// Qt's readers refuse by themselves any picture whose pixels would take more memory than
// this. An icon's directory tells the size of its own pictures only; one that holds a PNG
// does not say how large that PNG is until it is read. The limit is one value for the whole
// process that every reader reads unguarded, so it is written once only.
void bound_image_reader_memory() {
    static std::once_flag bounded;
    std::call_once(bounded, [] {
        constexpr std::int64_t mebibyte = 1024 * 1024;
        constexpr int limit = static_cast<int>((max_picture_pixels * 4 + mebibyte - 1) / mebibyte);
        if (QImageReader::allocationLimit() > limit) QImageReader::setAllocationLimit(limit);
    });
}

std::optional<PictureBitmap> decode_with_image_reader(ByteView bytes, const char* format) {
    bound_image_reader_memory();
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!picture_size_allowed(size.width(), size.height())) return std::nullopt;
    QImage image;
    if (!reader.read(&image)) return std::nullopt;
    if (!picture_size_allowed(image.width(), image.height())) return std::nullopt;

    // ARGB32 lies in memory as B, G, R, A on little-endian machines, with straight alpha.
    // Converted in place where Qt can, so that a second full-size image is not made.
    image.convertTo(QImage::Format_ARGB32);
    PictureBitmap bitmap{image.width(), image.height(), {}};
    const std::size_t row_bytes = std::size_t{4} * bitmap.width;
    bitmap.bgra.resize(row_bytes * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        std::memcpy(bitmap.bgra.data() + row_bytes * y, image.constScanLine(y), row_bytes);
    }
    return bitmap;
}
