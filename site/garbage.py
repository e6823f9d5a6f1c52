"""Garbage answers, for the program's fault tests. Three kinds:

raw   no HTTP at all: whatever a connection sends, it gets random bytes back and is closed
      (a TLS client gets them in place of the server's handshake);
http  well-formed HTTP responses (200) whose bodies are random bytes, some behind a meta tag
      that declares an unknown charset;
html  pages in the site's shapes with broken contents: a version and a read count that are
      no numbers, unbalanced announcement fields, pagination bars with a single link, a
      search count with too few pictures behind it, and list pictures that are empty,
      truncated, corrupt, of absurd dimensions or no picture at all.
"""

import random
import struct
import zlib

import catalogue
import pages
from routes import HTML, Response, html_response

MODES = ("raw", "http", "html")


def noise(seed, length):
    return random.Random(seed).randbytes(length)


def raw_reply(connection_number):
    """Bytes sent in place of any response: never a status line."""
    return b"\x00\x7fGARBAGE " + noise(connection_number, 700)


NOISE_PREFIXES = (b"", b'<meta charset="x-no-such-charset">', b'<html><meta charset="utf-8"><img class="lazy')


def noise_response(target):
    """A 200 response with a body of random bytes, the same for the same address."""
    seed = zlib.crc32(target.encode("utf-8", "replace"))
    prefix = NOISE_PREFIXES[seed % len(NOISE_PREFIXES)]
    return Response(200, HTML, prefix + noise(seed, seed % 6000))


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def huge_png():
    """A PNG whose header claims 50000 x 50000 pixels, followed by a few bytes of data."""
    header = struct.pack(">IIBBBBB", 50000, 50000, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + _png_chunk(b"IEND", b""))


def huge_gif():
    """A GIF whose screen and single frame claim 65535 x 65535 pixels."""
    screen = b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0, 0, 0)
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, 65535, 65535, 0) + b"\x02\x02\x4c\x01\x00"
    return screen + frame + b"\x3b"


def huge_bmp():
    """A BMP whose header claims 60000 x 60000 pixels of 24 bits, with 16 bytes of them."""
    info = struct.pack("<IiiHHIIiiII", 40, 60000, 60000, 1, 24, 0, 0, 2835, 2835, 0, 0)
    pixels = b"\x80" * 16
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 54) + info + pixels


def broken_pictures(pool_bytes):
    """Picture addresses of the html mode and what they answer: (name, content type, bytes)."""
    gif = pool_bytes["01-panda.gif"]
    jpeg = pool_bytes["04-fish.jpg"]
    return (
        ("empty.gif", "image/gif", b""),
        ("truncated.gif", "image/gif", gif[: len(gif) * 3 // 5]),
        ("junk.gif", "image/gif", b"GIF89a" + noise(2, 900)),
        ("junk.png", "image/png", b"\x89PNG\r\n\x1a\n" + noise(3, 900)),
        ("huge.png", "image/png", huge_png()),
        ("truncated.jpg", "image/jpeg", jpeg[: len(jpeg) // 2]),
        ("junk.jpg", "image/jpeg", b"\xff\xd8\xff\xe0" + noise(6, 900)),
        ("huge.bmp", "image/bmp", huge_bmp()),
        ("page.png", "image/png", b"<!DOCTYPE html><html><body>502 Bad Gateway</body></html>"),
        ("huge.gif", "image/gif", huge_gif()),
    )


class BrokenSite:
    """The html mode: the site's pages in their shapes, with broken contents."""

    def __init__(self, site):
        self.site = site
        pictures = broken_pictures(site.pictures)
        self.broken = {f"/broken/{name}": (kind, data) for name, kind, data in pictures}
        self.broken_names = [name for name, _, _ in pictures]

    def respond(self, origin, target):
        path = target.split("?", 1)[0]
        if path in self.broken:
            kind, data = self.broken[path]
            return Response(200, kind, data)
        if path in ("/", "/index.html"):
            return html_response(self.home(origin))
        if path == pages.FORUM_THREAD_PATH:
            return html_response(pages.document(
                origin, "使用反馈", '<ul class="thread-stats"><li>阅读：很多</li></ul>'))
        if path in ("/photo/list/", "/article/list/", "/zz/list"):
            return html_response(self.list_page(origin, 64))
        if path == "/search":
            count = '查看更多 <span>（99条）</span>'
            return html_response(self.list_page(origin, 3, count))
        return self.site.respond(origin, target)

    @staticmethod
    def home(origin):
        """An announcement whose version is no number and whose fields 文本3 and 文本9 are
        written once only."""
        block = ('<div class="nav nav2 fixedNavPos "><span hidden>文本1版本一点八文本1文本3公告只写了一半'
                 '文本4，后半句。文本4文本9abc</span></div><div class="headerCusRight"></div>')
        return pages.gbk_safe(f'<!DOCTYPE html>\n<html><head><meta charset="utf-8"></head><body>{block}</body></html>\n')

    def list_page(self, origin, count, heading=""):
        """Mostly broken pictures, every fourth a real one, and a pagination bar whose only
        link is the next-page arrow."""
        tags = []
        for position in range(count):
            if position % 4 == 3:
                address = pages.picture_address(origin, catalogue.PHOTO, catalogue.LATEST_TOTAL - position)
            else:
                address = origin.absolute("/broken/" + self.broken_names[position % len(self.broken_names)])
            tags.append(pages.picture_tag(address, "坏图", position))
        bar = f'<ul class="pagination"><li><a href="{origin.absolute("/photo/list/?page=2")}" rel="next">&raquo;</a></li></ul>\n'
        body = f'<div class="main">{heading}<div class="grid">{"".join(tags)}</div>\n{bar}</div>'
        return pages.document(origin, "列表", body)
