"""Which answer each address of the site gets."""

import re
import threading
import urllib.parse
from dataclasses import dataclass, field

import catalogue
import pages
from notice import ACCESS_CODE, SHARE_PATH, Notice
from pool import CONTENT_TYPES

HTML = "text/html; charset=utf-8"
UPLOAD = re.compile(r"/uploads/(photo|article|zz)/([0-9]{1,9})\.(gif|png|jpg|bmp)")
SET_DETAIL = re.compile(r"/article/detail/([0-9]{1,9})\.html")
STATIC_TYPES = {"logo.png": "image/png", "avatar.png": "image/png", "loading.gif": "image/gif"}


@dataclass
class Response:
    status: int
    content_type: str
    body: bytes
    headers: dict = field(default_factory=dict)


def html_response(text, status=200):
    return Response(status, HTML, text.encode("utf-8"))


def page_number(query):
    """The page asked for; like the site's framework, anything but a positive number is 1."""
    value = query.get("page", "1").strip()
    return int(value) if re.fullmatch("[0-9]{1,9}", value) and int(value) > 0 else 1


class Site:
    """The site's answers; shared by every connection's thread."""

    def __init__(self, pictures, announced_version, read_count):
        self.pictures = pictures  # file name -> bytes, for the pool and the page furniture
        self.notice = Notice(announced_version)
        self._read_count = read_count
        self._lock = threading.Lock()

    def next_read_count(self):
        """The thread's read count, raised by every view as a forum does."""
        with self._lock:
            count = self._read_count
            self._read_count += 1
        return count

    def respond(self, origin, target):
        split = urllib.parse.urlsplit(target)
        path = split.path
        query = dict(urllib.parse.parse_qsl(split.query, keep_blank_values=True, errors="replace"))
        page = page_number(query)

        if path in ("/", "/index.html"):
            return html_response(pages.home(origin, self.notice))
        if path == "/photo/list/":
            return html_response(pages.latest_list(origin, page))
        if path == "/article/list/":
            return html_response(pages.sets_list(origin, page))
        if path == "/zz/list":
            return html_response(pages.templates_list(origin, page))
        if path == "/search":
            keyword = query.get("keyword", "")
            if query.get("more") == "1":
                return html_response(pages.more_results_page(origin, keyword, page))
            return html_response(pages.search_page(origin, keyword))
        if path == pages.FORUM_THREAD_PATH:
            return html_response(pages.forum_thread(origin, self.next_read_count()))
        if path == "/wpa/qunwpa":
            return html_response(pages.group_join(origin, query.get("idkey", ""), self.notice.group_key))
        if path == f"/s/{SHARE_PATH}":
            return html_response(pages.share(origin, query.get("pwd", ""), self.notice.version))
        if path == f"/s/{SHARE_PATH}/download" and query.get("pwd") == ACCESS_CODE:
            return self._notes_download()
        if path == "/static/site.css":
            return Response(200, "text/css; charset=utf-8", pages.STYLESHEET.encode("utf-8"))
        if path.startswith("/static/img/") and path[len("/static/img/"):] in STATIC_TYPES:
            name = path[len("/static/img/"):]
            return self._picture(STATIC_TYPES[name], self.pictures["static/" + name])
        match = SET_DETAIL.fullmatch(path)
        if match and 1 <= int(match[1]) <= catalogue.SETS_TOTAL:
            return html_response(pages.set_detail(origin, int(match[1])))
        match = UPLOAD.fullmatch(path)
        if match:
            picture = catalogue.picture_at(match[1], int(match[2]))
            if picture is not None and picture.kind == match[3]:
                return self._picture(CONTENT_TYPES[picture.kind], self.pictures[picture.file_name])
        if path.startswith("/s/"):
            return html_response(pages.not_found(origin, "啊哦，你来晚了，分享的文件已经被取消了"), 404)
        return html_response(pages.not_found(origin), 404)

    @staticmethod
    def _picture(content_type, data):
        return Response(200, content_type, data, {"Cache-Control": "public, max-age=86400"})

    def _notes_download(self):
        name = urllib.parse.quote(f"memegrid-{self.notice.version}-更新说明.txt")
        return Response(200, "text/plain; charset=utf-8", self.notice.notes.encode("utf-8"),
                        {"Content-Disposition": f"attachment; filename*=UTF-8''{name}"})
