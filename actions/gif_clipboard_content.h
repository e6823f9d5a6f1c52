// What a GIF copy offers on the clipboard: the file it was written to, referred to by an
// HTML image and by file lists, and its own bytes. No still picture is offered: chat
// programs would paste a still as a one-frame picture, while the file keeps the animation.
#pragma once

#include "runtime/byte_set.h"
#include "runtime/text.h"
#include "runtime/user_services.h"

// The HTML document whose one image element, of id "img", shows the GIF file at path.
Text gif_copy_html(const Text& path);

// text/html (the document above, UTF-8), text/uri-list and x-special/gnome-copied-files
// (the file's file:// address) and image/gif (the picture's bytes).
ClipboardContent gif_clipboard_content(const Text& path, const ByteSet& gif_bytes);

// The text with &, <, >, " and ' as character references, for an attribute value.
Text html_attribute_escaped(const Text& text);
// The file:// address of an absolute path: its UTF-8 bytes percent-encoded but for the
// separators and the letters, digits, "-" and ".".
std::string file_uri(const Text& path);
