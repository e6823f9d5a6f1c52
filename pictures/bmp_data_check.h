// Whether a BMP file has an info header that Qt's reader reads the same way, a compression
// both know, and all the pixel data the header announces. Qt's reader fills missing rows of
// a cut-off file instead of failing, and reads a header of another size in another layout,
// so the check comes first.
#pragma once

#include "runtime/byte_set.h"

bool bmp_data_readable(ByteView bytes);
