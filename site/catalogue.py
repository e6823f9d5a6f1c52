"""What the site holds: its latest photos, picture sets and templates, page by page, and
which photos a keyword finds. Every address is backed by a picture of the pool."""

from pool import POOL, STILL_POOL

# Latest photos: hundreds of list pages, newest first.
LATEST_PAGES = 624
PHOTOS_PER_PAGE = 64
LATEST_TOTAL = LATEST_PAGES * PHOTOS_PER_PAGE

# Picture sets (articles): each shown in the list by its cover picture.
SET_PAGES = 120
SETS_PER_PAGE = 40
SETS_TOTAL = SET_PAGES * SETS_PER_PAGE
PICTURES_PER_SET = 8

# Templates for the editor: 528 still pictures on five list pages.
TEMPLATES_PER_PAGE = 120
TEMPLATES_TOTAL = 528
TEMPLATE_PAGES = -(-TEMPLATES_TOTAL // TEMPLATES_PER_PAGE)

# Search results: the plain search page and every more-results page list this many.
RESULTS_PER_PAGE = 72

# Folders of the picture addresses, by what the pictures are.
PHOTO, SET_COVER, TEMPLATE = "photo", "article", "zz"


def photo_picture(photo_id):
    """The pool picture behind a photo: the newest photo shows pool picture 1, the next 2, ..."""
    return POOL[(LATEST_TOTAL - photo_id) % len(POOL)]


def set_cover_picture(set_id):
    return POOL[(SETS_TOTAL - set_id) % len(POOL)]


def template_picture(template_id):
    return STILL_POOL[(template_id - 1) % len(STILL_POOL)]


_PICTURE_OF = {PHOTO: (photo_picture, LATEST_TOTAL), SET_COVER: (set_cover_picture, SETS_TOTAL),
               TEMPLATE: (template_picture, TEMPLATES_TOTAL)}


def picture_at(folder, number):
    """The pool picture behind /uploads/<folder>/<number>.<ext>, or None when there is none."""
    if folder not in _PICTURE_OF:
        return None
    picture_of, total = _PICTURE_OF[folder]
    return picture_of(number) if 1 <= number <= total else None


def latest_page(page):
    """Photo ids listed on a latest-photos page, newest first; none beyond the last page."""
    if not 1 <= page <= LATEST_PAGES:
        return []
    newest = LATEST_TOTAL - (page - 1) * PHOTOS_PER_PAGE
    return list(range(newest, newest - PHOTOS_PER_PAGE, -1))


def sets_page(page):
    if not 1 <= page <= SET_PAGES:
        return []
    newest = SETS_TOTAL - (page - 1) * SETS_PER_PAGE
    return list(range(newest, newest - SETS_PER_PAGE, -1))


def set_photos(set_id):
    """The photos that make up a picture set."""
    first = (set_id * PICTURES_PER_SET) % (LATEST_TOTAL - PICTURES_PER_SET) + 1
    return list(range(first, first + PICTURES_PER_SET))


def templates_page(page):
    if not 1 <= page <= TEMPLATE_PAGES:
        return []
    first = (page - 1) * TEMPLATES_PER_PAGE + 1
    return list(range(first, min(first + TEMPLATES_PER_PAGE, TEMPLATES_TOTAL + 1)))


def _search_index():
    """The searchable photos, newest first: the newest uploads of each pool picture, as many
    of them as the picture's search_copies says."""
    rounds = max(picture.search_copies for picture in POOL)
    index = []
    for offset in range(rounds * len(POOL)):
        photo_id = LATEST_TOTAL - offset
        if offset // len(POOL) < photo_picture(photo_id).search_copies:
            index.append(photo_id)
    return tuple(index)


SEARCH_INDEX = _search_index()


def search(keyword):
    """Photo ids that a keyword finds, newest first; a blank keyword finds nothing."""
    keyword = keyword.strip()
    if not keyword:
        return []
    return [photo_id for photo_id in SEARCH_INDEX if photo_picture(photo_id).matches(keyword)]


def last_page_for(count, per_page):
    return max(1, -(-count // per_page))


def page_window(current, last, on_each_side=3):
    """The page links of a pagination bar: numbers, with None where a gap ("...") stands.

    Near the start it shows the first eight pages and the last two, in the middle the first
    two, the pages around the current one and the last two, near the end the first two and
    the last eight; small sets of pages are shown whole."""
    window = on_each_side * 2
    if last < window + 6:
        return list(range(1, last + 1))
    if current <= window:
        return list(range(1, window + 3)) + [None, last - 1, last]
    if current > last - window:
        return [1, 2, None] + list(range(last - window - 1, last + 1))
    return [1, 2, None] + list(range(current - on_each_side, current + on_each_side + 1)) + [None, last - 1, last]
