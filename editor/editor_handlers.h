// The local editor panel: opening a picture, text, font swatches, placement, reset, back, copy.
#pragma once

// Binds the handlers of these controls (before the windows are loaded).
void bind_editor_handlers();
