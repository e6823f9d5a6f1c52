// The names of the local editor's controls on the main window, shared by its handlers.
#pragma once

#include <string_view>

namespace editor {

inline constexpr std::string_view panel = "本地编辑夹";
inline constexpr std::string_view templates_panel = "编辑夹";
inline constexpr std::string_view picture_box = "本地编辑_图片框";
// The text being placed, drawn over the picture from its top-left corner.
inline constexpr std::string_view text_label = "本地编辑_透明标签1";
// Lies over the picture and the text label: shows the help text and takes the presses
// that place the text.
inline constexpr std::string_view overlay = "本地编辑_透明标签2";
// What the picture shows and a bake or done pictures: the box with the text label and the
// overlay's help text over it, in that order.
inline constexpr std::string_view picture_layers[] = {picture_box, text_label, overlay};
inline constexpr std::string_view edit_box = "本地编辑_编辑框";
inline constexpr std::string_view open_file_button = "本地编辑_打开文件";
inline constexpr std::string_view open_file_dialog = "本地编辑_通用对话框1";
inline constexpr std::string_view bake_button = "本地编辑_新建文字";
inline constexpr std::string_view done_button = "本地编辑_完成";
inline constexpr std::string_view reset_button = "本地编辑_重置";
inline constexpr std::string_view back_button = "本地编辑_返回";
inline constexpr std::string_view open_empty_button = "编辑_本地图片";

inline constexpr std::string_view swatch_prefix = "字体";  // 字体1 to 字体15
inline constexpr int swatch_count = 15;
inline constexpr std::string_view template_box_prefix = "sc_图片框";  // on the templates panel
inline constexpr int template_box_count = 8;

}  // namespace editor
