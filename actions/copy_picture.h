// Putting a picture on the clipboard: any picture as a decoded bitmap, a GIF as its own
// file so that a paste keeps every frame.
#pragma once

#include "runtime/byte_set.h"

// Decodes the picture and offers it on the clipboard as image/png and image/bmp. Bytes that
// give no picture leave the clipboard as it was.
void copy_picture_as_bitmap(const ByteSet& picture_bytes);
