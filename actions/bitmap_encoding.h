// File bytes of a decoded picture, for the clipboard's image targets.
#pragma once

#include "pictures/picture_decoding.h"
#include "runtime/byte_set.h"

// A PNG file that keeps every pixel and its alpha; empty when the picture cannot be encoded.
ByteSet png_file_bytes(const PictureBitmap& bitmap);
// A 32-bit uncompressed BMP file (rows bottom-up, the fourth byte of a pixel its alpha).
ByteSet bmp_file_bytes(const PictureBitmap& bitmap);
