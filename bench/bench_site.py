#!/usr/bin/env python3
"""The local meme site with every uploaded picture replaced by one workload of the picture
benchmark, so that a page of the program shows eight pictures of one kind:

    ordinary   the site as it is
    gif50      the site's animated GIFs, each frame shown for 50 ms
    long-gif   500 x 500 GIFs of 150 frames
    grid-gif   150 x 150 GIFs of 300 frames, a grid box's size
    large-gif  400 x 400 GIFs of 300 frames, larger than a grid box
    big-png    4000 x 4000 PNGs
    big-jpeg   2400 x 2400 photo-like JPEGs of about 3 MB, eight different ones (needs Pillow)
    colour-gif GIFs of 300 frames, each frame one colour, 1000 x 1000, 600 x 600 and 400 x 400
               in turn (needs Pillow)
    video-gif  GIFs of 150 frames like a clip cut from a video: soft moving colour with grain,
               128 colours a frame, 480 x 480, 600 x 600 and 400 x 400 in turn, 10 to 22 MB
               each (needs Pillow; made once, about a minute, and kept in .cache/bench-site/)
    bombs      the site's own picture bombs (site/bombs.py): pictures that lie about their size
    cost       pictures that lie about what decoding them costs (site/bombs.py)
    junk       64 MiB of bytes that are no picture (site/bombs.py)
    hundred-mb the site's list pages followed by filler to 100 MB, each PNG followed by zeros
               to 100 MB and each JPEG without end (the picture, then filler): a page of
               eight holds two of each
    hundred-mb-page
               the list pages of hundred-mb, with the site's own pictures

    python3 bench/bench_site.py WORKLOAD [meme_site.py options...]
"""

import functools
import pathlib
import struct
import sys
import zlib

SITE = pathlib.Path(__file__).resolve().parent.parent / "site"
sys.path.insert(0, str(SITE))

import hostile  # noqa: E402
import meme_site  # noqa: E402
import routes  # noqa: E402
from pool import POOL  # noqa: E402


def fifty_ms_gifs():
    """The animated pool GIFs with every frame delay set to 5 hundredths of a second."""
    gifs = []
    for picture in POOL:
        if not picture.is_animated:
            continue
        data = bytearray((SITE / "pictures" / picture.file_name).read_bytes())
        at = data.find(b"\x21\xf9\x04")
        while at >= 0:
            data[at + 4:at + 6] = struct.pack("<H", 5)
            at = data.find(b"\x21\xf9\x04", at + 8)
        gifs.append(bytes(data))
    return gifs


@functools.lru_cache(maxsize=None)
def lzw(indexes, min_code_size=8):
    """GIF LZW data blocks of the colour indexes."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    bits, value, out = 0, 0, bytearray()
    width = min_code_size + 1

    def emit(code):
        nonlocal bits, value
        value |= code << bits
        bits += width
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8

    table = {bytes([i]): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    run = b""
    for index in indexes:
        grown = run + bytes([index])
        if grown in table:
            run = grown
            continue
        emit(table[run])
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code, width = end + 1, min_code_size + 1
        run = bytes([index])
    emit(table[run])
    emit(end)
    if bits:
        out.append(value & 0xFF)
    blocks = bytearray([min_code_size])
    for at in range(0, len(out), 255):
        chunk = out[at:at + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def long_gif(seed, side=500, frames=150, square=100):
    """A side x side GIF whose frames move a square across a striped first frame."""
    palette = b"".join(bytes(((i * 37 + seed * 50) % 256, (i * 91) % 256, (i * 53 + seed) % 256))
                       for i in range(256))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", side, side, 0xF7, 0, 0) + palette)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    first = bytes(y // 10 % 256 for y in range(side) for _ in range(side))
    for number in range(frames):
        data += b"\x21\xf9\x04\x04" + struct.pack("<H", 5) + b"\x00\x00"
        if number == 0:
            left, top, width, height, pixels = 0, 0, side, side, first
        else:
            left = (number * 7) % (side - square)
            top = (number * 13) % (side - square)
            width = height = square
            pixels = bytes((number + x // 10 + y // 10) % 256 for y in range(square) for x in range(square))
        data += b"\x2c" + struct.pack("<HHHHB", left, top, width, height, 0) + lzw(pixels)
    return bytes(data + b"\x3b")


def big_png(seed, side=4000):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    packer = zlib.compressobj(6)
    parts = []
    for y in range(side):
        shade = (y // 50 * 17 + seed * 40) % 256
        row = b"".join(bytes((shade, block * 3 % 256, 128)) * 50 for block in range(side // 50))
        parts.append(packer.compress(b"\x00" + row))
    idat = b"".join(parts) + packer.flush()
    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def big_jpeg(seed, side=2400):
    """A side x side JPEG of fine grain over a gradient: an honest photo's size and cost."""
    import io
    import random

    from PIL import Image

    grain = Image.frombytes("RGB", (side // 2, side // 2),
                            random.Random(seed).randbytes(side * side * 3 // 4)).resize((side, side))
    gradient = Image.linear_gradient("L").rotate(seed * 45).resize((side, side)).convert("RGB")
    out = io.BytesIO()
    Image.blend(grain, gradient, 0.5).save(out, "JPEG", quality=90)
    return out.getvalue()


CACHE = SITE.parent / ".cache" / "bench-site"


def cached(name, make):
    """The bytes make() gives, kept on disk under name: the larger GIFs take a minute to make."""
    path = CACHE / name
    if not path.exists():
        CACHE.mkdir(parents=True, exist_ok=True)
        path.with_suffix(".part").write_bytes(make())
        path.with_suffix(".part").rename(path)
    return path.read_bytes()


def one_colour_gif(seed, side, frames=300):
    """A side x side GIF whose every frame is one colour, another each frame, at 50 ms."""
    import io

    from PIL import Image

    images = [Image.new("RGB", (side, side), ((number * 37 + seed * 80) % 256, (number * 91) % 256,
                                               (number * 53 + seed * 20) % 256)).quantize(2)
              for number in range(frames)]
    out = io.BytesIO()
    images[0].save(out, "GIF", save_all=True, append_images=images[1:], duration=50, loop=0,
                   optimize=False, disposal=1)
    return out.getvalue()


def video_gif(seed, side, frames=150, colours=128):
    """A side x side GIF like a clip cut from a video: three soft gradients moving at their
    own pace with fresh grain each frame, 128 colours a frame, at 40 ms."""
    import io

    from PIL import Image, ImageChops

    gradient = Image.linear_gradient("L").resize((side * 2, side * 2))
    hues = [gradient.rotate(angle) for angle in (seed * 30, seed * 30 + 120, seed * 30 + 240)]
    images = []
    for number in range(frames):
        shift = number * side // frames
        channels = [ImageChops.offset(hue, shift * (i + 1), shift * (2 - i)).crop((0, 0, side, side))
                    for i, hue in enumerate(hues)]
        grain = Image.effect_noise((side, side), 12).convert("RGB")
        frame = ImageChops.add(Image.merge("RGB", channels), grain, scale=1.0, offset=-128)
        images.append(frame.quantize(colours, method=Image.Quantize.FASTOCTREE))
    out = io.BytesIO()
    images[0].save(out, "GIF", save_all=True, append_images=images[1:], duration=40, loop=0,
                   optimize=False, disposal=1)
    return out.getvalue()


def workload_pictures(name):
    if name == "gif50":
        return [("image/gif", gif) for gif in fifty_ms_gifs()]
    if name == "long-gif":
        return [("image/gif", long_gif(seed)) for seed in range(4)]
    if name == "grid-gif":
        return [("image/gif", long_gif(seed, side=150, frames=300, square=40)) for seed in range(4)]
    if name == "large-gif":
        return [("image/gif", long_gif(seed, side=400, frames=300, square=100)) for seed in range(4)]
    if name == "colour-gif":
        return [("image/gif", cached(f"colour-{side}-{seed}.gif", functools.partial(one_colour_gif, seed, side)))
                for seed, side in enumerate((1000, 600, 400))]
    if name == "video-gif":
        return [("image/gif", cached(f"video-{side}-{seed}.gif", functools.partial(video_gif, seed, side)))
                for seed, side in enumerate((480, 600, 400))]
    if name == "big-jpeg":
        return [("image/jpeg", big_jpeg(seed)) for seed in range(8)]
    if name == "big-png":
        return [("image/png", big_png(seed)) for seed in range(4)]
    raise SystemExit(f"bench_site: unknown workload {name}")


HUNDRED_MB = 100_000_000
LIST_PATHS = ("/photo/list/", "/article/list/", "/zz/list", "/search")


def hundred_mb_site(options, large_pictures=True):
    """List pages (and pictures) of 100 MB and more, far past what the program keeps of a body."""
    site_respond = routes.Site.respond

    def respond(site, origin, target):
        response = site_respond(site, origin, target)
        path = target.split("?", 1)[0]
        if path in LIST_PATHS:
            filler = hostile.FILLER * (HUNDRED_MB // len(hostile.FILLER) + 1)
            response.body = (response.body + filler)[:HUNDRED_MB]
        elif large_pictures and routes.UPLOAD.fullmatch(path) and response.content_type == "image/png":
            response.body += bytes(HUNDRED_MB - len(response.body))
        return response

    def endless(_, target):
        return routes.UPLOAD.fullmatch(target.split("?", 1)[0]) is not None and target.endswith(".jpg")

    routes.Site.respond = respond
    if not large_pictures:
        return meme_site.main(options)
    hostile.Hostile.applies = endless
    return meme_site.main(options + ["--hostile", "endless"])


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    workload, options = argv[0], argv[1:]
    if workload == "ordinary":
        return meme_site.main(options)
    if workload in ("hundred-mb", "hundred-mb-page"):
        return hundred_mb_site(options, large_pictures=workload == "hundred-mb")
    if workload in ("bombs", "cost", "junk"):
        return meme_site.main(options + ["--bombs", {"bombs": "size"}.get(workload, workload)])
    pictures = workload_pictures(workload)
    site_respond = routes.Site.respond

    def respond(site, origin, target):
        match = routes.UPLOAD.fullmatch(target.split("?", 1)[0])
        if not match:
            return site_respond(site, origin, target)
        content_type, data = pictures[int(match[2]) % len(pictures)]
        return routes.Response(200, content_type, data)

    routes.Site.respond = respond
    return meme_site.main(options)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
