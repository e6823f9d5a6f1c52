// The property numbers that handlers read and write through runtime/window.h, per kind of
// control. Numbers mean different things on different kinds (8 is a label's caption and a
// progress bar's position); the names below say which kind each belongs to.
#pragma once

namespace property {

// Every window and control: place and size in pixels. A window's are its outer edges on
// the screen; a control's are relative to the panel or window it lies on.
inline constexpr int left = 0;
inline constexpr int top = 1;
inline constexpr int width = 2;
inline constexpr int height = 3;

// A window: 0 normal, 2 minimised.
inline constexpr int window_state = 18;
inline constexpr int window_state_normal = 0;
inline constexpr int window_state_minimised = 2;

// The run time's label (标签), and the pointer of its picture box (图片框).
inline constexpr int pointer = 7;  // 0 the arrow, 14 the hand
inline constexpr int pointer_arrow = 0;
inline constexpr int pointer_hand = 14;
inline constexpr int label_caption = 8;       // text
inline constexpr int label_text_colour = 16;  // 0x00BBGGRR
inline constexpr int label_picture = 18;      // picture file bytes; empty: none

// The run time's common dialog (通用对话框).
inline constexpr int dialog_file_name = 8;  // text, the path chosen last

// The control kit's kinds.
inline constexpr int button_disabled = 15;  // 按钮EX: 1 greyed and deaf, 0 enabled
inline constexpr int kit_label_text = 8;    // 标签EX
inline constexpr int kit_label_font = 12;   // 标签EX: opaque bytes, copied whole
inline constexpr int kit_label_text_colour = 13;
inline constexpr int picture = 12;      // 图片框EX: the picture bytes last written
inline constexpr int edit_content = 8;  // 编辑框EX: the live text
inline constexpr int edit_font = 19;    // 编辑框EX: opaque bytes, copied whole
inline constexpr int edit_text_colour = 20;
inline constexpr int progress_position = 8;  // 进度条EX: held within 0 to 100
inline constexpr int panel_visible = 16;     // 分组框EX: 1 shown, 0 hidden

}  // namespace property
