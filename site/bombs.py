"""Picture bombs, for the program's memory and freeze tests: with --bombs (or
MEME_SITE_BOMBS=1) every uploaded picture of the site is a small file whose header declares
a huge picture. The pages stay as they are; each picture address answers a bomb of its own
kind (by extension), the variant chosen by its number.

    python3 site/bombs.py DIR    writes every bomb into DIR (for the decoding benchmark)
"""

import functools
import pathlib
import struct
import sys
import zlib

from routes import UPLOAD, Response

CONTENT_TYPES = {"gif": "image/gif", "png": "image/png", "jpg": "image/jpeg", "bmp": "image/bmp"}


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _png(width, height, colour_type, idat):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) + _png_chunk(b"IDAT", idat)
            + _png_chunk(b"IEND", b""))


def png_huge_header():
    """65535 x 65535 RGB declared, a few bytes of data."""
    return _png(65535, 65535, 2, zlib.compress(b"\x00" * 64))


def png_deflate_bomb():
    """8192 x 8192 RGBA of zeros, really there: 256 MiB of pixels in about 260 kB."""
    side = 8192
    row = b"\x00" * (1 + 4 * side)
    packer = zlib.compressobj(9)
    idat = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    return _png(side, side, 6, idat)


def _gif(screen, frames, trailer=True):
    """A GIF with a two-colour global palette; frames are (left, top, width, height)."""
    data = b"GIF89a" + struct.pack("<HHBBB", screen[0], screen[1], 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff"
    for left, top, width, height in frames:
        # One pixel of colour 1: clear code, 1, end code, in 3-bit codes.
        data += b"\x2c" + struct.pack("<HHHHB", left, top, width, height, 0) + b"\x02\x02\x4c\x01\x00"
    return data + (b"\x3b" if trailer else b"")


def gif_huge_screen():
    """A 65535 x 65535 screen around a one-pixel frame."""
    return _gif((65535, 65535), [(0, 0, 1, 1)])


def gif_huge_frame():
    """A one-pixel screen and a 16384 x 16384 frame with a few bytes of data."""
    return _gif((1, 1), [(0, 0, 16384, 16384)])


def gif_many_frames():
    """An 8000 x 8000 screen and 3000 one-pixel frames: every composited frame is a canvas."""
    return _gif((8000, 8000), [(i % 100, i // 100, 1, 1) for i in range(3000)])


def _patched_jpeg(pool_bytes, width, height):
    """A real JPEG whose frame header is changed to claim another size."""
    data = bytearray(pool_bytes)
    at = 2
    while at + 9 < len(data):
        marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            data[at + 5:at + 9] = struct.pack(">HH", height, width)
            break
        at += 2 + length
    return bytes(data)


def _bmp(width, height, bits, compression, pixels):
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00" if bits == 8 else b""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       2 if palette else 0, 0)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def bmp_run_length_bomb():
    """7000 x 7000 run-length coded: one run and the end-of-picture mark."""
    return _bmp(7000, 7000, 8, 1, b"\xff\x01\x00\x01")


def bmp_huge_header():
    """30000 x 30000 of 24 bits declared, 16 bytes of pixels."""
    return _bmp(30000, 30000, 24, 0, b"\x80" * 16)


@functools.lru_cache(maxsize=None)
def bombs(jpeg_bytes):
    """Every bomb by kind: {extension: [(name, bytes), ...]}."""
    return {
        "png": [("png-huge-header", png_huge_header()), ("png-deflate", png_deflate_bomb())],
        "gif": [("gif-huge-screen", gif_huge_screen()), ("gif-huge-frame", gif_huge_frame()),
                ("gif-many-frames", gif_many_frames())],
        "jpg": [("jpeg-16000", _patched_jpeg(jpeg_bytes, 16000, 16000)),
                ("jpeg-65500", _patched_jpeg(jpeg_bytes, 65500, 65500))],
        "bmp": [("bmp-run-length", bmp_run_length_bomb()), ("bmp-huge-header", bmp_huge_header())],
    }


def wrap(responder, pictures):
    """A responder that answers every uploaded picture with a bomb of its kind."""
    table = bombs(pictures["04-fish.jpg"])

    def respond(origin, target):
        match = UPLOAD.fullmatch(target.split("?", 1)[0])
        if not match:
            return responder(origin, target)
        variants = table[match[3]]
        _, data = variants[int(match[2]) % len(variants)]
        return Response(200, CONTENT_TYPES[match[3]], data)

    return respond


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = pathlib.Path(argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    jpeg = (pathlib.Path(__file__).resolve().parent / "pictures" / "04-fish.jpg").read_bytes()
    for kind, variants in bombs(jpeg).items():
        for name, data in variants:
            (folder / f"{name}.{kind}").write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
