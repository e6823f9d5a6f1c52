#include "app/tip_window.h"

#include "app/status_row_centring.h"
#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/user_services.h"
#include "runtime/window_properties.h"

namespace {

constexpr std::string_view favourites_panel = "收藏夹";
constexpr std::string_view favourites_card = "收藏_打赏图片框";

// The pointer's place on the card along one axis: the screen position less the window's,
// the panel's and the card's starts (the latter two relative to their parents).
int place_on_card(int on_screen, int property_number) {
    const double start = static_cast<double>(property_int(main_window, {}, property_number)) +
                         property_int(main_window, favourites_panel, property_number) +
                         property_int(main_window, favourites_card, property_number);
    return truncate_to_int(on_screen - start);
}

}  // namespace

bool is_in_tip_zone(int x, int y) {
    return x > 10 && x < 141 && y > 220 && y < 273;
}

void on_favourites_card_mouse_move(const EventArgs&) {
    const int x = place_on_card(mouse_x(), property::left);
    const int y = place_on_card(mouse_y(), property::top);
    // An open tip window is only activated again, never opened twice.
    if (is_in_tip_zone(x, y)) load_window(tip_window, main_window);
}

void centre_tip_window(const EventArgs&) {
    centre_over_main_window(tip_window);
}

void close_tip_window(const EventArgs&) {
    destroy_window(tip_window);
}
