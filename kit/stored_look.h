// The keys of a StoredLook, the start state a window definition gives a kit control.
// A missing key takes the default given here; a key a kind does not list is ignored.
#pragma once

#include <QLatin1StringView>

namespace kit::look {

// QString. 按钮EX and 标签EX: the caption; 编辑框EX: the starting content. Default empty.
inline constexpr QLatin1StringView text{"text"};

// QString. 分组框EX: the title drawn on the framed skin. Default "EXUI分组框".
inline constexpr QLatin1StringView title{"title"};

// QString, the named skin. Empty (the default) is the kit's own look for the kind.
// 图片框EX: "baise" (white face, light frame) or "超仿QQ_图片框" (blue-grey frame).
// 编辑框EX: "bjk" (the search field, its face a picture stored with it as `background`).
// 窗口EX: "exui默认窗口皮肤" (the default).
inline constexpr QLatin1StringView skin{"skin"};

// The kit font of 按钮EX, 标签EX and 编辑框EX.
// font_face QString (default "宋体"); font_size int, pixels (default 12);
// font_weight int, 400 regular or 700 bold (default 400);
// font_glow bool, a soft white glow around the letters (default true; 编辑框EX draws none).
inline constexpr QLatin1StringView font_face{"font_face"};
inline constexpr QLatin1StringView font_size{"font_size"};
inline constexpr QLatin1StringView font_weight{"font_weight"};
inline constexpr QLatin1StringView font_glow{"font_glow"};

// int, 0x00BBGGRR. 按钮EX, 标签EX, 编辑框EX. Default 0x000000 (black).
inline constexpr QLatin1StringView text_colour{"text_colour"};

// int 0-255, how opaque the control's own face is. 标签EX: its white background;
// 分组框EX: its framed skin and title. 0 draws neither (what lies beneath shows through;
// a transparent label still takes mouse presses). Default 255.
inline constexpr QLatin1StringView transparency{"transparency"};

// 标签EX text layout. align_h QString "left" or "centre" (default "left");
// align_v QString "top" or "centre" (default "centre"); wrap bool (default true).
inline constexpr QLatin1StringView align_h{"align_h"};
inline constexpr QLatin1StringView align_v{"align_v"};
inline constexpr QLatin1StringView wrap{"wrap"};

// int. 图片框EX: 1 stretches the picture over the box (default); 2 draws it at its own size
// when it fits, else shrunk with its proportions kept; centred either way.
inline constexpr QLatin1StringView display_mode{"display_mode"};

// bool. 图片框EX: an animated GIF plays (default true); false shows its first frame.
inline constexpr QLatin1StringView animate{"animate"};

// QByteArray, picture file bytes (PNG, JPEG, GIF or BMP).
// 图片框EX: the stored picture (default none). 窗口EX: `background`, painted over the
// whole face of the window (default none: a plain light face). 编辑框EX: `background`, the
// face of a skin stored with the program, stretched over the box (default none: the kit's
// own framed white face).
inline constexpr QLatin1StringView picture{"picture"};
inline constexpr QLatin1StringView background{"background"};

// QStringList. 窗口EX: the title-bar buttons the kit draws at the top right of the face,
// any of "minimise" and "close". Default none.
inline constexpr QLatin1StringView title_buttons{"title_buttons"};

// int pixels. 编辑框EX: the text area's distance from each edge of the box.
// Default 4 on every side; with skin "bjk" the right default is 40 (clear of the magnifier).
inline constexpr QLatin1StringView inset_left{"inset_left"};
inline constexpr QLatin1StringView inset_top{"inset_top"};
inline constexpr QLatin1StringView inset_right{"inset_right"};
inline constexpr QLatin1StringView inset_bottom{"inset_bottom"};

// bool. 编辑框EX: several lines, Enter starting a new one (default false: one line).
inline constexpr QLatin1StringView multiline{"multiline"};

// int or bool. 按钮EX: starts disabled (default 0).
inline constexpr QLatin1StringView disabled{"disabled"};

// int. 进度条EX: the starting position, held within 0 to 100 (default 0).
inline constexpr QLatin1StringView position{"position"};

// int or bool. Every kind: starts shown (default 1). A hidden 分组框EX hides its controls.
inline constexpr QLatin1StringView visible{"visible"};

}  // namespace kit::look
