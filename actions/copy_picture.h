// Putting a picture on the clipboard: any picture as a decoded bitmap, a GIF as its own
// file so that a paste keeps every frame.
#pragma once

#include <string_view>

#include "runtime/byte_set.h"
#include "runtime/text.h"

// Decodes the picture and offers it on the clipboard as image/png and image/bmp. Bytes that
// give no picture leave the clipboard as it was; the result says whether the copy was made.
bool copy_picture_as_bitmap(const ByteSet& picture_bytes);

// Writes the GIF to a temporary file at path, listed first among the files deleted at exit,
// and offers that file on the clipboard as the image of an HTML document, as a file and as
// GIF bytes. False, with the clipboard as it was, when the file cannot be written.
bool copy_gif_file_via_html(const Text& path, const ByteSet& gif_bytes);

// The press on a grid box of the latest-pictures or sets panel: copies the box's picture
// (a GIF through a numbered temporary file in the favourites folder) and says so in a
// balloon at the mouse.
void copy_box_picture(std::string_view box);
