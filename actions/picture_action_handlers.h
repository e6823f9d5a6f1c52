// Copying a grid picture, saving it as a favourite, changing and opening the favourites folder.
#pragma once

// Binds the handlers of these controls (before the windows are loaded).
void bind_picture_action_handlers();
