/*
 * Builds the sample pictures in memory: gradient and solid bitmaps, and their encodings as PNG
 * through libpng's simplified API, JPEG through libjpeg, BMP, ICO and TIFF through Qt's image
 * writers, GIF through giflib, plus a run-length BMP assembled byte by byte. Every bitmap is
 * tightly packed at four bytes per pixel in B, G, R, A order with rows top-down; pixel_at indexes
 * that layout and each encoder reads it. Each encoder throws std::runtime_error when its library
 * reports a failure, so a sample that cannot be built stops the test instead of yielding bad
 * bytes.
 */
#include "tests/picture/sample_pictures.h"

#include <gif_lib.h>
#include <png.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

// The offset is (y * width + x) * 4 with no bounds check, so x and y must lie inside the bitmap;
// for example (2, 1) in a 5-wide bitmap starts at byte 28.
Bgra pixel_at(const PictureBitmap& bitmap, int x, int y) {
    const std::uint8_t* p =
        bitmap.bgra.data() + (static_cast<std::size_t>(y) * bitmap.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The casts keep only the low eight bits, so channels wrap: x = 7 gives 280 for blue, stored as
// 24, and x + y = 9 gives alpha 255 - 270, stored as 241.
PictureBitmap gradient_bitmap(int width, int height, bool opaque) {
    PictureBitmap bitmap{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.bgra.push_back(static_cast<std::uint8_t>(x * 40));
            bitmap.bgra.push_back(static_cast<std::uint8_t>(y * 60));
            bitmap.bgra.push_back(200);
            bitmap.bgra.push_back(opaque ? 255 : static_cast<std::uint8_t>(255 - (x + y) * 30));
        }
    }
    return bitmap;
}

PictureBitmap solid_bitmap(int width, int height, Bgra colour) {
    PictureBitmap bitmap{width, height, {}};
    // One four-byte pixel is appended for each of width * height pixels, so a zero side gives an
    // empty pixel vector.
    for (int i = 0; i < width * height; ++i) {
        bitmap.bgra.insert(bitmap.bgra.end(), {colour.b, colour.g, colour.r, colour.a});
    }
    return bitmap;
}

ByteSet encode_png(const PictureBitmap& bitmap) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = bitmap.width;
    image.height = bitmap.height;
    // PNG_FORMAT_BGRA matches the bitmap's byte order; the row stride of 0 passed below lets
    // libpng work out packed rows from the width.
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // This first call only measures the encoded size; the second writes into a buffer of that size
    // and sets size to the bytes written, and the resize keeps just those.
    if (!png_image_write_get_memory_size(image, size, 0, bitmap.bgra.data(), 0, nullptr)) {
        throw std::runtime_error("PNG size");
    }
    ByteSet bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.bgra.data(), 0,
                                   nullptr)) {
        throw std::runtime_error("PNG write");
    }
    bytes.resize(size);
    return bytes;
}

ByteSet encode_with_qt(const PictureBitmap& bitmap, const char* format) {
    // QImage wraps the bitmap's bytes without copying them; Format_ARGB32 holds each pixel as a
    // 32-bit 0xAARRGGBB value, which lies in memory as B, G, R, A on little-endian machines.
    QImage image(bitmap.bgra.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                 QImage::Format_ARGB32);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The format string picks Qt's writer; if no writer for it can save, this throws.
    if (!image.save(&buffer, format)) throw std::runtime_error(std::string(format) + " write");
    return ByteSet(data.begin(), data.end());
}

ByteSet encode_bmp(const PictureBitmap& bitmap) {
    return encode_with_qt(bitmap, "BMP");
}

ByteSet two_row_rle_bmp(Bgra top, Bgra bottom) {
    // Each palette entry is B, G, R and a zero byte; index 0 is the top colour and index 1 the
    // bottom one.
    const std::uint8_t palette[] = {top.b, top.g, top.r, 0, bottom.b, bottom.g, bottom.r, 0};
    // Rows bottom-up: two pixels of colour 1, end of row, two of colour 0, end of picture.
    const std::uint8_t data[] = {2, 1, 0, 0, 2, 0, 0, 1};
    // A 14-byte file header, a 40-byte info header and the 8-byte palette give a data offset of 62
    // and, with 8 data bytes, a file size of 70.
    const std::uint32_t data_offset = 14 + 40 + sizeof palette;
    const std::uint32_t file_size = data_offset + sizeof data;
    ByteSet bytes = {'B', 'M'};
    // Writes value little-endian in size bytes, the byte order BMP headers use.
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // File header: total size, the two reserved 16-bit fields as one zero, then where the pixel
    // data starts.
    put(file_size, 4), put(0, 4), put(data_offset, 4);
    // Info header: its own size 40, width 2, a positive height 2 so rows run bottom-up, 1 plane, 8
    // bits per pixel, compression 1 for run-length 8-bit data, and the data size.
    put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(8, 2), put(1, 4), put(sizeof data, 4);
    // 2835 pixels per metre on both axes, 2 palette colours in use and 0 marked important.
    put(2835, 4), put(2835, 4), put(2, 4), put(0, 4);
    bytes.insert(bytes.end(), std::begin(palette), std::end(palette));
    bytes.insert(bytes.end(), std::begin(data), std::end(data));
    return bytes;
}

ByteSet encode_jpeg(const PictureBitmap& bitmap, JpegKind kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = bitmap.width;
    info.image_height = bitmap.height;
    // Three samples per pixel for colour, one for grey and four for CMYK; the same count sizes the
    // row buffer below.
    const int components = kind == JpegKind::colour ? 3 : kind == JpegKind::grey ? 1 : 4;
    info.input_components = components;
    info.in_color_space = kind == JpegKind::colour ? JCS_RGB
                          : kind == JpegKind::grey ? JCS_GRAYSCALE
                                                   : JCS_CMYK;
    jpeg_set_defaults(&info);
    // Quality 95 keeps the lossy error small; the still-picture tests allow 3 per byte.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row buffer is refilled for each scanline and passed to libjpeg a row at a time.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.width) * components);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const Bgra p = pixel_at(bitmap, x, y);
            std::uint8_t* out = row.data() + static_cast<std::size_t>(x) * components;
            if (kind == JpegKind::colour) {
                out[0] = p.r, out[1] = p.g, out[2] = p.b;
            } else if (kind == JpegKind::grey) {
                // A grey picture keeps only the green channel, so the flat sample with green 160
                // must decode as grey 160.
                out[0] = p.g;
            } else {
                // Adobe inverted inks: 255 means no ink, so the stored values are the colours.
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The size reported by jpeg_mem_dest is final only after the compression is finished; the
    // buffer libjpeg allocated outlives the destroy call, so it is copied and then released with
    // free.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    ByteSet bytes(memory, memory + size);
    std::free(memory);
    return bytes;
}

namespace {

// giflib's output callback: UserData is the ByteSet handed to EGifOpen, and returning length
// reports every byte as written.
int write_to_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<ByteSet*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

void check_gif(int result) {
    if (result == GIF_ERROR) throw std::runtime_error("GIF write");
}

// The row order in which an interlaced frame stores its rows.
std::vector<int> stored_row_order(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // GIF interlacing stores rows in four passes: every eighth row from 0, every eighth from 4,
    // every fourth from 2, then every second from 1; a height of 5 gives 0, 4, 2, 1, 3.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    }
    return rows;
}

}  // namespace

ByteSet encode_gif(int screen_width, int screen_height, const std::vector<GifColour>& palette,
                   const std::vector<GifFrameSpec>& frames) {
    ByteSet bytes;
    int error = 0;
    // error receives giflib's error code if opening fails.
    GifFileType* gif = EGifOpen(&bytes, write_to_bytes, &error);
    if (gif == nullptr) throw std::runtime_error("GIF open");
    std::vector<GifColorType> colours;
    for (const GifColour& c : palette)
        colours.push_back({c.r, c.g, c.b});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    // Asking for version 89a is required for the graphics control extensions written for each
    // frame.
    EGifSetGifVersion(gif, true);
    // Colour resolution 8, background index 0 and the palette as the global colour map.
    check_gif(EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, map));
    for (const GifFrameSpec& frame : frames) {
        // The fields are disposal mode, no user input, delay in hundredths of a second and the
        // transparent index, where -1 means none.
        GraphicsControlBlock control{frame.disposal, false, frame.delay_cs,
                                     frame.transparent_index};
        GifByteType extension[4];
        // The control block becomes the 4 data bytes of the extension.
        const size_t length = EGifGCBToExtension(&control, extension);
        check_gif(
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        check_gif(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                                   frame.interlaced, nullptr));
        for (int y : stored_row_order(frame.height, frame.interlaced)) {
            // Each stored row is copied out of the top-down indexes, which therefore must hold at
            // least width * height entries.
            std::vector<GifPixelType> row(frame.indexes.begin() + y * frame.width,
                                          frame.indexes.begin() + (y + 1) * frame.width);
            check_gif(EGifPutLine(gif, row.data(), frame.width));
        }
    }
    GifFreeMapObject(map);
    // Closing flushes the last data into bytes and frees the handle; the set is complete only
    // after this.
    check_gif(EGifCloseFile(gif, &error));
    return bytes;
}
