// The controls of the three picture grids that the grid fill and the paging-button routines
// write: the eight picture boxes, the load indicator and the paging row.
#pragma once

#include <string>
#include <string_view>

struct GridPanelControls {
    std::string_view box_prefix;  // box i is this prefix followed by i (1 to 8)
    std::string_view progress_bar;
    std::string_view status_label;
    std::string_view previous_button;
    std::string_view next_button;
    std::string_view first_button;
    std::string_view jump_button;
    std::string_view jump_box;

    std::string picture_box(int number) const {
        return std::string(box_prefix) + std::to_string(number);
    }
};

// The latest pictures and keyword search.
inline constexpr GridPanelControls search_panel_controls{
    "ss_图片框",   "搜索_进度条", "搜索_载入状态", "搜索_上一页",
    "搜索_下一页", "搜索_首页",   "搜索_跳页",     "搜索_跳页编辑框",
};
// Picture sets.
inline constexpr GridPanelControls sets_panel_controls{
    "tt_图片框",   "套图_进度条", "套图_载入状态", "套图_上一页",
    "套图_下一页", "套图_首页",   "套图_跳页",     "套图_跳页编辑框",
};
// Templates for the editor.
inline constexpr GridPanelControls templates_panel_controls{
    "sc_图片框",   "编辑_进度条", "编辑_载入状态", "编辑_上一页",
    "编辑_下一页", "编辑_首页",   "编辑_跳页",     "编辑_跳页编辑框",
};

inline constexpr int pictures_per_page = 8;
