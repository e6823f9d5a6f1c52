// Whether a BMP file holds all the pixel data its header announces. Qt's reader fills
// missing rows of a cut-off file instead of failing, so the check comes first.
#pragma once

#include "runtime/byte_set.h"

bool bmp_pixel_data_complete(const ByteSet& bytes);
