// BMP through Qt's image reader. A file cut short, or one whose header Qt would read in
// another layout, is refused before Qt would hand out rows it never wrote.
#include "pictures/bmp_data_check.h"
#include "pictures/picture_decoders.h"

std::optional<PictureBitmap> decode_bmp(ByteView bytes) {
    if (!bmp_data_readable(bytes)) return std::nullopt;
    return decode_with_image_reader(bytes, "bmp");
}
