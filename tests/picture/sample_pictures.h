// Small pictures encoded in the tests with the same libraries the decoders use, so the
// tests need no binary files.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/picture_decoding.h"
#include "runtime/byte_set.h"

struct Bgra {
    std::uint8_t b, g, r, a;
    friend bool operator==(const Bgra&, const Bgra&) = default;
};

Bgra pixel_at(const PictureBitmap& bitmap, int x, int y);
// A picture whose every pixel differs: blue follows x, green follows y; alpha varies too
// unless opaque is asked for.
PictureBitmap gradient_bitmap(int width, int height, bool opaque);
PictureBitmap solid_bitmap(int width, int height, Bgra colour);

ByteSet encode_png(const PictureBitmap& bitmap);
ByteSet encode_bmp(const PictureBitmap& bitmap);
// Through Qt's image writer of that format ("ICO", "TIFF").
ByteSet encode_with_qt(const PictureBitmap& bitmap, const char* format);
// A 2 x 2 BMP with run-length data: the top row first_colour, the bottom row second_colour.
ByteSet two_row_rle_bmp(Bgra top, Bgra bottom);

enum class JpegKind { colour, grey, adobe_cmyk };
// Colour and grey pictures take the bitmap's colours; an Adobe CMYK picture stores them as
// inverted inks with no black.
ByteSet encode_jpeg(const PictureBitmap& bitmap, JpegKind kind = JpegKind::colour);

struct GifColour {
    std::uint8_t r, g, b;
};

struct GifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indexes;  // width * height colour indexes, rows top-down
    int delay_cs = 0;                   // hundredths of a second
    int disposal = 0;                   // DISPOSAL_UNSPECIFIED .. DISPOSE_PREVIOUS
    int transparent_index = -1;
    bool interlaced = false;
};

// A GIF89a with one global palette (a power of two of colours) and the given frames.
ByteSet encode_gif(int screen_width, int screen_height, const std::vector<GifColour>& palette,
                   const std::vector<GifFrameSpec>& frames);
