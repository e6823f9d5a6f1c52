#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The text targets read their input through libFuzzer's FuzzedDataProvider: the texts they
take first come from the front of the input (each ended by a backslash and one more byte),
their flags and numbers from the back, and the rest is the main text. The picture seeds are
small pictures made with Pillow. Run it again after changing a target's input layout; it
replaces the folders it writes.
"""
import io
import shutil
from pathlib import Path

from PIL import Image

CORPUS = Path(__file__).resolve().parent / "corpus"


class Seed:
    """An input laid out as a target's FuzzedDataProvider reads it."""

    def __init__(self):
        self.front = b""
        self.back = b""  # in the order the target consumes it

    def text(self, value):
        data = value.encode("gbk") if isinstance(value, str) else value
        self.front += data.replace(b"\\", b"\\\\") + b"\\|"
        return self

    def flags(self, *values):
        self.back += bytes(int(v) & 0xFF for v in values)
        return self

    def build(self, rest=b""):
        rest = rest.encode("gbk") if isinstance(rest, str) else rest
        return self.front + rest + self.back[::-1]


def write(target, seeds):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


LIST_PAGE = (
    '<html><head><meta charset="utf-8"></head><body><ul class="list">\n'
    '<li><a href="/photo/1"><img class="lazy image_zq" data-original="//img.example/a.jpg" '
    'alt="表情"></a></li>\n'
    '<li><IMG data-original="http://img.example/b.gif" class="lazyload image_zq"></li>\n'
    '<li><img src="/x.png" class="avatar"></li>\n</ul>\n'
    '<ul class="pagination"><li class="disabled"><span>&laquo;</span></li> '
    '<li class="active"><span>1</span></li><li><a href="/photo/list/?page=2">2</a></li>'
    '<li><a href="/photo/list/?page=624">624</a></li>'
    '<li><a href="/photo/list/?page=2" rel="next">&raquo;</a></li></ul>\n</body></html>\n'
)


def text_seeds():
    write("marker_cutters", {
        "tag": Seed().text('data-original="').text('"').flags(0, 0, 0, 0, 0, 0, 0)
        .build('<img class="lazy" data-original="http://a/b.jpg">'),
        "escape": Seed().text("class=#引号").text("#引号").flags(0, 0, 1, 1, 1, 0, 0)
        .build('<IMG CLASS="Lazy image_zq" >  <img class=" x ">'),
        "same_markers": Seed().text("|").text("|").flags(1, 1, 0, 0, 0, 1, 5)
        .text("<").text(">").build("a| b |　c　|| d |e"),
        "gbk": Seed().text("中").text("文").flags(0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3)
        .build("中文中间文字中 文"),
    })
    write("cookie_texts", {
        "headers": Seed().text("a=1; b=2").text("; ").build(
            "HTTP/1.1 200 OK\r\nSet-Cookie: theme=dark; path=/; HttpOnly\r\n"
            "Set-Cookie: lang=zh\r\nSet-Cookie2: x=1; y\r\nContent-Type: text/html\r\n\r\n"),
        "deleted": Seed().text("a = 1;a=2; c=deleted").text(";").build(
            "Set-Cookie: a=deleted; expires=Thu\r\nSet-Cookie: b=3;\r\n"),
        "gbk": Seed().text("名=值; 名=值").text("；").build("Set-Cookie: 名字=中文; path=/\r\n"),
    })
    write("url_parts", {
        "https": Seed().flags(0, 1, 1, 1, 0).build("https://Img.Example.com:8443/a/b.jpg?x=1#y"),
        "plain": Seed().flags(1, 0, 0, 0, 2).build("img.example.com/photo/中文.gif"),
        "levels": Seed().flags(0, 0, 1, 0, 3).build("http://a.b.c.d.example.org:80"),
        "keyword": Seed().flags(0, 0, 1, 1, 0).build("a-b.c/d_e~f g 表情包 %"),
    })
    write("code_pages", {
        "gbk": Seed().flags(0, 0, 1, 0).text("CP936")
        .build("中文 abc 表情\xa2\xa0 €".encode("gbk", "replace")),
        "utf8": Seed().flags(1, 0, 2, 0).text("UTF-8")
        .build("中文 ✓ 😀".encode("utf-8") + b"\xed\xa0\x80\xc0"),
        "cp1252": Seed().flags(0, 0, 3, 0).text("CP1252").build(bytes(range(0x80, 0x100))),
        "unknown": Seed().flags(0, 1, 0, 0, 0x12, 0x34, 0).text("no-such-charset").build(b"abc"),
        "odd": Seed().flags(1, 0, 2, 0).text("EUC-KR").build(b"\x81\xfe\xfe\xa1\xa1\x80\x00tail"),
        "stateful": Seed().flags(0, 0, 1, 0).text("ISO-2022-JP")
        .build(b"a\x1b$B\x30\x21\x1b(Bb\x1b$B\x30"),
        "combining": Seed().flags(0, 0, 1, 0).text("CP1258").build(b"a\xecb\xcc"),
    })
    write("charset_redecode", {
        "utf8": Seed().flags(0).text("utf-8").build("\ufeff<meta charset=utf-8>中文".encode("utf-8")),
        "gb2312": Seed().flags(0).text("gb2312").build("表情包 \xa2\xa0".encode("gbk", "replace")),
        "big5": Seed().flags(0).text("big5").build("表情".encode("big5")),
        "utf16": Seed().flags(0).text("utf-16").build("\ufeff中文".encode("utf-16-le") + b"\x00"),
        "euc_kr": Seed().flags(0).text("euc-kr").build("표정 사진".encode("euc-kr") + b"\xa2"),
        "shift_jis": Seed().flags(0).text("shift_jis").build("顔文字".encode("shift_jis")),
        "named": Seed().flags(0).text("windows-1252").build(b"caf\xe9"),
        "bad_name": Seed().flags(0).text("utf-8//IGNORE").build(b"abc"),
    })
    charset_pieces_seeds()
    write("list_page_parsing", {
        "latest": LIST_PAGE.encode("gbk"),
        "crlf": LIST_PAGE.replace("\n", "\r\n").encode("gbk"),
        "no_pages": b'<img class="lazy image_zq" data-original="">'
                    b'<ul class="pagination"><a href="?page=1e999">',
    })
    write("ini_file", {
        "favourites": Seed().text("收藏").text("地址").text("/home/用户/我的收藏")
        .text("收藏").text("其他").build("[收藏]\r\n地址=/tmp/x\r\n\r\n[其他]\r\nkey = \" v \"\r\n"),
        "new_section": Seed().text("New").text("Key").text(" padded ")
        .text("other").text("k").build("; comment\n[other]\nk=1\nK=2"),
        "brackets": Seed().text("a]b").text("k=v").text("x").text("Sec").text("k")
        .build("[Sec] trailing\nk='q'\n"),
    })
    write("regex_object", {
        "charset": Seed().flags(0, 1, 1, 0).text(r"<meta.+?charset=[^\w]?([-\w]+)")
        .text("$1").build('<html><META content="text/html; charset=gb2312">'),
        "quote": Seed().flags(1, 0, 1, 1).text("(a#引号)|(b)").text("[$&$`$'$$]")
        .build('xa"b a"'),
        "gbk": Seed().flags(0, 1, 1, 0).text("(.)(表)?").text("$2$1")
        .build("中\xa2\xa0表\xfe\xfe情".encode("gbk", "replace") + b"\xa2\xa0\xfe\xfe"),
        "anchors": Seed().flags(0, 1, 1, 0).text(r"^\s*(\d+)$|\b\w").text("")
        .build("12\r\n 34\nab"),
    })


def cuts(piece_size, step_bytes, write_validly=False):
    """The back of a charset_pieces seed: a piece size (1 to 65536), a step size (1 to 4096)
    and whether the target also writes the body's text validly in the charset."""
    piece, step = piece_size - 1, step_bytes - 1
    return (piece >> 8, piece & 0xFF, step >> 8, step & 0xFF, int(write_validly))


def charset_pieces_seeds():
    page = "<li><a href=\"/p/1\">表情包 顔文字 표정 café</a></li>\r\n"
    write("charset_pieces", {
        "gb18030_broken": Seed().text("gb18030").flags(*cuts(1, 1)).build(
            b"<p>a\x810</p>ab\x810\xc4\xe3cd\xe96\x19\xfa\x810\x81 z\x810\x81"
            + page.encode("gb18030") + b"\x95\x32\x82\x36\x84\x31\xa5\x30\x810"),
        "gbk": Seed().text("gb2312").flags(*cuts(2, 3)).build(
            page.encode("gbk", "replace") + b"\xa2\xa0\xd6\x19\x81"),
        "utf8": Seed().text("utf-8").flags(*cuts(3, 7)).build(
            "\ufeff".encode("utf-8") + page.encode("utf-8")
            + b"\xe4\xb8\x19\xf0\x80 \xed\xa0\x80\xe4"),
        "shift_jis": Seed().text("shift_jis").flags(*cuts(5, 2)).build(
            "顔文字 <b>".encode("shift_jis") + b"\x85\x9f\x88\x19\x82"),
        "euc_kr": Seed().text("euc-kr").flags(*cuts(7, 4)).build(
            "표정 <b>".encode("euc-kr") + b"\xa2\xe8\xc9\xb0\xb0\x19\xb0"),
        "euc_jp": Seed().text("euc-jp").flags(*cuts(1, 9)).build(
            "顔文字 <b>".encode("euc-jp") + b"\x8f\xa1\x19\x8f\x41\xa4"),
        "big5": Seed().text("big5").flags(*cuts(4, 5)).build(
            "表情 <b>".encode("big5") + b"\x88\x62\x88\x64\xa4\x19\xa4"),
        "iso_2022_jp": Seed().text("iso-2022-jp").flags(*cuts(2, 2)).build(
            b"a\x1b$B\x30\x21 \x30\x21\x1b(B b\x1b$B\x30"),
        "utf16": Seed().text("utf-16le").flags(*cuts(3, 3)).build(
            "\ufeff表情 😀".encode("utf-16-le") + b"\x00\xd8z\x00\x00"),
        "utf16be": Seed().text("utf-16be").flags(*cuts(1, 2)).build(
            "表情 😀".encode("utf-16-be") + b"\xd8"),
        "windows_1258": Seed().text("windows-1258").flags(*cuts(1, 1)).build(b"a\xec b\xcc\x19c"),
        "koi8_r": Seed().text("koi8-r").flags(*cuts(65536, 4096)).build(
            "Привет, мир".encode("koi8-r")),
        "user_defined": Seed().text("x-user-defined").flags(*cuts(2, 1)).build(
            bytes(range(1, 256))),
        "replacement": Seed().text("hz-gb-2312").flags(*cuts(1, 1)).build(b"~{<:~}"),
        "written_validly": Seed().text("gb18030").flags(*cuts(1, 3, True)).build(
            page.encode("utf-16-le")),
        # A label the table lacks: the converter is the table's 30th (GB18030 today).
        "by_index": Seed().text("no-such-label").flags(29, *cuts(6, 6)).build(b"\x810\x19\x81"),
    })


def picture(image, kind, **options):
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def gradient(size, mode="RGBA"):
    image = Image.new(mode, size)
    width, height = size
    image.putdata([(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256, 255 - x * 10)[:len(mode)]
                   for y in range(height) for x in range(width)])
    return image


def picture_seeds():
    still = gradient((7, 5))
    write("png_decoding", {
        "rgba.png": picture(still, "PNG"),
        "palette.png": picture(still.convert("P"), "PNG"),
        "grey_alpha.png": picture(still.convert("LA"), "PNG"),
        "interlaced.png": picture(still.convert("RGB"), "PNG", optimize=False, interlace=1),
    })
    write("jpeg_decoding", {
        "baseline.jpg": picture(still.convert("RGB"), "JPEG", quality=60),
        "progressive.jpg": picture(still.convert("RGB"), "JPEG", progressive=True),
        "grey.jpg": picture(still.convert("L"), "JPEG"),
    })
    frames = [gradient((6, 4)).convert("P"), Image.new("P", (3, 2), 1), Image.new("P", (6, 4), 2)]
    write("gif_decoding", {
        "still.gif": picture(still.convert("P"), "GIF"),
        "animated.gif": picture(frames[0], "GIF", save_all=True, append_images=frames[1:],
                                duration=[0, 50, 120], loop=0, disposal=[1, 2, 3],
                                transparency=0),
    })
    write("bmp_decoding", {
        "rgb24.bmp": picture(still.convert("RGB"), "BMP"),
        "palette8.bmp": picture(still.convert("P"), "BMP"),
        "mono.bmp": picture(still.convert("1"), "BMP"),
        "rgba32.bmp": picture(still, "BMP"),
    })
    write("ico_decoding", {
        "bitmap.ico": picture(still, "ICO", sizes=[still.size], bitmap_format="bmp"),
        "png.ico": picture(still, "ICO", sizes=[still.size]),
    })
    write("tiff_decoding", {
        "rgba.tif": picture(still, "TIFF"),
        "packbits.tif": picture(still.convert("RGB"), "TIFF", compression="packbits"),
    })


if __name__ == "__main__":
    text_seeds()
    picture_seeds()
