// Telling picture kinds apart, the common size limits, and the picture object.
#include "pictures/picture_decoding.h"

#include <algorithm>
#include <initializer_list>

#include "pictures/picture_decoders.h"

namespace {

bool starts_with(const ByteSet& bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::optional<DecodedPicture> decode_frames(const ByteSet& bytes, bool first_frame_only) {
    switch (picture_format_of(bytes)) {
        case PictureFormat::gif:
            return decode_gif(bytes, first_frame_only);
        case PictureFormat::png:
            return decode_png(bytes);
        case PictureFormat::jpeg:
            return decode_jpeg(bytes);
        case PictureFormat::bmp:
            return decode_bmp(bytes);
        case PictureFormat::ico:
            return decode_with_image_reader(bytes, "ico");
        case PictureFormat::tiff:
            return decode_with_image_reader(bytes, "tiff");
        case PictureFormat::unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace

PictureFormat picture_format_of(const ByteSet& bytes) {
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

bool picture_size_allowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= max_picture_side && height <= max_picture_side &&
           width * height <= max_picture_pixels;
}

DecodedPicture still_picture(PictureBitmap bitmap) {
    DecodedPicture picture{bitmap.width, bitmap.height, {}};
    picture.frames.push_back(PictureFrame{std::move(bitmap), 0});
    return picture;
}

std::optional<DecodedPicture> decode_picture(const ByteSet& bytes) {
    return decode_frames(bytes, false);
}

std::optional<PictureBitmap> decode_first_frame(const ByteSet& bytes) {
    std::optional<DecodedPicture> picture = decode_frames(bytes, true);
    if (!picture) return std::nullopt;
    return std::move(picture->frames.front());
}

PictureObject picture_object_from_bytes(const ByteSet& bytes) {
    return {decode_first_frame(bytes)};
}
