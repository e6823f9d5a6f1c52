// Telling picture kinds apart, the common size limits, and the picture object.
#include "pictures/picture_decoding.h"

#include <algorithm>
#include <initializer_list>

#include "pictures/picture_decoders.h"

namespace {

// False when the bytes are shorter than the prefix, so empty bytes match no kind.
bool starts_with(ByteView bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// A still picture is one frame without a delay.
bool receive_still(std::optional<PictureBitmap> bitmap, const FrameReceiver& receive) {
    // A failed decoding never calls the receiver. The receiver's answer is ignored because a still
    // picture has no further frame to refuse.
    if (!bitmap) return false;
    PictureFrame frame{std::move(*bitmap), 0};
    receive(frame);
    return true;
}

}  // namespace

PictureFormat picture_format_of(ByteView bytes) {
    if (starts_with(bytes, {'G', 'I', 'F'})) return PictureFormat::gif;
    if (starts_with(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return PictureFormat::png;
    if (starts_with(bytes, {0xFF, 0xD8, 0xFF})) return PictureFormat::jpeg;
    if (starts_with(bytes, {'B', 'M'})) return PictureFormat::bmp;
    if (starts_with(bytes, {0, 0, 1, 0})) return PictureFormat::ico;
    if (starts_with(bytes, {'I', 'I', 42, 0}) || starts_with(bytes, {'M', 'M', 0, 42}))
        return PictureFormat::tiff;
    return PictureFormat::unknown;
}

// Both sides are at most 16384 here, so their product is at most 2^28 and cannot overflow a long
// long. A zero or negative side is refused.
bool picture_size_allowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= max_picture_side && height <= max_picture_side &&
           width * height <= max_picture_pixels;
}

bool decode_picture_frames(ByteView bytes, const FrameReceiver& receive, ShownSize shown_at_least) {
    switch (picture_format_of(bytes)) {
        case PictureFormat::gif:
            return decode_gif(bytes, receive);
        case PictureFormat::png:
            return receive_still(decode_png(bytes), receive);
        case PictureFormat::jpeg:
            return receive_still(decode_jpeg(bytes, shown_at_least), receive);
        case PictureFormat::bmp:
            return receive_still(decode_bmp(bytes), receive);
        case PictureFormat::ico:
            return receive_still(decode_ico(bytes), receive);
        case PictureFormat::tiff:
            return receive_still(decode_with_image_reader(bytes, "tiff"), receive);
        // An unknown kind returns false without calling the receiver.
        case PictureFormat::unknown:
            break;
    }
    return false;
}

std::optional<DecodedPicture> decode_picture(ByteView bytes) {
    DecodedPicture picture;
    std::int64_t kept_bytes = 0;
    // The running total includes the frame being offered. The first frame is always kept, however
    // large. Later frames are refused once the total passes max_decoded_bytes: with frames of 40
    // MiB, the first is kept, and the second makes 80 MiB, over the 64 MiB budget, so it is
    // refused.
    const bool decoded = decode_picture_frames(bytes, [&](PictureFrame& frame) {
        kept_bytes += static_cast<std::int64_t>(frame.bgra.size());
        if (!picture.frames.empty() && kept_bytes > max_decoded_bytes) return false;
        picture.frames.push_back(frame);
        return true;
    });
    if (!decoded) return std::nullopt;
    picture.width = picture.frames.front().width;
    picture.height = picture.frames.front().height;
    // A GIF's frames carry their delays even when there is only one, so a single frame is reset to
    // the still picture's delay of 0.
    if (!picture.animated()) picture.frames.front().delay_ms = 0;  // a GIF of one frame is still
    return picture;
}

std::optional<PictureBitmap> decode_first_frame(ByteView bytes) {
    std::optional<PictureBitmap> first;
    const bool decoded = decode_picture_frames(bytes, [&](PictureFrame& frame) {
        // Taking the frame's pixels is allowed because the receiver returns false. Only the bitmap
        // part is kept, so the delay is dropped.
        first = std::move(frame);
        return false;
    });
    if (!decoded) return std::nullopt;
    return first;
}

bool picture_decodes(ByteView bytes) {
    return decode_picture_frames(
        bytes, [](PictureFrame&) { return false; }, ShownSize{1, 1});
}

PictureObject picture_object_from_bytes(ByteView bytes) {
    return {decode_first_frame(bytes)};
}
