// The tip window: one picture, opened when the mouse pointer moves over a zone of the
// favourites panel's card, centred over the main window, closed by a click on it or when it
// loses the focus. It belongs to the main window and goes with it.
#pragma once

#include "runtime/window.h"

// True for a point of the favourites card (its own pixels) inside the zone that opens the
// tip window: x 11 to 140, y 221 to 272.
bool is_in_tip_zone(int x, int y);

// The card's mouse move: the pointer's place on the card is worked out from the mouse
// position on the screen and the places of the main window, the panel and the card.
void on_favourites_card_mouse_move(const EventArgs& args);

// The tip window's created event.
void centre_tip_window(const EventArgs& args);
// The tip window's lost focus and left press.
void close_tip_window(const EventArgs& args);
