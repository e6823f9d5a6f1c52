// The decoders of each picture kind, behind decode_picture_frames. Each one gives no picture
// for bytes it cannot decode completely and refuses pictures beyond the size limits.
#pragma once

#include <optional>

#include "pictures/picture_decoding.h"

std::optional<PictureBitmap> decode_png(ByteView bytes);
std::optional<PictureBitmap> decode_jpeg(ByteView bytes, ShownSize shown_at_least);
std::optional<PictureBitmap> decode_bmp(ByteView bytes);
std::optional<PictureBitmap> decode_ico(ByteView bytes);
// Hands each composited frame to receive as it is decoded; frames the receiver no longer
// wants are still checked but not drawn.
bool decode_gif(ByteView bytes, const FrameReceiver& receive);

// A still picture through Qt's image reader for that format ("bmp", "ico", "tiff"): the
// first picture of an icon or of a TIFF file that holds several.
std::optional<PictureBitmap> decode_with_image_reader(ByteView bytes, const char* format);

// True when a picture of this size stays within max_picture_side and max_picture_pixels.
bool picture_size_allowed(long long width, long long height);

// The first frame of the picture the bytes hold, for uses that need a still picture.
std::optional<PictureBitmap> decode_first_frame(ByteView bytes);
