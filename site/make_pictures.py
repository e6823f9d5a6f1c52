#!/usr/bin/env python3
"""Draws the site's picture pool (site/pictures/) and its page furniture (site/pictures/static/).

Each pool picture shows its number, its Chinese word and its ASCII tag on its own colour,
so a screenshot or a test can tell which one a grid box holds. The results are committed;
run this again only after changing pool.py or the drawing below:

    python3 site/make_pictures.py

It needs Pillow (Debian: python3-pil) and the WenQuanYi Micro Hei font (fonts-wqy-microhei).
"""

import io
import math
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

from pool import POOL

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "pictures"
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FRAMES = 8
FRAME_MS = 110
# Colour that stands for "transparent" while GIF frames are drawn; no picture uses it.
KEY = (1, 254, 3)


def font(path, size):
    return ImageFont.truetype(path, size)


def darker(colour, factor=0.55):
    return tuple(round(c * factor) for c in colour)


def lighter(colour, amount=0.45):
    return tuple(round(c + (255 - c) * amount) for c in colour)


def fitted_font(draw, text, path, width, largest):
    """The largest font size up to `largest` at which `text` fits into `width` pixels."""
    size = largest
    while size > 10:
        candidate = font(path, size)
        left, _, right, _ = draw.textbbox((0, 0), text, font=candidate)
        if right - left <= width:
            return candidate
        size -= 2
    return font(path, size)


def centred_text(draw, centre, text, typeface, fill, outline=None):
    draw.text(centre, text, font=typeface, fill=fill, anchor="mm",
              stroke_width=2 if outline else 0, stroke_fill=outline)


def draw_card(picture, phase=0.0, background=None):
    """One frame of a pool picture; `phase` runs from 0 to 1 over an animation."""
    width, height = picture.size
    colour = picture.colour
    variant = picture.variant
    if variant == "pulse":
        colour = lighter(colour, 0.35 * (1 + math.sin(2 * math.pi * phase)) / 2)
    image = Image.new("RGB", (width, height), background or colour)
    draw = ImageDraw.Draw(image)
    if background is not None:  # transparent corners: the card is a rounded rectangle
        draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=22, fill=colour)
    else:
        draw.rectangle((0, 0, width - 1, height - 1), outline=darker(colour), width=4)

    dx = dy = 0
    if variant == "bounce":
        dy = round(-12 * abs(math.sin(math.pi * phase)))
    elif variant == "shake":
        dx = round(8 * math.sin(4 * math.pi * phase))

    if variant == "slide":
        stripe_x = round(-30 + (width + 60) * phase)
        draw.polygon([(stripe_x, 0), (stripe_x + 24, 0), (stripe_x - 6, height), (stripe_x - 30, height)],
                     fill=lighter(colour, 0.6))
    if variant == "transparent":
        scale = 1 + 0.25 * math.sin(2 * math.pi * phase)
        cx, cy, r = width - 34, 46, 12 * scale
        heart = [(cx + r * 1.6 * math.sin(t) ** 3,
                  cy - r * (1.3 * math.cos(t) - 0.5 * math.cos(2 * t) - 0.2 * math.cos(3 * t) - 0.1 * math.cos(4 * t)))
                 for t in (2 * math.pi * k / 60 for k in range(60))]
        draw.polygon(heart, fill=(230, 30, 60))

    number_font = font(FONT, 32)
    draw.text((10 + dx, 8 + dy), f"{picture.number:02d}", font=number_font, fill=(255, 255, 255),
              stroke_width=2, stroke_fill=darker(colour, 0.35))
    label_font = font(FONT, 12)
    draw.text((width - 10, 12), picture.kind.upper(), font=label_font, fill=darker(colour, 0.3), anchor="ra")

    word_fill = (255, 255, 255)
    if variant == "blink" and int(phase * FRAMES) % 2:
        word_fill = (255, 236, 60)
    word_font = fitted_font(draw, picture.word, FONT, width - 20, 44)
    centred_text(draw, (width / 2 + dx, height / 2 + 6 + dy), picture.word, word_font, word_fill,
                 outline=darker(colour, 0.3))
    tag_font = fitted_font(draw, picture.tag, FONT, width - 20, 18)
    centred_text(draw, (width / 2 + dx, height - 18), picture.tag, tag_font, darker(colour, 0.25))
    if variant == "spin":
        radius = min(width, height) * 0.36
        angle = 2 * math.pi * phase
        cx = width / 2 + radius * math.cos(angle)
        cy = height / 2 + 8 + radius * math.sin(angle)
        draw.ellipse((cx - 11, cy - 11, cx + 11, cy + 11), fill=(255, 255, 255), outline=darker(colour, 0.3), width=3)
    return image


def gif_bytes(frames, transparent):
    """Frames as one GIF with a shared palette, looping forever."""
    strip = Image.new("RGB", (sum(f.width for f in frames), frames[0].height))
    x = 0
    for frame in frames:
        strip.paste(frame, (x, 0))
        x += frame.width
    palette = strip.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    indexed = [f.quantize(palette=palette, dither=Image.Dither.NONE) for f in frames]
    options = {"format": "GIF"}
    if len(indexed) > 1:
        options.update(save_all=True, append_images=indexed[1:], duration=FRAME_MS, loop=0, disposal=2,
                       optimize=False)
    if transparent:
        rgb = palette.getpalette()[: 3 * 256]
        entries = [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
        options["transparency"] = min(range(len(entries)),
                                      key=lambda i: sum((a - b) ** 2 for a, b in zip(entries[i], KEY)))
    out = io.BytesIO()
    indexed[0].save(out, **options)
    return out.getvalue()


def png_bytes(picture):
    out = io.BytesIO()
    if picture.variant == "rgba":
        card = draw_card(picture, background=KEY).convert("RGBA")
        card.putdata([(r, g, b, 0) if (r, g, b) == KEY else (r, g, b, a) for r, g, b, a in card.getdata()])
        card.save(out, format="PNG", optimize=True)
    elif picture.variant == "palette":
        draw_card(picture).quantize(colors=64).save(out, format="PNG", optimize=True)
    else:
        draw_card(picture).save(out, format="PNG", optimize=True)
    return out.getvalue()


def jpeg_bytes(picture):
    card = draw_card(picture)
    out = io.BytesIO()
    if picture.variant == "gray":
        card.convert("L").save(out, format="JPEG", quality=85)
    else:
        card.save(out, format="JPEG", quality=85, progressive=picture.variant == "progressive")
    return out.getvalue()


def bmp_bytes(picture):
    card = draw_card(picture)
    if picture.variant == "palette":
        card = card.quantize(colors=256)
    out = io.BytesIO()
    card.save(out, format="BMP")
    return out.getvalue()


def picture_bytes(picture):
    if picture.kind == "gif":
        if picture.variant == "still":
            return gif_bytes([draw_card(picture)], transparent=False)
        transparent = picture.variant == "transparent"
        frames = [draw_card(picture, k / FRAMES, background=KEY if transparent else None) for k in range(FRAMES)]
        return gif_bytes(frames, transparent)
    return {"png": png_bytes, "jpg": jpeg_bytes, "bmp": bmp_bytes}[picture.kind](picture)


def static_pictures():
    """The site's own page furniture: logo, avatar and the lazy-loading placeholder."""
    logo = Image.new("RGB", (200, 50), (40, 44, 52))
    draw = ImageDraw.Draw(logo)
    draw.text((100, 25), "memegrid 表情站", font=font(FONT, 22), fill=(255, 210, 60), anchor="mm")
    avatar = Image.new("RGB", (48, 48), (120, 160, 200))
    draw = ImageDraw.Draw(avatar)
    draw.ellipse((14, 6, 34, 26), fill=(250, 250, 250))
    draw.pieslice((6, 28, 42, 64), 180, 360, fill=(250, 250, 250))
    spinner = []
    for k in range(FRAMES):
        frame = Image.new("RGB", (32, 32), (238, 238, 238))
        draw = ImageDraw.Draw(frame)
        draw.arc((4, 4, 28, 28), 45 * k, 45 * k + 270, fill=(150, 150, 150), width=4)
        spinner.append(frame)
    files = {}
    for name, image in (("logo.png", logo), ("avatar.png", avatar)):
        out = io.BytesIO()
        image.save(out, format="PNG", optimize=True)
        files[name] = out.getvalue()
    files["loading.gif"] = gif_bytes(spinner, transparent=False)
    return files


def main():
    (OUT / "static").mkdir(parents=True, exist_ok=True)
    total = 0
    for picture in POOL:
        data = picture_bytes(picture)
        (OUT / picture.file_name).write_bytes(data)
        total += len(data)
    for name, data in static_pictures().items():
        (OUT / "static" / name).write_bytes(data)
        total += len(data)
    print(f"wrote {len(POOL)} pool pictures and the page furniture, {total} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
