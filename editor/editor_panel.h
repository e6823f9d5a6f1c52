// The editor panel's ways in and out: opened empty, with a template picture or with a
// picture file; reset to the picture as opened; back to the templates panel; and done,
// which copies what the picture box shows to the clipboard.
#pragma once

#include <string_view>

// Shows the editor with no picture and the help text over it.
void open_editor_empty();
// Shows the editor with the picture of a templates grid box ("sc_图片框3"); a box without
// a picture only says "无图片" at the mouse.
void open_editor_with_template(std::string_view template_box);
// Opens a picture file chosen in the open-file dialog; the box takes the picture's
// proportions at a width of 280.
void open_picture_file();
// Brings back the picture as last opened and clears the typed text.
void reset_editor();
// Back to the templates panel, with the editor cleared.
void leave_editor();
// Copies the picture box's area, as shown with the text over it, as a bitmap.
void copy_edited_picture();
