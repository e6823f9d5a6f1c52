#include "actions/bitmap_encoding.h"

#include <png.h>

#include <cstdint>
#include <cstring>

// libpng's simplified interface writes the straight-alpha BGRA rows as they are. The file is
// written once, into room for the largest it can be, and for speed over size: it is the
// clipboard's, read back once by the program it is pasted into, and a large photo written at
// the default compression, and once more to learn its size, held the window for seconds.
ByteSet png_file_bytes(const PictureBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_BGRA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const png_int_32 row_stride = 4 * bitmap.width;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    ByteSet bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.bgra.data(), row_stride,
                                   nullptr)) {
        png_image_free(&image);
        return {};
    }
    bytes.resize(size);
    bytes.shrink_to_fit();
    return bytes;
}

namespace {

void put_le(ByteSet& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

ByteSet bmp_file_bytes(const PictureBitmap& bitmap) {
    constexpr std::uint32_t headers_size = 14 + 40;
    const auto row_size = static_cast<std::uint32_t>(4 * bitmap.width);
    const std::uint32_t pixels_size = row_size * static_cast<std::uint32_t>(bitmap.height);
    ByteSet bytes;
    bytes.reserve(headers_size + pixels_size);
    // File header.
    bytes.push_back('B');
    bytes.push_back('M');
    put_le(bytes, headers_size + pixels_size, 4);
    put_le(bytes, 0, 4);
    put_le(bytes, headers_size, 4);
    // Info header: 32 bits a pixel, no compression, 72 dpi.
    put_le(bytes, 40, 4);
    put_le(bytes, static_cast<std::uint32_t>(bitmap.width), 4);
    put_le(bytes, static_cast<std::uint32_t>(bitmap.height), 4);
    put_le(bytes, 1, 2);
    put_le(bytes, 32, 2);
    put_le(bytes, 0, 4);
    put_le(bytes, pixels_size, 4);
    put_le(bytes, 2835, 4);
    put_le(bytes, 2835, 4);
    put_le(bytes, 0, 4);
    put_le(bytes, 0, 4);
    for (int y = bitmap.height - 1; y >= 0; --y) {
        const auto row = bitmap.bgra.begin() + static_cast<std::ptrdiff_t>(y) * row_size;
        bytes.insert(bytes.end(), row, row + row_size);
    }
    return bytes;
}
