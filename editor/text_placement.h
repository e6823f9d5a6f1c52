// The editor's text tools: the text label follows the edit box, takes a font swatch's font
// and colour, is placed by a press on the picture and is baked into the picture.
#pragma once

#include <string_view>

// The text label shows the edit box's text. On a typed character it runs before the edit
// box inserts it, so there the label lags one character behind until the next one.
void show_typed_text();
// Empties the edit box and the text label.
void clear_typed_text();
// The edit box and the text label take the font and colour of a swatch ("字体7").
void apply_font_swatch(std::string_view swatch);
// Moves the text label's corner to the mouse, reaching to the picture's right and bottom.
void place_text_at_mouse();
// Replaces the picture with a snapshot of the overlay's area, text included, and starts a
// new text there.
void bake_text_into_picture();
