// Whether the screen blends translucent windows with what lies behind them.
#pragma once

// True on X11 only while a compositing manager runs (without one, the transparent pixels
// of a window show black); true on every other platform.
bool screen_shows_transparency();
