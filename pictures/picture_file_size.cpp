// The width and height of a picture file: the file is decoded, so that a file these
// services cannot show has no size either.
#include "pictures/picture_decoders.h"
#include "runtime/files.h"

int picture_file_width(const Text& path) {
    const std::optional<PictureBitmap> picture = decode_first_frame(read_whole_file(path));
    return picture ? picture->width : 0;
}

int picture_file_height(const Text& path) {
    const std::optional<PictureBitmap> picture = decode_first_frame(read_whole_file(path));
    return picture ? picture->height : 0;
}
