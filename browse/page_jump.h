// The jump of a grid panel to the page its jump box names: the site page that holds it is
// always fetched anew, whatever the panel's load indicator reads.
#pragma once

#include <optional>

#include "browse/paging_panel.h"
#include "runtime/text.h"

// The page a jump box's text asks for, with the text the box shows while the jump runs.
struct JumpTarget {
    int page = 0;                  // below 1: no page to jump to
    std::optional<Text> box_text;  // the box's new text, when it changes
};

// Exactly the empty text or "0" asks for page 1 (the box then shows "1"); a number above
// the total is held to the total (the box shows it); a fraction is truncated and text after
// the leading number ignored. Any other text that reads below 1 gives a page below 1.
JumpTarget read_jump_target(const Text& box_text, int total);

// The jump button's click and Enter in the jump box. A box that gives no page of 1 or more
// changes nothing but the paging buttons.
void jump_to_page(const PagingPanel& panel);
