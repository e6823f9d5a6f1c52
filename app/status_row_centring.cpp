#include "app/status_row_centring.h"

#include "program/window_names.h"
#include "runtime/numbers.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

namespace {

// The start of a span of `size` centred in one of `outer_size` that starts at `outer_start`.
int centred_start(int outer_start, int outer_size, int size) {
    return truncate_to_int(outer_start + (static_cast<double>(outer_size) - size) / 2);
}

}  // namespace

void centre_over_main_window(std::string_view window) {
    using namespace property;
    const int left_edge =
        centred_start(property_int(main_window, {}, left), property_int(main_window, {}, width),
                      property_int(window, {}, width));
    const int top_edge =
        centred_start(property_int(main_window, {}, top), property_int(main_window, {}, height),
                      property_int(window, {}, height));
    place_window_or_control(window, {}, left_edge, top_edge);
}
