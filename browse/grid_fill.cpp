#include "browse/grid_fill.h"

#include <array>

#include "browse/panel_controls.h"
#include "pictures/picture_decoding.h"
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
    for (int i = 1; i <= pictures_per_page; ++i) {
        ByteSet downloaded = http_download_bytes(picture_download_address(list.at(start + i - 1)));
        // Bytes that hold no picture (an error page, junk, a broken file) are dropped at once,
        // as a failed download: their box shows none and its presses say so, and eight
        // downloads of junk never wait together for the boxes. The check decodes at the
        // smallest scale the picture allows: a large photo is checked in a fraction of its
        // whole decoding, which its box does again at the box's size anyway.
        if (picture_decodes(downloaded)) pictures[i - 1] = std::move(downloaded);
        set_property(main_window, panel.progress_bar, property::progress_position, (i + 1) * 10);
    }
    for (int i = 1; i <= pictures_per_page; ++i) {
        set_property(main_window, panel.picture_box(i), property::picture, pictures[i - 1]);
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
