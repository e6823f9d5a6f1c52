// BMP through Qt's image reader. A file cut short is refused before Qt would fill its
// missing rows.
#include "pictures/bmp_data_check.h"
#include "pictures/picture_decoders.h"

std::optional<PictureBitmap> decode_bmp(const ByteSet& bytes) {
    if (!bmp_pixel_data_complete(bytes)) return std::nullopt;
    return decode_with_image_reader(bytes, "bmp");
}
