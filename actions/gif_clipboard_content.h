// What a GIF copy offers on the clipboard: the file it was written to, referred to by an
// HTML image and by file lists, and its own bytes. No still picture is offered: chat
// programs would paste a still as a one-frame picture, while the file keeps the animation.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/text.h"
#include "runtime/user_services.h"

// The HTML document whose one image element, of id "img", shows the GIF file at the given
// file:// address. The address, not the bare path: a browser would resolve a path that
// begins with "/" against the page it is pasted into and ask that page's site for it.
std::string gif_copy_html(const std::string& file_address);

// text/html (the document above), text/uri-list and x-special/gnome-copied-files, all
// with the file's file:// address, and image/gif (the picture's bytes).
ClipboardContent gif_clipboard_content(const Text& path, const ByteSet& gif_bytes);

// The file:// address of an absolute path: its UTF-8 bytes percent-encoded but for the
// separators and the letters, digits, "-" and ".". So it holds no character that HTML
// would read as markup.
std::string file_uri(const Text& path);
