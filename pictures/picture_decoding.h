// The run time's picture decoding: PNG, JPEG, GIF (every frame), BMP, ICO and TIFF bytes
// become straight-alpha BGRA bitmaps, for the picture boxes, the clipboard's bitmap copy and
// the editor. Qt-free, so the kit, the windows and tests share one decoder.
//
// Failures are returned, never thrown: bytes that are empty, of an unknown kind, corrupt,
// truncated or too large give no picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/byte_set.h"
#include "runtime/text.h"

// One still picture: 4 * width * height bytes, B G R A per pixel, straight (not
// premultiplied) alpha, rows top-down with no padding.
struct PictureBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
};

// One frame of an animation, already composited onto the whole picture (earlier frames and
// their disposal applied), so a player only shows frames one after another.
struct PictureFrame : PictureBitmap {
    int delay_ms = 0;  // how long the frame stays; 0 for a still picture
};

// A decoded picture: one frame for still pictures and still GIFs, every frame for an
// animated GIF. Each frame has the picture's width and height.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<PictureFrame> frames;

    bool animated() const { return frames.size() > 1; }
};

enum class PictureFormat { unknown, gif, png, jpeg, bmp, ico, tiff };

// The kind of picture the bytes hold, told by their first bytes: "GIF", the PNG signature,
// the JPEG start-of-image marker, "BM", an icon directory (0 0 1 0), a TIFF byte-order
// mark with 42 in that order.
PictureFormat picture_format_of(ByteView bytes);

// Limits against decompression bombs, checked from the headers before memory of that size is
// taken. A picture is refused when a side exceeds max_picture_side or when what decoding it
// holds at once would exceed max_decoded_bytes: its BGRA pixels (so at most
// max_picture_pixels), and for a GIF also the frame's colour indexes and the area kept for
// a frame that is put back after it is shown.
//
// An animation gives at most max_picture_frames frames, and its frames together decode and
// composite at most max_animation_pixels pixels (300 frames of 1000 x 1000 take 6 * 10^8,
// a few seconds of one core); the frames after that are walked through undecoded and not
// given, so a longer animation plays its beginning.
inline constexpr int max_picture_side = 16384;
inline constexpr std::int64_t max_decoded_bytes = std::int64_t{64} << 20;
inline constexpr std::int64_t max_picture_pixels = max_decoded_bytes / 4;
inline constexpr int max_picture_frames = 2000;
inline constexpr std::int64_t max_animation_pixels = std::int64_t{1} << 30;

// A JPEG's scans are bounded: decoding walks every block of the picture once a scan, so a
// small file of thousands of empty scans costs as much CPU as thousands of pictures. A
// picture may have at most max_jpeg_scans scans, and no more than make its pixels times its
// scans max_jpeg_scan_pixels (32 scans at max_picture_pixels); one beyond is no picture.
// Encoders write 1 (baseline) to a few dozen.
inline constexpr int max_jpeg_scans = 1000;
inline constexpr std::int64_t max_jpeg_scan_pixels = 32 * max_picture_pixels;

// A GIF frame delay of 10 ms or less (0 or 1 hundredth of a second) plays as this, as web
// browsers play it.
inline constexpr int short_gif_delay_replacement_ms = 100;

// Receives a picture's frames in order, each as soon as it is decoded (one for a still
// picture), so that a caller can keep them at the size it shows them. A GIF's frames carry
// their delays even when it turns out to have one frame only, which is then a still
// picture. The frame is the decoder's own buffer and lives only during the call; a receiver
// that returns false wants no further frame and may then take the frame's pixels.
using FrameReceiver = std::function<bool(PictureFrame& frame)>;

// The smallest size a caller shows a picture at, in pixels. A JPEG larger than that is
// decoded at a reduced scale (by eighths, as libjpeg's DCT scaling allows): the smallest
// that keeps both sides at least this large, whole when none does. Other kinds, and an empty
// size, give the file's own size. A picture decoded so is refused exactly when its whole
// decoding would be: every byte of it is still read and checked.
struct ShownSize {
    int width = 0;
    int height = 0;
};

// Decodes the bytes frame by frame; true when they hold a picture. On false the frames
// received so far belong to no picture (a file broken after them) and are to be dropped.
bool decode_picture_frames(ByteView bytes, const FrameReceiver& receive,
                           ShownSize shown_at_least = {});

// Bounds the memory Qt's image readers (BMP, ICO, TIFF here) may take for one picture to the
// decoding budget. The bound is one process-wide value; it is written once, at the first
// call, and a program that decodes on several threads calls this before it starts them, so
// that no reader reads the value while it is written. Decoding calls it too.
void bound_image_reader_memory();

// Whether the bytes hold a picture that decodes, as the picture services would show it: the
// first frame decoded at the smallest scale the kind allows, so a large photo costs a
// fraction of its whole decoding.
bool picture_decodes(ByteView bytes);

// The picture the bytes hold with its frames at full size, or nothing; frames beyond
// max_decoded_bytes together are not kept. For tools and tests: what the program shows keeps
// its frames at the size it shows them.
std::optional<DecodedPicture> decode_picture(ByteView bytes);

// The width and height in pixels of the picture file at path (a GBK text); 0 when the file
// is missing, unreadable or not a picture these services can decode.
int picture_file_width(const Text& path);
int picture_file_height(const Text& path);

// A still picture object built from picture bytes: its bitmap is the first frame, absent
// when the bytes give no picture. The bitmap is a value; whoever takes it owns it, and the
// object can be dropped afterwards.
struct PictureObject {
    std::optional<PictureBitmap> bitmap;

    bool has_bitmap() const { return bitmap.has_value(); }
};

PictureObject picture_object_from_bytes(ByteView bytes);
