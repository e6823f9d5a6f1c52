// PNG through libpng's simplified reading interface, straight into BGRA. The header is read
// first and the size checked before the pixel buffer is taken; the reader itself works row
// by row into that buffer.
#include <png.h>

#include "pictures/picture_decoders.h"

std::optional<PictureBitmap> decode_png(const ByteSet& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    if (!picture_size_allowed(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA;
    PictureBitmap bitmap{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    bitmap.bgra.resize(PNG_IMAGE_SIZE(image));
    // A failed finish (truncated or corrupt data, bad checksums) frees the image itself.
    if (!png_image_finish_read(&image, nullptr, bitmap.bgra.data(), 0, nullptr))
        return std::nullopt;
    return bitmap;
}
