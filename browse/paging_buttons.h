// The enabled and disabled states of a grid panel's paging buttons, from the page shown and
// the panel's total. Every call also empties the panel's jump box.
#pragma once

#include <optional>

// The disabled flag each button gets (1 disabled, 0 enabled); nothing for a button that no
// rule names, which then keeps its flag.
struct PagingButtonFlags {
    std::optional<int> previous;
    std::optional<int> next;
    std::optional<int> first;
    std::optional<int> jump;
    friend bool operator==(const PagingButtonFlags&, const PagingButtonFlags&) = default;
};

// The search and templates panels' rules, applied in order, each overriding the ones
// before: 1 < p < T all enabled; p = 1 previous and first disabled; p = T next disabled;
// page 1 of 1 previous, next and first disabled; T < p all disabled; p < 1 all disabled.
// Every p and T meets one, so all four are set.
PagingButtonFlags paging_button_flags(int page, int total);
// The sets panel's: the rules up to page 1 of 1 only, on previous, next and first; the
// jump button is never named.
PagingButtonFlags sets_paging_button_flags(int page, int total);

// Set the panel's buttons from its page and total, then empty its jump box.
void search_update_paging_buttons();
void sets_update_paging_buttons();
void templates_update_paging_buttons();
