// The previous, next and first buttons of the grid panels. A turn within the site page the
// panel's list holds shows eight other entries of that list; a turn across a site-page
// boundary, and first, fetch the site page first.
#pragma once

#include <string_view>

#include "browse/paging_panel.h"

enum class PageTurn { previous, next, first };

// Runs one turn from the panel's own button. The button is disabled while the turn runs.
// When `waits_for_finished_load`, a press while the panel's progress bar does not read 100
// (an earlier load not finished) turns nothing; either way the panel's paging buttons are
// set from its page and total at the end.
void turn_page(const PagingPanel& panel, std::string_view own_button, PageTurn turn,
               bool waits_for_finished_load);
