// Icons through Qt's image reader, once their directory and pictures are known to hold
// together, so that Qt never hands out rows it did not write.
#include "pictures/ico_data_check.h"
#include "pictures/picture_decoders.h"

std::optional<PictureBitmap> decode_ico(ByteView bytes) {
    if (!ico_data_readable(bytes)) return std::nullopt;
    return decode_with_image_reader(bytes, "ico");
}
