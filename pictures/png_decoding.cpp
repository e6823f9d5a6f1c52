// PNG through libpng's reading interface, straight into BGRA. The header is read first and
// the size checked before the pixel buffer is taken; libpng then works row by row into it.
//
// Only the chunks that make the pixels are read: the header, palette, transparency and image
// data, and the gamma chunks that the colours are corrected by. Text, profiles and every
// other ancillary chunk are skipped unread, since libpng would otherwise decompress and keep
// each of them (a few kilobytes of zTXt stand for megabytes of text) whatever the picture's
// own size.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "pictures/picture_decoders.h"

namespace {

struct MemorySource {
    ByteView bytes;
    std::size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto& source = *static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source.bytes.size() - source.at) png_error(png, "the file ends early");
    std::memcpy(out, source.bytes.data() + source.at, length);
    source.at += length;
}

[[noreturn]] void leave_decoder(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// The ancillary chunks still read: the colours are corrected to sRGB by their gamma.
constexpr png_byte colour_chunks[] = {'g', 'A', 'M', 'A', '\0', 's', 'R', 'G', 'B', '\0'};

// Runs the decoder; locals that must survive a longjmp live in the caller.
bool run_png_decoder(png_structp png, png_infop info, PictureBitmap& bitmap,
                     std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, colour_chunks,
                                sizeof colour_chunks / 5);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!picture_size_allowed(width, height)) return false;

    // Every kind of PNG becomes 8-bit BGRA with straight alpha in sRGB: palettes, grey
    // levels and transparency colours expanded, 16-bit channels scaled down.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    bitmap.width = static_cast<int>(width);
    bitmap.height = static_cast<int>(height);
    const std::size_t stride = std::size_t{4} * width;
    if (png_get_rowbytes(png, info) != stride) return false;
    bitmap.bgra.resize(stride * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = bitmap.bgra.data() + stride * y;
    // The last image data chunk's checksum is read with the last row; what follows it (the
    // end chunk, chunks after the data) is not needed for the picture and not read.
    png_read_image(png, rows.data());
    return true;
}

}  // namespace

std::optional<PictureBitmap> decode_png(ByteView bytes) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leave_decoder, ignore_warning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    MemorySource source{bytes};
    PictureBitmap bitmap;
    std::vector<png_bytep> rows;
    bool decoded = false;
    if (info) {
        png_set_read_fn(png, &source, read_from_memory);
        decoded = run_png_decoder(png, info, bitmap, rows);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!decoded) return std::nullopt;
    return bitmap;
}
