// BMP through Qt's image reader, which the program has at hand anyway. The size is read from
// the header first, so an absurd size is refused before any pixel memory is taken, and a file
// cut short is refused before Qt would fill its missing rows.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

#include "pictures/bmp_data_check.h"
#include "pictures/picture_decoders.h"

std::optional<PictureBitmap> decode_bmp(const ByteSet& bytes) {
    if (!bmp_pixel_data_complete(bytes)) return std::nullopt;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer, "bmp");
    const QSize size = reader.size();
    if (!picture_size_allowed(size.width(), size.height())) return std::nullopt;
    QImage image;
    if (!reader.read(&image)) return std::nullopt;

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
