#!/usr/bin/python3
"""Draws the program's pictures into forms/pictures/.

Run by hand after changing the artwork, with Debian's Python and python3-pil
(apt-get install python3-pil), then commit the PNGs; the build only reads them.

    /usr/bin/python3 scripts/draw_artwork.py

Shapes are drawn four times larger and scaled down, so their edges are smooth; text is
drawn afterwards at the final size, where FreeType's hinting keeps it sharp. Chinese text
uses WenQuanYi Micro Hei (fonts-wqy-microhei).
"""

import math
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

OUT = Path(__file__).resolve().parent.parent / "forms" / "pictures"
SCALE = 4

CHINESE_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
LATIN_BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# A clean flat palette: one blue accent, a warm yellow for hints, greys for text and lines.
WHITE = (255, 255, 255, 255)
CLEAR = (255, 255, 255, 0)
BLUE = (45, 140, 240, 255)
BLUE_DARK = (30, 110, 205, 255)
BLUE_PALE = (234, 243, 255, 255)
YELLOW = (255, 196, 61, 255)
YELLOW_PALE = (255, 246, 220, 255)
RED = (242, 85, 85, 255)
TEXT = (64, 72, 84, 255)
TEXT_SOFT = (128, 138, 152, 255)
LINE = (222, 229, 238, 255)
HOVER = (232, 237, 243, 255)
GLYPH = (107, 119, 133, 255)


def font(size, path=CHINESE_FONT):
    return ImageFont.truetype(path, size)


class Art:
    """A picture drawn at SCALE times its size; coordinates are given at the final size."""

    def __init__(self, width, height, background=CLEAR):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SCALE, height * SCALE), background)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def _box(box):
        return [round(v * SCALE) for v in box]

    def rect(self, box, fill=None, radius=0, outline=None, width=1):
        self.draw.rounded_rectangle(self._box(box), radius=radius * SCALE, fill=fill,
                                    outline=outline, width=round(width * SCALE))

    def ellipse(self, box, fill=None, outline=None, width=1):
        self.draw.ellipse(self._box(box), fill=fill, outline=outline, width=round(width * SCALE))

    def line(self, points, fill, width=2):
        self.draw.line(self._box(points), fill=fill, width=round(width * SCALE), joint="curve")
        # Round caps: a dot at each end.
        r = width / 2
        for x, y in (points[:2], points[-2:]):
            self.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def polygon(self, points, fill):
        self.draw.polygon(self._box(points), fill=fill)

    def finish(self):
        """The picture at its final size, with a drawing surface for text."""
        # Averaging each 4 x 4 block (premultiplied, so half-transparent edges get no dark
        # fringe) is exact supersampling: nothing spills past the shapes drawn.
        small = self.image.convert("RGBa").resize((self.width, self.height), Image.BOX)
        picture = small.convert("RGBA")
        return picture, ImageDraw.Draw(picture)


def text(draw, xy, s, size, fill=TEXT, anchor="la", path=CHINESE_FONT):
    draw.text(xy, s, font=font(size, path), fill=fill, anchor=anchor)


def assert_drawn_only_inside(picture, zones):
    """Fails when a visible pixel lies outside every zone (x0, y0, x1, y1, ends inside)."""
    alpha = picture.getchannel("A")
    for y in range(picture.height):
        for x in range(picture.width):
            if alpha.getpixel((x, y)) and not any(
                    x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in zones):
                raise AssertionError(f"pixel {x},{y} outside {zones}")


def save(picture, name, size):
    assert picture.size == size, (name, picture.size, size)
    OUT.mkdir(parents=True, exist_ok=True)
    picture.save(OUT / name, optimize=True)


# Small glyphs, each drawn into a square at (x, y) of side s.

def glyph_grid_logo(art, x, y, s):
    art.rect((x, y, x + s, y + s), fill=BLUE, radius=s * 0.24)
    gap, pad = s * 0.08, s * 0.2
    cell = (s - 2 * pad - gap) / 2
    for row in range(2):
        for col in range(2):
            left, top = x + pad + col * (cell + gap), y + pad + row * (cell + gap)
            colour = YELLOW if (row, col) == (1, 1) else WHITE
            art.rect((left, top, left + cell, top + cell), fill=colour, radius=cell * 0.25)
    # A smile on the yellow cell.
    left, top = x + pad + cell + gap, y + pad + cell + gap
    art.draw.arc(art._box((left + cell * 0.2, top + cell * 0.1, left + cell * 0.8, top + cell * 0.7)),
                 start=20, end=160, fill=BLUE_DARK, width=round(s * 0.05 * SCALE))


def glyph_magnifier(art, cx, cy, r, colour, width=2):
    art.ellipse((cx - r, cy - r, cx + r, cy + r), outline=colour, width=width)
    art.line((cx + r * 0.72, cy + r * 0.72, cx + r * 1.6, cy + r * 1.6), colour, width + 0.5)


def glyph_folder(art, x, y, s, colour, tab_colour=None):
    art.rect((x, y + s * 0.12, x + s * 0.45, y + s * 0.4), fill=tab_colour or colour, radius=s * 0.08)
    art.rect((x, y + s * 0.25, x + s, y + s * 0.88), fill=colour, radius=s * 0.1)


def glyph_picture(art, x, y, s, colour, back):
    art.rect((x, y, x + s, y + s * 0.82), fill=colour, radius=s * 0.12)
    art.polygon((x + s * 0.12, y + s * 0.7, x + s * 0.38, y + s * 0.36, x + s * 0.58, y + s * 0.58,
                 x + s * 0.7, y + s * 0.46, x + s * 0.88, y + s * 0.7), back)
    art.ellipse((x + s * 0.62, y + s * 0.14, x + s * 0.8, y + s * 0.32), fill=back)


def glyph_people(art, x, y, s, colour):
    art.ellipse((x + s * 0.1, y + s * 0.05, x + s * 0.45, y + s * 0.4), fill=colour)
    art.draw.pieslice(art._box((x - s * 0.05, y + s * 0.45, x + s * 0.6, y + s * 1.1)), 180, 360, fill=colour)
    art.ellipse((x + s * 0.55, y + s * 0.12, x + s * 0.85, y + s * 0.42), fill=colour)
    art.draw.pieslice(art._box((x + s * 0.45, y + s * 0.5, x + s * 1.0, y + s * 1.05)), 180, 360, fill=colour)


def glyph_bulb(art, cx, cy, s, colour):
    art.ellipse((cx - s * 0.32, cy - s * 0.45, cx + s * 0.32, cy + s * 0.2), fill=colour)
    art.rect((cx - s * 0.16, cy + s * 0.12, cx + s * 0.16, cy + s * 0.36), fill=colour, radius=s * 0.04)
    art.rect((cx - s * 0.12, cy + s * 0.4, cx + s * 0.12, cy + s * 0.48), fill=colour, radius=s * 0.04)


def glyph_star(art, cx, cy, r, colour):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = math.pi / 2 + i * math.pi / 5
        points += [cx + radius * math.cos(angle), cy - radius * math.sin(angle)]
    art.polygon(points, colour)


def glyph_megaphone(art, x, y, s, colour):
    art.polygon((x, y + s * 0.35, x + s * 0.35, y + s * 0.35, x + s * 0.8, y + s * 0.08,
                 x + s * 0.8, y + s * 0.92, x + s * 0.35, y + s * 0.65, x, y + s * 0.65), colour)
    art.rect((x + s * 0.15, y + s * 0.6, x + s * 0.35, y + s * 0.95), fill=colour, radius=s * 0.05)


def glyph_heart(art, x, y, s, colour):
    art.ellipse((x, y + s * 0.05, x + s * 0.55, y + s * 0.6), fill=colour)
    art.ellipse((x + s * 0.45, y + s * 0.05, x + s, y + s * 0.6), fill=colour)
    art.polygon((x + s * 0.04, y + s * 0.42, x + s * 0.96, y + s * 0.42, x + s * 0.5, y + s * 0.95), colour)


def glyph_pencil(art, x, y, s, colour, back):
    art.line((x + s * 0.2, y + s * 0.8, x + s * 0.8, y + s * 0.2), colour, s * 0.22)
    art.polygon((x + s * 0.05, y + s * 0.95, x + s * 0.12, y + s * 0.66, x + s * 0.34, y + s * 0.88), colour)
    art.line((x + s * 0.62, y + s * 0.3, x + s * 0.7, y + s * 0.38), back, s * 0.06)


# The pictures, each at the size its control expects.

def main_background():
    """653 x 653: the main window's face. Title strip (logo, tabs, drag strip, close
    strip) at the top, the panels' area 6,56 640x534, the status row from y 592."""
    art = Art(653, 653, WHITE)
    art.rect((0, 0, 653, 3), fill=BLUE)
    glyph_grid_logo(art, 10, 15, 32)
    art.rect((0, 53, 653, 54), fill=LINE)
    art.rect((6, 58, 646, 590), outline=LINE, radius=8)
    art.rect((0, 593, 653, 594), fill=LINE)
    glyph_heart(art, 6, 602, 12, RED)
    glyph_megaphone(art, 6, 628, 12, BLUE)
    art.rect((0, 0, 652, 652), outline=(201, 211, 224, 255))
    picture, draw = art.finish()
    text(draw, (48, 20), "meme", 13, TEXT, path=LATIN_BOLD_FONT)
    text(draw, (48, 34), "grid", 13, BLUE, path=LATIN_BOLD_FONT)
    text(draw, (456, 27), "点一下复制 · 斗图不求人", 12, TEXT_SOFT, anchor="mm")
    return picture


def selected_tab():
    """57 x 45: the selected tab's background; the label draws its caption over it."""
    art = Art(57, 45, WHITE)
    art.rect((3, 5, 54, 45), fill=BLUE_PALE, radius=6)
    art.rect((3, 40, 54, 45), fill=BLUE_PALE)
    art.rect((12, 41, 45, 44), fill=BLUE, radius=1.5)
    return art.finish()[0]


def close_strip(highlight):
    """91 x 38: minimise glyph within x 11-33, close glyph within x 59-83, both within
    y 11-31; highlight is None, "minimise" or "close"."""
    art = Art(91, 38, CLEAR)
    minimise_colour, close_colour = GLYPH, GLYPH
    if highlight == "minimise":
        art.rect((12, 11, 33, 31), fill=HOVER, radius=5)
        minimise_colour = TEXT
    if highlight == "close":
        art.rect((60, 11, 82, 31), fill=RED, radius=5)
        close_colour = WHITE
    art.line((17, 21, 28, 21), minimise_colour, 2)
    art.line((66, 16, 76, 26), close_colour, 2)
    art.line((76, 16, 66, 26), close_colour, 2)
    picture = art.finish()[0]
    # The press and hover handlers rely on these zones.
    assert_drawn_only_inside(picture, [(11, 11, 33, 31), (59, 11, 83, 31)])
    return picture


def search_box():
    """284 x 40: the search edit box's background ("bjk"), a magnifier at its right end
    under the search button, which covers x 245-269, y 8-32 of the box."""
    art = Art(284, 40, CLEAR)
    art.rect((1, 1, 283, 39), fill=WHITE, outline=(184, 199, 218, 255), width=1.5, radius=19)
    glyph_magnifier(art, 255, 18, 6.5, BLUE, 2.2)
    return art.finish()[0]


def button_face(size, label, glyph, text_size, fill=BLUE):
    """A rounded button with a glyph and a label, centred together."""
    width, height = size
    art = Art(width, height, CLEAR)
    art.rect((0.5, 0.5, width - 0.5, height - 0.5), fill=fill, radius=min(10, height / 2))
    label_width = font(text_size).getlength(label)
    glyph_size = round(height * 0.42)
    gap = max(4, round(height * 0.12))
    left = (width - glyph_size - gap - label_width) / 2
    glyph(art, left, (height - glyph_size) / 2, glyph_size)
    picture, draw = art.finish()
    text(draw, (left + glyph_size + gap, height / 2 + 0.5), label, text_size, WHITE, anchor="lm")
    return picture


def open_folder_button():
    """150 x 40: the face of the button that opens the favourites folder."""
    return button_face((150, 40), "打开目录", lambda a, x, y, s: glyph_folder(a, x, y, s, WHITE), 14)


def change_folder_button():
    """150 x 40: the face of the button that chooses another favourites folder."""
    def glyph(a, x, y, s):
        glyph_folder(a, x, y, s, WHITE)
        glyph_pencil(a, x + s * 0.45, y + s * 0.35, s * 0.62, BLUE_DARK, WHITE)
    return button_face((150, 40), "更改目录", glyph, 14, fill=(82, 168, 255, 255))


def open_file_button():
    """196 x 62: the face of the editor's button that opens a picture file."""
    return button_face((196, 62), "打开图片", lambda a, x, y, s: glyph_picture(a, x, y, s, WHITE, BLUE), 18)


def join_group_button():
    """90 x 22: the face of the status row's button that opens the chat group."""
    return button_face((90, 22), "加入交流群", lambda a, x, y, s: glyph_people(a, x, y, s, WHITE), 12)


def favourites_card():
    """429 x 288: the favourites panel's card. Its tips button lies at x 16-138, y 226-268,
    inside the box zone x 11-140, y 221-272 that opens the tip window, also when the box
    shrinks the 429-wide picture to its 424 px (about 1.2 % smaller, 1-2 px lower)."""
    art = Art(429, 288, CLEAR)
    art.rect((0.5, 0.5, 428.5, 287.5), fill=WHITE, outline=LINE, radius=12)
    glyph_star(art, 32, 34, 11, YELLOW)
    for i in range(3):
        glyph_star(art, 30, 86 + i * 36, 5, BLUE)
    # The tips button and a pointer towards it.
    art.rect((16, 226, 138, 268), fill=YELLOW_PALE, outline=YELLOW, width=1.5, radius=10)
    glyph_bulb(art, 38, 248, 22, YELLOW)
    art.line((150, 247, 160, 247), TEXT_SOFT, 1.5)
    art.polygon((148, 247, 155, 243, 155, 251), TEXT_SOFT)
    # A folder of favourites at the right.
    glyph_folder(art, 300, 130, 100, (255, 214, 110, 255), (245, 184, 60, 255))
    glyph_heart(art, 334, 170, 34, RED)
    picture, draw = art.finish()
    text(draw, (52, 34), "我的收藏", 20, TEXT, anchor="lm")
    tips = ["在任意图片上单击右键，", "右键收藏的图片以时间命名，", "点「打开目录」看看收藏，"]
    seconds = ["就能收进上面的收藏目录", "动图原样保存", "点「更改目录」换个位置"]
    for i, (first, second) in enumerate(zip(tips, seconds)):
        text(draw, (44, 86 + i * 36), first, 13, TEXT, anchor="lm")
        text(draw, (44, 86 + i * 36 + 16), second, 13, TEXT_SOFT, anchor="lm")
    text(draw, (56, 247), "使用小贴士", 14, (150, 100, 0, 255), anchor="lm")
    text(draw, (166, 247), "鼠标移上去看看", 12, TEXT_SOFT, anchor="lm")
    return picture


# The kit's window face colour, which the face shows where its picture does not reach.
KIT_FACE = (244, 246, 249, 255)


def update_background():
    """321 x 405: the top of the update window's 321 x 450 face, drawn at its own size; the
    framed labels of the versions (24,56), the notes (24,120) and the access code (24,392)
    lie on its light body, whose colour the kit's face continues below y 405."""
    art = Art(321, 405, KIT_FACE)
    art.rect((0, 0, 321, 46), fill=BLUE)
    art.ellipse((14, 11, 38, 35), fill=WHITE)
    art.polygon((26, 16, 33, 24, 29, 24, 29, 30, 23, 30, 23, 24, 19, 24), BLUE)
    art.rect((24, 104, 296, 105), fill=LINE)
    art.rect((24, 378, 296, 379), fill=LINE)
    picture, draw = art.finish()
    text(draw, (46, 23), "发现新版本", 15, WHITE, anchor="lm")
    return picture


def tip_background():
    """472 x 415: the whole face of the tip window, a card of usage tips."""
    art = Art(472, 415, WHITE)
    art.rect((0, 0, 472, 64), fill=YELLOW_PALE)
    glyph_bulb(art, 40, 34, 30, YELLOW)
    tips = [
        ["左键单击图片：复制到剪贴板，", "到聊天窗口粘贴即可，动图也能复制"],
        ["右键单击图片：收藏到「收藏」页的收藏目录"],
        ["在搜索框输入关键词，按回车或点放大镜搜索"],
        ["「编辑」页点一张模板，写上文字，", "点图片放好位置，再点「完成」复制"],
        ["点左上角的图标，随时回到首页"],
    ]
    layout, y = [], 90
    for lines in tips:
        layout.append((y, lines))
        y += len(lines) * 24 + 20
    for top, _ in layout:
        art.ellipse((28, top, 50, top + 22), fill=BLUE)
    art.rect((0, 372, 472, 373), fill=LINE)
    art.rect((0, 0, 471, 414), outline=LINE)
    picture, draw = art.finish()
    text(draw, (64, 34), "使用小贴士", 20, TEXT, anchor="lm")
    for number, (top, lines) in enumerate(layout, 1):
        text(draw, (39, top + 11.5), str(number), 13, WHITE, anchor="mm", path=LATIN_BOLD_FONT)
        for i, line in enumerate(lines):
            text(draw, (64, top + 11 + i * 24), line, 14, TEXT, anchor="lm")
    text(draw, (236, 394), "点击任意处关闭", 12, TEXT_SOFT, anchor="mm")
    return picture


PICTURES = [
    ("main_background.png", (653, 653), main_background),
    ("tab_selected.png", (57, 45), selected_tab),
    ("close_strip_normal.png", (91, 38), lambda: close_strip(None)),
    ("close_strip_minimise_hover.png", (91, 38), lambda: close_strip("minimise")),
    ("close_strip_close_hover.png", (91, 38), lambda: close_strip("close")),
    ("search_box_skin.png", (284, 40), search_box),
    ("favourites_open_folder.png", (150, 40), open_folder_button),
    ("favourites_change_folder.png", (150, 40), change_folder_button),
    ("favourites_card.png", (429, 288), favourites_card),
    ("editor_open_file.png", (196, 62), open_file_button),
    ("join_group.png", (90, 22), join_group_button),
    ("update_background.png", (321, 405), update_background),
    ("tip_background.png", (472, 415), tip_background),
]


def main():
    for name, size, draw in PICTURES:
        save(draw(), name, size)
        print(f"{name} {size[0]}x{size[1]} {(OUT / name).stat().st_size} bytes")


if __name__ == "__main__":
    main()
