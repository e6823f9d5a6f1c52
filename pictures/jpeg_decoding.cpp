// JPEG through libjpeg(-turbo): decoded straight into BGRA, CMYK pictures converted here.
// A libjpeg error jumps back out of the decoder; a file that ends early counts as an error
// too, where libjpeg would otherwise fill the missing rows with grey, and so does a file of
// more scans than the picture's size allows.
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "pictures/picture_decoders.h"

namespace {

struct JpegErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leave_decoder(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->jump, 1);
}

// Counts the scans as libjpeg reads them: it is called between rows of blocks, so at most
// one scan beyond the bound is decoded.
struct ScanBound {
    jpeg_progress_mgr monitor;
    int most_scans = 0;
};

int most_scans(long long width, long long height) {
    return static_cast<int>(
        std::min<long long>(max_jpeg_scans, max_jpeg_scan_pixels / (width * height)));
}

void check_scan_bound(j_common_ptr info) {
    const int scan = reinterpret_cast<j_decompress_ptr>(info)->input_scan_number;
    if (scan > reinterpret_cast<ScanBound*>(info->progress)->most_scans) leave_decoder(info);
}

// Warnings (level -1) about data that ends early stop the decoding; libjpeg mends other
// damage it warns about, as browsers show such pictures. Trace messages are ignored.
void on_jpeg_message(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) leave_decoder(info);
}

// An Adobe CMYK picture stores its inks inverted, others store them plainly.
void cmyk_row_to_bgra(const std::uint8_t* cmyk, std::uint8_t* bgra, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        auto channel = [&](std::uint8_t ink) {
            const int light = inverted ? ink : 255 - ink;
            return static_cast<std::uint8_t>(light * k / 255);
        };
        bgra[0] = channel(cmyk[2]);
        bgra[1] = channel(cmyk[1]);
        bgra[2] = channel(cmyk[0]);
        bgra[3] = 255;
    }
}

// The smallest scale, in eighths, whose output keeps both sides at least the shown size:
// libjpeg then leaves out the finer coefficients instead of decoding and discarding them.
void scale_down_to(jpeg_decompress_struct& info, ShownSize shown_at_least) {
    if (shown_at_least.width <= 0 || shown_at_least.height <= 0) return;
    info.scale_denom = 8;
    for (unsigned eighths = 1; eighths <= 8; ++eighths) {
        info.scale_num = eighths;
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= static_cast<unsigned>(shown_at_least.width) &&
            info.output_height >= static_cast<unsigned>(shown_at_least.height))
            return;
    }
}

// Runs the decoder; locals that must survive a longjmp live in the caller.
bool run_jpeg_decoder(jpeg_decompress_struct& info, JpegErrorExit& errors, ScanBound& scans,
                      ByteView bytes, ShownSize shown_at_least, PictureBitmap& bitmap,
                      std::vector<std::uint8_t>& cmyk_row) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    // libjpeg's own buffers (a progressive picture keeps every coefficient) stay within the
    // budget too: with no backing store, a picture that needs more is an error.
    info.mem->max_memory_to_use = max_decoded_bytes;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!picture_size_allowed(info.image_width, info.image_height)) return false;
    scans.most_scans = most_scans(info.image_width, info.image_height);
    info.progress = &scans.monitor;

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    scale_down_to(info, shown_at_least);
    jpeg_start_decompress(&info);
    bitmap.width = static_cast<int>(info.output_width);
    bitmap.height = static_cast<int>(info.output_height);
    const std::size_t stride = std::size_t{4} * info.output_width;
    bitmap.bgra.resize(stride * info.output_height);
    cmyk_row.resize(cmyk ? stride : 0);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* row = bitmap.bgra.data() + stride * info.output_scanline;
        JSAMPROW target = cmyk ? cmyk_row.data() : row;
        if (jpeg_read_scanlines(&info, &target, 1) != 1) return false;
        if (cmyk) cmyk_row_to_bgra(cmyk_row.data(), row, bitmap.width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::optional<PictureBitmap> decode_jpeg(ByteView bytes, ShownSize shown_at_least) {
    jpeg_decompress_struct info{};
    JpegErrorExit errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leave_decoder;
    errors.manager.emit_message = on_jpeg_message;
    ScanBound scans{};
    scans.monitor.progress_monitor = check_scan_bound;
    PictureBitmap bitmap;
    std::vector<std::uint8_t> cmyk_row;
    const bool decoded =
        run_jpeg_decoder(info, errors, scans, bytes, shown_at_least, bitmap, cmyk_row);
    jpeg_destroy_decompress(&info);
    if (!decoded) return std::nullopt;
    return bitmap;
}
