#!/usr/bin/env python3
"""Self-test of the local meme site: starts real servers on free ports and reads their pages
the way memegrid reads them (markers, image tags, pagination, result counts).

    python3 site/selftest.py        (exit status 0 when every test passes)
"""

import http.client
import os
import pathlib
import re
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import catalogue  # noqa: E402
from pool import POOL  # noqa: E402

SIGNATURES = {"gif": b"GIF8", "png": b"\x89PNG\r\n\x1a\n", "jpg": b"\xff\xd8\xff", "bmp": b"BM"}
LATEST_LEFT = '<ul class="pagination">'
LATEST_RIGHT = "</a></li></ul>\n"
ARTICLE_LEFT = ('<ul class="pagination"><li class="disabled"><span>&laquo;</span></li> '
                '<li class="active"><span>1</span></li><li><a href=')
ARTICLE_RIGHT = 'rel="next">&raquo;</a></li></ul>'
COUNT_LEFT, COUNT_RIGHT = "查看更多 <span>（", "条）</span>"
CHARSET_PATTERN = re.compile(r"<meta.+?charset=[^\w]?([-\w]+)", re.IGNORECASE)


# --- The program's readings of a page, on the page as text ----------------------------------

def text_between(text, left, right):
    start = text.find(left)
    if start < 0:
        return ""
    end = text.find(right, start + len(left))
    return "" if end < 0 else text[start + len(left):end]


def ascii_lower(text):
    return text.translate({c: c + 32 for c in range(ord("A"), ord("Z") + 1)})


def collect_all_between(text, left, right):
    """Every trimmed, non-empty text between left and the next right, in any letter case."""
    lowered, left, right = ascii_lower(text), ascii_lower(left), ascii_lower(right)
    items, position = [], 0
    while True:
        start = lowered.find(left, position)
        end = lowered.find(right, start + len(left)) if start >= 0 else -1
        if end < 0:
            return items
        item = text[start + len(left):end].strip()
        if item:
            items.append(item)
        position = end


def extract_image_urls(page):
    urls = []
    for tag in collect_all_between(page, "<img", ">"):
        address = text_between(tag, 'data-original="', '"')
        classes = text_between(tag, 'class="', '"')
        if address and "lazy" in classes and "image_zq" in classes:
            urls.append(address)
    return urls


def read_last_site_page(page, left, right):
    numbers = collect_all_between(text_between(page, left, right), "page=", '"')
    return float(numbers[-2]) if len(numbers) >= 2 else None


def announcement_field(block, number):
    return text_between(block, f"文本{number}", f"文本{number}")


def download_address(address):
    """The address as the program downloads it: "http:" in front when it holds no "http"."""
    return address if "http" in address.lower() else "http:" + address


# --- Servers ----------------------------------------------------------------------------------

def declared_pixels(picture):
    """The width times the height a picture's header declares (its largest GIF frame)."""
    if picture.startswith(b"\x89PNG"):
        return int.from_bytes(picture[16:20], "big") * int.from_bytes(picture[20:24], "big")
    if picture.startswith(b"BM"):
        return int.from_bytes(picture[18:22], "little") * abs(int.from_bytes(picture[22:26], "little", signed=True))
    if picture.startswith(b"GIF"):
        sizes = [int.from_bytes(picture[6:8], "little") * int.from_bytes(picture[8:10], "little")]
        at = picture.find(b"\x2c", 13)
        if at > 0:
            sizes.append(int.from_bytes(picture[at + 5:at + 7], "little") * int.from_bytes(picture[at + 7:at + 9], "little"))
        return max(sizes)
    at = 2  # JPEG: the frame header among the markers
    while at + 9 < len(picture):
        marker, length = picture[at + 1], int.from_bytes(picture[at + 2:at + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return int.from_bytes(picture[at + 5:at + 7], "big") * int.from_bytes(picture[at + 7:at + 9], "big")
        at += 2 + length
    return 0


class SiteProcess:
    """One server of the site on a free port, stopped at close (and by itself when idle)."""

    def __init__(self, state_dir, *options, idle_exit=60):
        command = [sys.executable, str(HERE / "meme_site.py"), "--port", "0", "--state-dir", str(state_dir),
                   "--idle-exit", str(idle_exit), *options]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port_line = self.process.stdout.readline().split()
        ca_line = self.process.stdout.readline().split(maxsplit=1)
        if len(port_line) != 2 or port_line[0] != "port" or len(ca_line) != 2 or ca_line[0] != "ca":
            self.close()
            raise RuntimeError(f"the site did not start: {port_line} {ca_line}")
        self.port = int(port_line[1])
        self.ca = pathlib.Path(ca_line[1].strip())
        self.tls = ssl.create_default_context(cafile=str(self.ca))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()

    def get(self, url):
        """(status, headers, body bytes) of a GET of an http or https address."""
        parts = urllib.parse.urlsplit(url)
        if parts.scheme == "https":
            connection = http.client.HTTPSConnection(parts.hostname, parts.port, context=self.tls, timeout=10)
        else:
            connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=10)
        try:
            connection.request("GET", parts.path + ("?" + parts.query if parts.query else ""))
            response = connection.getresponse()
            return response.status, response.headers, response.read()
        finally:
            connection.close()

    def url(self, path, scheme="http", host="127.0.0.1"):
        return f"{scheme}://{host}:{self.port}{path}"

    def page(self, path, scheme="http"):
        status, headers, body = self.get(self.url(path, scheme))
        if status != 200:
            raise AssertionError(f"{path}: status {status}")
        return body.decode("utf-8")


def keyword_path(keyword, more_page=None):
    encoded = urllib.parse.quote(keyword, safe="-.")
    if more_page is None:
        return f"/search?keyword={encoded}"
    return f"/search?type=photo&more=1&keyword={encoded}&page={more_page}"


STATE = None  # one state folder, so that the certificates are made once for all servers


def setUpModule():
    global STATE
    STATE = tempfile.TemporaryDirectory()


def tearDownModule():
    STATE.cleanup()


class SiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = SiteProcess(STATE.name)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def search_count(self, keyword):
        count = text_between(self.site.page(keyword_path(keyword), "https"), COUNT_LEFT, COUNT_RIGHT)
        return int(count) if count else 0

    def test_start_lines_name_the_port_and_a_ca_without_its_key(self):
        self.assertTrue(self.site.ca.is_file())
        self.assertEqual(self.site.ca.parent, pathlib.Path(STATE.name).resolve())
        self.assertFalse((self.site.ca.parent / "ca.key").exists())

    def test_http_and_https_share_the_port_and_https_needs_the_ca(self):
        for url in (self.site.url("/"), self.site.url("/", "https"), self.site.url("/", "https", "localhost")):
            status, _, body = self.site.get(url)
            self.assertEqual(status, 200, url)
            self.assertIn("nav nav2 fixedNavPos ", body.decode("utf-8"))
        untrusting = http.client.HTTPSConnection("127.0.0.1", self.site.port, timeout=10,
                                                 context=ssl.create_default_context())
        with self.assertRaises(ssl.SSLCertVerificationError):
            untrusting.request("GET", "/")
        untrusting.close()

    def test_picture_addresses_name_the_host_the_request_was_sent_to(self):
        port = self.site.port
        for host, expected in ((f"localhost:{port}", f"localhost:{port}"), ('evil"><x', f"127.0.0.1:{port}")):
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
            connection.putrequest("GET", "/photo/list/?page=1", skip_host=True)
            connection.putheader("Host", host)
            connection.endheaders()
            urls = extract_image_urls(connection.getresponse().read().decode("utf-8"))
            connection.close()
            self.assertEqual(len(urls), 64)
            self.assertTrue(all(f"//{expected}/uploads/photo/" in url for url in urls), host)

    def test_listens_on_127_0_0_1_only(self):
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.2", self.site.port), timeout=2).close()

    def test_pages_are_utf8_declared_in_a_meta_tag_and_hold_only_gbk_characters(self):
        paths = ["/", "/photo/list/?page=1", "/article/list/?page=1", "/zz/list?page=1", "/zz/list?page=5",
                 "/forum/thread-1024-1-1.html",
                 keyword_path("熊猫头"), keyword_path("熊猫头", 1), "/search?keyword=%E7%86", "/article/detail/7.html",
                 "/wpa/qunwpa?idkey=x", "/s/1mGrId-DeMo-sHaRe", "/no/such/page"]
        for path in paths:
            status, headers, body = self.site.get(self.site.url(path))
            self.assertIn(status, (200, 404), path)
            self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8", path)
            match = CHARSET_PATTERN.search(body[:1024].decode("utf-8", "ignore"))
            self.assertIsNotNone(match, path)
            self.assertEqual(match.group(1), "utf-8", path)
            body.decode("utf-8").encode("gbk")  # strict: every character has a GBK form

    def test_announcement_fields_and_cloud_drive_share(self):
        block = text_between(self.site.page("/"), "nav nav2 fixedNavPos ", "headerCusRigh")
        fields = [announcement_field(block, n) for n in range(1, 11)]
        self.assertEqual(fields[0], "1.7")
        self.assertTrue(all(fields), fields)
        group_key = fields[8] + fields[9]
        code = text_between(block, "百度密", "百度码")
        share = text_between(block, "百度网", "百度址")
        self.assertRegex(code, r"^\w{4}$")
        self.assertRegex(share, r"^[\w-]+$")
        self.assertIn("表情交流群", self.site.page(f"/wpa/qunwpa?idkey={group_key}"))
        self.assertIn("已失效", self.site.page("/wpa/qunwpa?idkey="))
        self.assertIn("请输入提取码", self.site.page(f"/s/{share}"))
        unlocked = self.site.page(f"/s/{share}?pwd={code}")
        download = re.search(r'href="([^"]+download[^"]+)"', unlocked).group(1).replace("&amp;", "&")
        status, headers, notes = self.site.get(self.site.url(download))
        self.assertEqual(status, 200)
        self.assertIn("attachment", headers["Content-Disposition"])
        self.assertIn(fields[4], notes.decode("utf-8"))
        self.assertEqual(self.site.get(self.site.url("/s/other"))[0], 404)

    def test_forum_read_count_grows_with_every_view(self):
        counts = [text_between(self.site.page("/forum/thread-1024-1-1.html"), "阅读：", "</li>") for _ in range(2)]
        self.assertEqual(int(counts[1]), int(counts[0]) + 1)

    def test_latest_list_pages_and_their_pagination(self):
        page = self.site.page("/photo/list/?page=1")
        urls = extract_image_urls(page)
        self.assertEqual(len(urls), 64)
        self.assertEqual(len(set(urls)), 64)
        self.assertGreater(len(collect_all_between(page, "<img", ">")), 64 + 4)  # furniture is skipped
        self.assertIn("<IMG ", page)
        self.assertTrue(any(u.startswith("//") for u in urls) and any(u.startswith("http://") for u in urls))
        self.assertEqual(read_last_site_page(page, LATEST_LEFT, LATEST_RIGHT), 624)
        second = extract_image_urls(self.site.page("/photo/list/?page=2"))
        self.assertEqual(len(second), 64)
        self.assertFalse(set(urls) & set(second))
        self.assertEqual(len(extract_image_urls(self.site.page("/photo/list/?page=624"))), 64)
        self.assertEqual(extract_image_urls(self.site.page("/photo/list/?page=625")), [])
        self.assertEqual(extract_image_urls(self.site.page("/photo/list/?page=x")), urls)
        # The first page of eight mixes animated GIFs with still pictures.
        kinds = [u.rsplit(".", 1)[1] for u in urls[:8]]
        self.assertEqual(sorted(set(kinds)), ["bmp", "gif", "jpg", "png"])

    def test_sets_list_has_the_exact_first_page_marker(self):
        self.assertEqual(len(ARTICLE_LEFT.encode("utf-8")), 120)
        self.assertEqual(len(ARTICLE_RIGHT.encode("utf-8")), 32)
        page = self.site.page("/article/list/?page=1")
        self.assertEqual(read_last_site_page(page, ARTICLE_LEFT, ARTICLE_RIGHT), 120)
        self.assertEqual(len(extract_image_urls(page)), 40)
        self.assertEqual(len(extract_image_urls(self.site.page("/article/list/?page=120"))), 40)
        detail = re.search(r'href="(/article/detail/\d+\.html)"', page).group(1)
        self.assertEqual(len(extract_image_urls(self.site.page(detail))), 8)

    def test_templates_are_528_still_pictures_on_five_pages(self):
        counts = [len(extract_image_urls(self.site.page(f"/zz/list?page={n}"))) for n in range(1, 7)]
        self.assertEqual(counts, [120, 120, 120, 120, 48, 0])
        urls = extract_image_urls(self.site.page("/zz/list?page=1"))
        self.assertFalse(any(u.endswith(".gif") for u in urls))

    def test_keyword_search_counts_and_prefixes(self):
        cases = [("熊猫头", 48), ("柠檬", 7), ("西瓜", 8), ("PANDA", 48), ("熊猫头摸鱼", 0), ("", 0), ("  ", 0)]
        for keyword, expected in cases:
            self.assertEqual(self.search_count(keyword), expected, keyword)
        keyword = "熊猫头挥手"
        counts = [self.search_count(keyword[:n]) for n in range(len(keyword), 0, -1)]
        self.assertEqual(counts, sorted(counts), counts)
        self.assertGreater(counts[-1], counts[0])
        # A prefix cut in the middle of a character, as a byte-wise shortening sends it.
        self.assertEqual(self.search_count("熊猫头挥手".encode("gbk")[:3].decode("gbk", "replace")), 0)
        status, _, body = self.site.get(self.site.url("/search?keyword=%E7%86", "https"))
        self.assertEqual(status, 200)
        self.assertEqual(text_between(body.decode("utf-8"), COUNT_LEFT, COUNT_RIGHT), "")

    def test_search_pages_list_every_result_once(self):
        keyword = "表情"
        count = self.search_count(keyword)
        self.assertGreater(count, 2 * catalogue.RESULTS_PER_PAGE)
        plain = extract_image_urls(self.site.page(keyword_path(keyword), "https"))
        self.assertEqual(len(plain), catalogue.RESULTS_PER_PAGE)
        pages = []
        for number in range(1, count // catalogue.RESULTS_PER_PAGE + 3):
            pages.append(extract_image_urls(self.site.page(keyword_path(keyword, number), "https")))
        self.assertEqual(pages[0], plain)
        every = [url for page in pages for url in page]
        self.assertEqual(len(every), count)
        self.assertEqual(len(set(every)), count)
        self.assertTrue(any(u.startswith("https://") for u in plain))

    def test_every_pool_picture_downloads_with_its_signature(self):
        by_picture = {}  # page 1 shows every pool picture twice
        for url in extract_image_urls(self.site.page("/photo/list/?page=1")):
            number = int(url.rsplit("/", 1)[1].split(".")[0])
            by_picture.setdefault(catalogue.photo_picture(number).number, url)
        self.assertEqual(sorted(by_picture), [p.number for p in POOL])
        total = 0
        for picture in POOL:
            status, headers, body = self.site.get(download_address(by_picture[picture.number]))
            self.assertEqual(status, 200)
            self.assertTrue(body.startswith(SIGNATURES[picture.kind]), picture.file_name)
            self.assertEqual(body, (HERE / "pictures" / picture.file_name).read_bytes())
            frames = body.count(b"\x21\xf9\x04")  # graphic control extension: one per frame
            self.assertEqual(frames > 1, picture.is_animated, picture.file_name)
            total += len(body)
        self.assertLess(total, 2 * 1024 * 1024)
        bad = ["/uploads/photo/39936.png", "/uploads/photo/0.gif", "/uploads/zz/529.png", "/uploads/zz/1.gif"]
        for path in bad:
            self.assertEqual(self.site.get(self.site.url(path))[0], 404, path)


class ModeTest(unittest.TestCase):
    def run_site(self, *options):
        site = SiteProcess(STATE.name, *options)
        self.addCleanup(site.close)
        return site

    def test_announced_version_is_configurable(self):
        for version in ("9.9", "1.0"):
            block = text_between(self.run_site("--announced-version", version).page("/"),
                                 "nav nav2 fixedNavPos ", "headerCusRigh")
            self.assertEqual(announcement_field(block, 1), version)

    def test_raw_garbage_is_no_http(self):
        site = self.run_site("--garbage", "raw")
        with socket.create_connection(("127.0.0.1", site.port), timeout=5) as connection:
            connection.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
            reply = connection.recv(4096)
        self.assertTrue(reply)
        self.assertFalse(reply.startswith(b"HTTP/"))
        with self.assertRaises((ssl.SSLError, OSError)):
            site.get(site.url("/", "https"))

    def test_http_garbage_is_noise_in_a_valid_response(self):
        site = self.run_site("--garbage")
        status, _, body = site.get(site.url("/"))
        self.assertEqual(status, 200)
        self.assertNotIn(b"fixedNavPos", body)
        self.assertEqual(site.get(site.url("/photo/list/?page=1"))[2], site.get(site.url("/photo/list/?page=1"))[2])

    def test_html_garbage_keeps_the_shapes_but_breaks_the_contents(self):
        site = self.run_site("--garbage", "html")
        block = text_between(site.page("/"), "nav nav2 fixedNavPos ", "headerCusRigh")
        self.assertEqual(announcement_field(block, 1), "版本一点八")
        self.assertEqual(announcement_field(block, 9), "")
        self.assertEqual(text_between(site.page("/forum/thread-1024-1-1.html"), "阅读：", "</li>"), "很多")
        page = site.page("/photo/list/?page=1")
        self.assertIsNone(read_last_site_page(page, LATEST_LEFT, LATEST_RIGHT))
        urls = extract_image_urls(page)
        self.assertEqual(len(urls), 64)
        search = site.page(keyword_path("熊猫头"), "https")
        self.assertEqual(text_between(search, COUNT_LEFT, COUNT_RIGHT), "99")
        self.assertEqual(len(extract_image_urls(search)), 3)
        statuses = {site.get(download_address(url))[0] for url in urls[:10]}
        self.assertEqual(statuses, {200})

    def test_bombs_keep_the_pages_and_make_every_picture_a_small_file_declaring_a_huge_one(self):
        site = self.run_site("--bombs")
        urls = extract_image_urls(site.page("/photo/list/?page=1"))
        self.assertEqual(len(urls), 64)
        signatures = {"gif": b"GIF", "png": b"\x89PNG", "jpg": b"\xff\xd8\xff", "bmp": b"BM"}
        for url in urls[:16]:
            status, _, body = site.get(download_address(url))
            self.assertEqual(status, 200)
            self.assertTrue(body.startswith(signatures[url.rsplit(".", 1)[1]]), url)
            self.assertLess(len(body), 300_000)
            self.assertGreater(declared_pixels(body), 2 ** 24, url)

    def test_cost_bombs_are_small_pngs_of_text_chunks_and_jpegs_of_many_scans(self):
        site = self.run_site("--bombs", "cost")
        bodies = {}
        for url in extract_image_urls(site.page("/photo/list/?page=1"))[:8]:
            status, _, body = site.get(download_address(url))
            self.assertEqual(status, 200)
            bodies.setdefault(url.rsplit(".", 1)[1], body)
        png, jpeg = bodies["png"], bodies["jpg"]
        self.assertTrue(png.startswith(b"\x89PNG"))
        self.assertEqual(png.count(b"zTXt"), 100)
        self.assertEqual(declared_pixels(png), 64 * 64)
        self.assertTrue(jpeg.startswith(b"\xff\xd8") and b"\xff\xc2" in jpeg)
        self.assertEqual(jpeg.count(b"\xff\xda"), 20_000)
        for body in (png, jpeg):
            self.assertLess(len(body), 800_000)
        pool = {picture.read_bytes() for picture in (HERE / "pictures").glob("*.*")}
        self.assertIn(bodies["gif"], pool)  # GIF and BMP pictures stay the site's own
        self.assertIn(bodies["bmp"], pool)

    def test_junk_is_64_mib_behind_the_first_bytes_of_a_picture_kind_or_none(self):
        site = self.run_site("--bombs", "junk")
        starts = set()
        for url in extract_image_urls(site.page("/photo/list/?page=1"))[:2]:
            status, _, body = site.get(download_address(url))
            self.assertEqual((status, len(body)), (200, 64 << 20))
            starts.add(body[:3])
        self.assertEqual(len(starts), 2)

    def test_idle_exit_stops_the_server(self):
        site = SiteProcess(STATE.name, idle_exit=0.5)
        try:
            site.get(site.url("/"))
            started = time.monotonic()
            self.assertEqual(site.process.wait(timeout=10), 0)
            self.assertGreaterEqual(time.monotonic() - started, 0.4)
        finally:
            site.close()


class HostileModeTest(unittest.TestCase):
    """Off by default; --hostile (or MEME_SITE_HOSTILE) drips, stalls or never ends the
    answers to the addresses --hostile-match finds, and leaves the others alone."""

    def run_site(self, *options):
        site = SiteProcess(STATE.name, *options)
        self.addCleanup(site.close)
        return site

    @staticmethod
    def raw_get(site, path, wait):
        """The bytes that arrive within `wait` seconds, and whether the server closed."""
        received = b""
        with socket.create_connection(("127.0.0.1", site.port), timeout=wait) as connection:
            connection.sendall(f"GET {path} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            deadline = time.monotonic() + wait
            try:
                while len(received) < 4 << 20 and time.monotonic() < deadline:
                    piece = connection.recv(65536)
                    if not piece:
                        return received, True
                    received += piece
            except socket.timeout:
                pass
        return received, False

    def test_drip_sends_the_whole_answer_in_small_timed_pieces(self):
        site = self.run_site("--hostile", "drip:200:0.1", "--hostile-match", "^/forum/")
        started = time.monotonic()
        status, _, body = site.get(site.url("/forum/thread-1024-1-1.html"))
        pieces = -(-(len(body) + 100) // 200)
        self.assertEqual(status, 200)
        self.assertIn("阅读：", body.decode("utf-8"))
        self.assertGreaterEqual(time.monotonic() - started, 0.1 * (pieces - 1) * 0.8)
        self.assertIn(b"fixedNavPos", site.get(site.url("/"))[2])  # not matched: honest

    def test_drip_pads_a_body_to_the_length_asked_for(self):
        site = self.run_site("--hostile", "drip:65536:0:300000", "--hostile-match", "/uploads/")
        status, _, padded = site.get(site.url("/uploads/photo/39936.gif"))
        self.assertEqual(status, 200)
        self.assertEqual(len(padded), 300000)
        self.assertTrue(padded.startswith(b"GIF89a"))
        self.assertIn(b"hostile filler", padded[-2000:])

    def test_stall_never_answers(self):
        site = self.run_site("--hostile", "stall")
        received, closed = self.raw_get(site, "/", 1.0)
        self.assertEqual((received, closed), (b"", False))

    def test_endless_body_has_no_length_and_no_end(self):
        site = self.run_site("--hostile", "endless", "--hostile-match", "/photo/list/")
        received, closed = self.raw_get(site, "/photo/list/?page=1", 5.0)
        head, _, body = received.partition(b"\r\n\r\n")
        self.assertFalse(closed)
        self.assertTrue(head.startswith(b"HTTP/1.1 200 OK"))
        self.assertNotIn(b"Content-Length", head)
        self.assertGreater(len(body), 1 << 20)
        self.assertIn(b"image_zq", body[:200000])

    def test_environment_switches_it_on_and_bad_modes_are_refused(self):
        os.environ["MEME_SITE_HOSTILE"] = "stall"
        self.addCleanup(os.environ.pop, "MEME_SITE_HOSTILE")
        self.assertEqual(self.raw_get(self.run_site(), "/", 1.0), (b"", False))
        for mode in ("drip:0", "drip:x", "drip:1:1:-1", "drip:1:1:1:1", "stall:5", "slow"):
            result = subprocess.run([sys.executable, str(HERE / "meme_site.py"), "--hostile", mode],
                                    capture_output=True, text=True, timeout=30)
            self.assertEqual(result.returncode, 2, mode)
            self.assertIn("--hostile", result.stderr)


if __name__ == "__main__":
    unittest.main()
