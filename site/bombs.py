"""Picture bombs, for the program's memory and freeze tests. The pages stay as they are;
every uploaded picture of the site answers a hostile file instead, by the kind of bombs:

    size   (--bombs alone, or MEME_SITE_BOMBS=1) a small file whose header declares a huge
           picture, of the address's own kind (by extension), the variant chosen by its number
    cost   every PNG and JPEG a picture of an ordinary size that lies about what decoding it
           costs: a PNG of 100 zTXt chunks (790 MB of text), a progressive JPEG of 20,000
           scans; GIF and BMP pictures stay as they are
    junk   64 MiB of bytes that are no picture, some behind a picture kind's signature

    python3 site/bombs.py DIR    writes every size and cost bomb into DIR (for the decoding
                                 benchmark), and the PNG of text chunks also with 1000 (7.7 MB)
"""

import functools
import pathlib
import random
import struct
import sys
import zlib

from routes import UPLOAD, Response

KINDS = ("size", "cost", "junk")
CONTENT_TYPES = {"gif": "image/gif", "png": "image/png", "jpg": "image/jpeg", "bmp": "image/bmp"}


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _png(width, height, colour_type, idat, before_data=b""):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) + before_data
            + _png_chunk(b"IDAT", idat) + _png_chunk(b"IEND", b""))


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


def png_text_chunks(chunks):
    """A real 64 x 64 grey picture behind `chunks` zTXt chunks of 7.9 MB of text each, 7.7 kB
    each compressed: 100 make a 771 kB file of 790 MB of text, 1000 one of 7.7 MB."""
    text = _png_chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"A" * 7_900_000, 9))
    rows = b"".join(b"\x00" + bytes(range(64)) for _ in range(64))
    return _png(64, 64, 0, zlib.compress(rows), text * chunks)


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


def _jpeg_segment(marker, body):
    return bytes((0xFF, marker)) + struct.pack(">H", len(body) + 2) + body


def _entropy_bits(bits):
    """Entropy-coded bytes of a bit string: padded with ones, every 0xFF byte stuffed."""
    bits += "1" * (-len(bits) % 8)
    data = bytearray()
    for at in range(0, len(bits), 8):
        data.append(int(bits[at:at + 8], 2))
        if data[-1] == 0xFF:
            data.append(0)
    return bytes(data)


def jpeg_many_scans(scans, side=1440):
    """A grey progressive JPEG, flat: a DC scan, a scan of the AC band's high bits, then
    refinement scans of the band's low bit, `scans` in all. Each AC scan is a table and one
    end-of-band run over every block, 2 bytes of data, yet a decoder looks at all 63 AC
    coefficients of every block for each refinement."""
    blocks = (-(-side // 8)) ** 2
    assert blocks < 1 << 15
    run_bits = blocks.bit_length() - 1
    one_code = bytes([1] + [0] * 15)  # one Huffman code, of one bit: "0"
    data = bytearray(b"\xff\xd8")
    data += _jpeg_segment(0xDB, b"\x00" + b"\x01" * 64)
    data += _jpeg_segment(0xC2, struct.pack(">BHHB", 8, side, side, 1) + b"\x01\x11\x00")
    data += _jpeg_segment(0xC4, b"\x00" + one_code + b"\x00")  # DC: difference 0
    data += _jpeg_segment(0xDA, b"\x01\x01\x00\x00\x00\x00") + _entropy_bits("0" * blocks)
    ac_table = _jpeg_segment(0xC4, b"\x10" + one_code + bytes([run_bits << 4]))
    run = _entropy_bits("0" + format(blocks - (1 << run_bits), f"0{run_bits}b"))
    for scan in range(1, scans):
        approximation = b"\x01" if scan == 1 else b"\x10"  # high bits first, then refinements
        data += ac_table + _jpeg_segment(0xDA, b"\x01\x01\x00\x01\x3f" + approximation) + run
    return bytes(data + b"\xff\xd9")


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


@functools.lru_cache(maxsize=None)
def cost_bombs():
    """The pictures that lie about their cost, by kind: {extension: (name, bytes)}."""
    return {"png": ("png-100-text-chunks", png_text_chunks(100)),
            "jpg": ("jpeg-20000-scans", jpeg_many_scans(20000))}


JUNK_BYTES = 64 << 20
# Junk as it is, and behind the first bytes of a GIF, a PNG and a JPEG, so that it is taken
# for a picture of that kind until its data is read.
JUNK_STARTS = [b"", b"GIF89a", b"\x89PNG\r\n\x1a\n", b"\xff\xd8\xff\xe0"]


@functools.lru_cache(maxsize=1)
def _junk_block():
    return random.Random(64).randbytes(JUNK_BYTES)


def junk(number):
    start = JUNK_STARTS[number % len(JUNK_STARTS)]
    return start + _junk_block()[len(start):]


def wrap(responder, pictures, kind="size"):
    """A responder that answers every uploaded picture with a bomb of the kind asked for."""
    table = bombs(pictures["04-fish.jpg"])

    def respond(origin, target):
        match = UPLOAD.fullmatch(target.split("?", 1)[0])
        if not match:
            return responder(origin, target)
        number = int(match[2])
        if kind == "junk":
            return Response(200, CONTENT_TYPES[match[3]], junk(number))
        if kind == "cost":
            if match[3] not in cost_bombs():
                return responder(origin, target)
            return Response(200, CONTENT_TYPES[match[3]], cost_bombs()[match[3]][1])
        variants = table[match[3]]
        _, data = variants[number % len(variants)]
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
    for extension, (name, data) in cost_bombs().items():
        (folder / f"{name}.{extension}").write_bytes(data)
    (folder / "png-1000-text-chunks.png").write_bytes(png_text_chunks(1000))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
