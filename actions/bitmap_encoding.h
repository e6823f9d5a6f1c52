// File bytes of a decoded picture, for the clipboard's image targets.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/picture/picture_decoding.h"

// A PNG file that keeps every pixel and its alpha; empty when the picture cannot be encoded.
ByteSet png_file_bytes(const PictureBitmap& bitmap);
// A 32-bit uncompressed BMP file (rows bottom-up, the fourth byte of a pixel its alpha).
ByteSet bmp_file_bytes(const PictureBitmap& bitmap);
