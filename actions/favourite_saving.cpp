#include "actions/favourite_saving.h"

#include <cstdint>

#include "actions/balloon_at_mouse.h"
#include "pictures/picture_decoding.h"
#include "program/settings_file.h"
#include "program/window_names.h"
#include "runtime/date_time.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "runtime/text_ops.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"

Text file_stem_from(int seconds_count, int milliseconds, bool seconds_only) {
    const Text millis = to_text(milliseconds);
    const Text stem = to_text(seconds_count) +
                      repeat_text(3 - static_cast<int>(millis.size()), Text::from_bytes("0")) +
                      millis;
    return seconds_only ? text_left(stem, 10) : stem;
}

// The milliseconds are read before the seconds, from a separate reading of the clock.
Text timestamp_file_stem(bool seconds_only) {
    const int milliseconds = local_time_milliseconds();
    const int seconds = date_difference_seconds(
        current_date_time(), to_date_time(Text::from_bytes("1970-01-01 08:00:00")));
    return file_stem_from(seconds, milliseconds, seconds_only);
}

void save_box_favourite(std::string_view box) {
    const ByteSet picture = property_bytes(main_window, box, property::picture);
    if (picture.empty()) {
        show_balloon_at_mouse(gbk("无图片"));
        return;
    }
    const Text extension =
        picture_format_of(picture) == PictureFormat::gif ? gbk(".gif") : gbk(".jpg");
    const Text folder = favourites_folder_in_use();
    Text stem = timestamp_file_stem();
    Text path = join_path(folder, stem + extension);
    // Two saves can meet on one name (the clock is read twice, or set back): an earlier
    // favourite is never overwritten, the next free millisecond is taken instead.
    while (file_exists(path)) {
        stem = to_text(static_cast<std::int64_t>(to_double(stem)) + 1);
        path = join_path(folder, stem + extension);
    }
    // A favourite that did not reach the folder must not be confirmed as saved.
    show_balloon_at_mouse(write_bytes_to_file(path, picture) ? gbk("已收藏本图片")
                                                             : gbk("收藏失败"));
}
