// The sets and templates tabs: each switches to its panel, and its first press also loads
// the panel's first page. Later presses only switch; the panel keeps what it showed.
#pragma once

void press_sets_tab();
void press_templates_tab();
