"""The site's HTML pages, written as a modern UTF-8 site writes them.

Every page declares its charset in a meta tag at the top of its head. The list pages write
their pictures as lazily loaded image tags (the address in data-original, the classes lazy
and image_zq), among other image tags that are no list pictures (logo, avatars, banners, an
empty ad slot), and a pagination bar in the shape of the common bootstrap presenter.
"""

import html
import urllib.parse
from dataclasses import dataclass

import catalogue
from notice import ACCESS_CODE, GROUP_NAME, SHARE_PATH

SITE_NAME = "memegrid 表情站"
LOADING = "/static/img/loading.gif"
FORUM_THREAD_PATH = "/forum/thread-1024-1-1.html"

STYLESHEET = """body{margin:0;font-family:sans-serif;background:#f4f4f4;color:#333}
.header{display:flex;align-items:center;gap:24px;background:#282c34;padding:8px 24px}
.nav ul{display:flex;gap:18px;list-style:none;margin:0;padding:0}.nav a{color:#fff;text-decoration:none}
.notice-bar{background:#fff8d8;padding:6px 24px}.main{padding:16px 24px}
.grid{display:flex;flex-wrap:wrap;gap:10px}.grid img{width:150px;height:150px;object-fit:contain;background:#fff}
.item{display:flex;flex-direction:column;align-items:center;width:160px}
.pagination{display:flex;gap:6px;list-style:none;padding:0}.pagination li>*{padding:4px 9px;background:#fff}
.pagination .active span{background:#2b7de9;color:#fff}.sidebar img{width:48px;height:48px}
"""


@dataclass(frozen=True)
class Origin:
    """Where the request came in: its scheme and the host (with port) it was sent to."""

    scheme: str
    host: str

    def absolute(self, path):
        return f"{self.scheme}://{self.host}{path}"


def esc(text):
    return html.escape(text, quote=True)


def gbk_safe(text):
    """Characters that GBK cannot hold become character references, so that a page read
    in GBK loses nothing (an echoed keyword may hold anything)."""
    return text.encode("gbk", "xmlcharrefreplace").decode("gbk")


def document(origin, title, body, keyword="", notice_fields=None):
    nav_data = ""
    if notice_fields is not None:
        spans = "".join(f'<span data-field="{n}">文本{n}{esc(value)}文本{n}</span>'
                        for n, value in enumerate(notice_fields, start=1))
        spans += f'<span data-field="code">百度密{ACCESS_CODE}百度码</span>'
        spans += f'<span data-field="share">百度网{SHARE_PATH}百度址</span>'
        nav_data = f'\n<div class="notice-data" hidden>{spans}</div>'
    page = f"""<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{esc(title)} - {SITE_NAME}</title>
<link rel="stylesheet" href="/static/site.css">
</head>
<body>
<div class="header">
<a class="logo" href="/"><img src="/static/img/logo.png" alt="{SITE_NAME}"></a>
<div class="nav nav2 fixedNavPos ">
<ul><li><a href="/">首页</a></li><li><a href="/photo/list/?page=1">最新表情</a></li><li><a href="/article/list/?page=1">表情套图</a></li><li><a href="/zz/list?page=1">表情模板</a></li><li><a href="{FORUM_THREAD_PATH}">反馈</a></li></ul>{nav_data}
</div>
<div class="headerCusRight">
<form action="/search" method="get"><input type="text" name="keyword" value="{esc(keyword)}" placeholder="搜索表情"><button type="submit">搜索</button></form>
</div>
</div>
{body}
<div class="footer main">{SITE_NAME} · 本地演示站点</div>
</body>
</html>
"""
    return gbk_safe(page)


def picture_address(origin, folder, number):
    """Even numbers are written protocol-relative, odd ones absolute in the page's scheme."""
    picture = catalogue.picture_at(folder, number)
    path = f"/uploads/{folder}/{number}.{picture.kind}"
    return f"//{origin.host}{path}" if number % 2 == 0 else origin.absolute(path)


def picture_tag(address, alt, position):
    """A list picture's image tag; a few are written in other common shapes."""
    if position % 16 == 15:
        return f'<IMG class="img-responsive lazy image_zq" src="{LOADING}" data-original="{address}" alt="{esc(alt)}">'
    if position % 5 == 4:
        return f'<img data-original="{address}" class="image_zq lazyload" src="{LOADING}" alt="{esc(alt)}">'
    return f'<img class="lazy image_zq" src="{LOADING}" data-original="{address}" alt="{esc(alt)}">'


def banner(origin):
    """Image tags of page furniture that precede a list: none of them is a list picture."""
    return ('<div class="banner">'
            f'<img class="image_zq banner" data-original="{origin.absolute("/static/img/logo.png")}" src="{LOADING}" alt="横幅">'
            f'<img class="lazy image_zq" data-original="" src="{LOADING}" alt="广告位">'
            '</div>')


def sidebar(origin):
    """Image tags of page furniture that follow a list: none of them is a list picture."""
    avatar = f"//{origin.host}/static/img/avatar.png"
    return ('<div class="sidebar"><h3>活跃斗图达人</h3>'
            f'<img class="avatar lazy" data-original="{avatar}" src="{LOADING}" alt="用户头像">'
            f'<img CLASS="lazy image_zq" DATA-ORIGINAL="{avatar}" src="{LOADING}" alt="推荐用户">'
            '<img src="/static/img/avatar.png" alt="站长">'
            '</div>')


def picture_grid(origin, folder, numbers, caption, link=None):
    items = []
    for position, number in enumerate(numbers):
        picture = catalogue.picture_at(folder, number)
        address = picture_address(origin, folder, number)
        href = link(number) if link else address
        items.append(f'<div class="item"><a href="{esc(href)}" target="_blank">'
                     f'{picture_tag(address, picture.word, position)}</a>'
                     f'<span>{esc(caption(number, picture))}</span></div>')
    return '<div class="grid">\n' + "\n".join(items) + "\n</div>"


def pagination(url_of, current, last):
    """The pagination bar: previous, the page links, next; nothing when there is one page."""
    if last <= 1:
        return ""
    if current <= 1:
        previous = '<li class="disabled"><span>&laquo;</span></li>'
    else:
        previous = f'<li><a href="{esc(url_of(current - 1))}" rel="prev">&laquo;</a></li>'
    links = []
    for number in catalogue.page_window(current, last):
        if number is None:
            links.append('<li class="disabled"><span>...</span></li>')
        elif number == current:
            links.append(f'<li class="active"><span>{number}</span></li>')
        else:
            links.append(f'<li><a href="{esc(url_of(number))}">{number}</a></li>')
    if current < last:
        following = f'<li><a href="{esc(url_of(current + 1))}" rel="next">&raquo;</a></li>'
    else:
        following = '<li class="disabled"><span>&raquo;</span></li>'
    return f'<ul class="pagination">{previous} {"".join(links)} {following}</ul>\n'


def list_page(origin, title, grid, bar):
    body = f'<div class="main">\n<h1>{esc(title)}</h1>\n{banner(origin)}\n{grid}\n{bar}</div>\n{sidebar(origin)}'
    return document(origin, title, body)


def photo_caption(number, picture):
    return f"{picture.word} #{number}"


def home(origin, notice):
    fields = notice.fields
    body = (f'<div class="notice-bar">公告：{esc(fields[2])}{esc(fields[3])}</div>\n'
            f'<div class="main">\n<h1>最新表情</h1>\n'
            f'{picture_grid(origin, catalogue.PHOTO, catalogue.latest_page(1)[:16], photo_caption)}\n'
            f'<p><a href="/photo/list/?page=1">查看更多最新表情</a></p>\n</div>')
    return document(origin, "首页", body, notice_fields=fields)


def latest_list(origin, page):
    grid = picture_grid(origin, catalogue.PHOTO, catalogue.latest_page(page), photo_caption)
    bar = pagination(lambda n: origin.absolute(f"/photo/list/?page={n}"), page, catalogue.LATEST_PAGES)
    return list_page(origin, "最新表情", grid, bar)


def sets_list(origin, page):
    grid = picture_grid(origin, catalogue.SET_COVER, catalogue.sets_page(page),
                        lambda number, picture: f"{picture.word}表情包 第{number}期",
                        link=lambda number: f"/article/detail/{number}.html")
    bar = pagination(lambda n: origin.absolute(f"/article/list/?page={n}"), page, catalogue.SET_PAGES)
    return list_page(origin, "表情套图", grid, bar)


def set_detail(origin, set_id):
    cover = catalogue.set_cover_picture(set_id)
    title = f"{cover.word}表情包 第{set_id}期"
    grid = picture_grid(origin, catalogue.PHOTO, catalogue.set_photos(set_id), photo_caption)
    return list_page(origin, title, grid, "")


def templates_list(origin, page):
    grid = picture_grid(origin, catalogue.TEMPLATE, catalogue.templates_page(page),
                        lambda number, picture: f"{picture.word}模板")
    bar = pagination(lambda n: origin.absolute(f"/zz/list?page={n}"), page, catalogue.TEMPLATE_PAGES)
    return list_page(origin, "表情模板", grid, bar)


def more_results_url(origin, keyword, page):
    encoded = urllib.parse.quote(keyword, safe="")
    return origin.absolute(f"/search?type=photo&more=1&keyword={encoded}&page={page}")


def search_page(origin, keyword):
    """The plain search page: the first results and the count of all of them."""
    found = catalogue.search(keyword)
    if found:
        heading = (f'<div class="title">表情 <a href="{esc(more_results_url(origin, keyword, 1))}">'
                   f'查看更多 <span>（{len(found)}条）</span></a></div>')
        grid = picture_grid(origin, catalogue.PHOTO, found[:catalogue.RESULTS_PER_PAGE], photo_caption)
    else:
        heading = f'<div class="title">没有找到与“{esc(keyword)}”相关的表情，换个关键词试试吧</div>'
        grid = ""
    body = (f'<div class="main">\n<h1>“{esc(keyword)}”的搜索结果</h1>\n{banner(origin)}\n'
            f'{heading}\n{grid}\n</div>\n{sidebar(origin)}')
    return document(origin, f"{keyword} 搜索", body, keyword=keyword)


def more_results_page(origin, keyword, page):
    found = catalogue.search(keyword)
    per_page = catalogue.RESULTS_PER_PAGE
    shown = found[(page - 1) * per_page:page * per_page]
    grid = picture_grid(origin, catalogue.PHOTO, shown, photo_caption)
    last = catalogue.last_page_for(len(found), per_page)
    bar = pagination(lambda n: more_results_url(origin, keyword, n), page, last)
    body = (f'<div class="main">\n<h1>“{esc(keyword)}”的表情，共{len(found)}张</h1>\n'
            f'{banner(origin)}\n{grid}\n{bar}</div>\n{sidebar(origin)}')
    return document(origin, f"{keyword} 表情", body, keyword=keyword)


def forum_thread(origin, read_count):
    body = f"""<div class="main">
<h1>【反馈】memegrid 使用反馈与建议汇总</h1>
<ul class="thread-stats"><li>楼主：memegrid</li><li>阅读：{read_count}</li><li>回复：128</li></ul>
<div class="post">大家在使用中遇到的问题和建议都可以回帖，我们会在下个版本中改进。</div>
</div>"""
    return document(origin, "使用反馈", body)


def group_join(origin, key, group_key):
    if key == group_key:
        body = (f'<div class="main"><h1>{esc(GROUP_NAME)}</h1>'
                '<p>邀请你加入群聊，在聊天软件中打开此链接即可加入。</p></div>')
    else:
        body = '<div class="main"><h1>该邀请链接已失效</h1><p>请向群主索取新的邀请链接。</p></div>'
    return document(origin, "加入群聊", body)


def share(origin, code, version):
    """The cloud-drive share of the update: the access code unlocks the download."""
    if code == ACCESS_CODE:
        download = f"/s/{SHARE_PATH}/download?pwd={ACCESS_CODE}"
        body = (f'<div class="main"><h1>memegrid {esc(version)} 更新包</h1>'
                f'<p><a href="{esc(download)}">下载 memegrid-{esc(version)}-更新说明.txt</a></p></div>')
    else:
        hint = '<p class="error">提取码错误，请重新输入</p>' if code else ""
        body = (f'<div class="main"><h1>请输入提取码</h1>{hint}'
                f'<form action="/s/{SHARE_PATH}" method="get"><input type="text" name="pwd" maxlength="4">'
                '<button type="submit">提取文件</button></form></div>')
    return document(origin, "分享文件", body)


def not_found(origin, what="页面不存在"):
    body = f'<div class="main"><h1>404</h1><p>{esc(what)}</p><p><a href="/">返回首页</a></p></div>'
    return document(origin, "404", body)
