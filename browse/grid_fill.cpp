#include "browse/grid_fill.h"

#include <array>

#include "browse/panel_controls.h"
#include "pictures/picture_checks.h"
#include "program/window_names.h"
#include "runtime/byte_set.h"
#include "runtime/text_ops.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "web/http_download_bytes.h"

namespace {

bool holds_page(const TextList& list, int start) {
    // Entries start to start + 7 exist: count >= start + 7, written so that a start near the
    // 32-bit limit cannot overflow.
    return start >= 1 && list.count() - (pictures_per_page - 1) >= start;
}

void show_eight(const GridPanelControls& panel, const TextList& list, int start) {
    if (!holds_page(list, start)) {
        // Nothing to show, but the load is over: paging that waits for a finished load
        // must not stay deaf.
        set_property(main_window, panel.status_label, property::kit_label_text, gbk("完毕"));
        set_property(main_window, panel.progress_bar, property::progress_position, 100);
        return;
    }
    std::array<ByteSet, pictures_per_page> pictures;
    // Bytes that hold no picture (an error page, junk, a broken file) are dropped before they
    // reach a box, as a failed download: their box shows none and its presses say so. Each
    // download is checked while the next ones download, at the smallest scale its picture
    // allows, so a page of large photos is checked in a fraction of their whole decoding;
    // a few checks at most run at once, so downloads of junk never pile up.
    PictureChecks checks;
    for (int i = 1; i <= pictures_per_page; ++i) {
        pictures[i - 1] = http_download_bytes(picture_download_address(list.at(start + i - 1)));
        checks.check(pictures[i - 1]);
        set_property(main_window, panel.progress_bar, property::progress_position, (i + 1) * 10);
    }
    checks.wait();
    for (int i = 1; i <= pictures_per_page; ++i) {
        // The box takes the bytes over: a page of large pictures is neither copied again nor
        // held twice.
        set_property(main_window, panel.picture_box(i), property::picture,
                     std::move(pictures[i - 1]));
    }
    set_property(main_window, panel.progress_bar, property::progress_position, 100);
    set_property(main_window, panel.status_label, property::kit_label_text, gbk("完毕"));
}

}  // namespace

Text picture_download_address(const Text& list_entry) {
    const bool has_scheme = find_text(list_entry, Text::from_bytes("http"), 1, true) >= 1;
    return has_scheme ? list_entry : Text::from_bytes("http:") + list_entry;
}

void search_show_eight(const TextList& list, int start) {
    show_eight(search_panel_controls, list, start);
}

void sets_show_eight(const TextList& list, int start) {
    show_eight(sets_panel_controls, list, start);
}

void templates_show_eight(const TextList& list, int start) {
    show_eight(templates_panel_controls, list, start);
}
