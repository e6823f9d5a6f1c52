"""The site's pool of pictures: what each one shows, its format and its keywords.

The site has tens of thousands of picture addresses, but they all reuse this small pool,
so that the committed pictures stay small. make_pictures.py draws the pool from this
table; the server reads the files and answers keyword searches from it.
"""

import colorsys
from dataclasses import dataclass

# Keywords every picture of the site carries.
COMMON_KEYWORDS = ("表情", "meme")

# How often a picture was uploaded within the searchable part of the site, unless an entry
# says otherwise: a keyword of one picture alone finds this many results.
DEFAULT_SEARCH_COPIES = 12


@dataclass(frozen=True)
class Picture:
    number: int  # 1-based, drawn large on the picture
    kind: str  # file extension: gif, png, jpg or bmp
    variant: str  # how the file is written (see make_pictures.py)
    word: str  # Chinese caption drawn on the picture
    tag: str  # ASCII caption drawn on the picture, also part of the file name
    keywords: tuple  # further search keywords besides word, tag and COMMON_KEYWORDS
    size: tuple  # width, height in pixels
    search_copies: int = DEFAULT_SEARCH_COPIES

    @property
    def file_name(self):
        return f"{self.number:02d}-{self.tag}.{self.kind}"

    @property
    def is_gif(self):
        return self.kind == "gif"

    @property
    def is_animated(self):
        return self.kind == "gif" and self.variant != "still"

    @property
    def all_keywords(self):
        return (self.word, self.tag) + self.keywords + COMMON_KEYWORDS

    @property
    def colour(self):
        """Background colour as (r, g, b): neighbours in the pool get far-apart hues."""
        hue = ((self.number - 1) * 13 % 32) / 32
        saturation = 0.55 if self.number % 2 else 0.75
        red, green, blue = colorsys.hsv_to_rgb(hue, saturation, 0.95)
        return (round(red * 255), round(green * 255), round(blue * 255))

    def matches(self, keyword):
        """A keyword finds the picture when one of its keywords contains it (any case)."""
        wanted = keyword.casefold()
        return any(wanted in own.casefold() for own in self.all_keywords)


# Every run of eight pictures mixes the formats (three GIFs, two PNG, two JPEG, one BMP),
# so each page of eight that the program shows holds animated and still pictures.
POOL = (
    Picture(1, "gif", "bounce", "熊猫头", "panda", ("熊猫",), (160, 160)),
    Picture(2, "png", "rgba", "猫猫", "cat", ("猫",), (150, 150)),
    Picture(3, "gif", "spin", "狗头", "doge", ("狗", "dog"), (140, 140)),
    Picture(4, "jpg", "baseline", "摸鱼", "fish", ("上班", "slacking"), (200, 150)),
    Picture(5, "gif", "pulse", "加油", "cheer", ("冲鸭", "go"), (150, 150)),
    Picture(6, "bmp", "rgb", "哈哈哈", "haha", ("笑", "lol"), (140, 140)),
    Picture(7, "png", "palette", "谢谢", "thanks", ("感谢", "thx"), (150, 120)),
    Picture(8, "jpg", "progressive", "晚安", "night", ("睡觉", "good night"), (160, 160)),
    Picture(9, "gif", "slide", "熊猫头挥手", "wave", ("熊猫", "再见", "panda"), (150, 150)),
    Picture(10, "png", "rgb", "猫猫震惊", "shock", ("猫", "震惊", "cat"), (180, 150)),
    Picture(11, "gif", "blink", "吃瓜", "melon", ("瓜", "popcorn"), (150, 150)),
    Picture(12, "jpg", "baseline", "早安", "morning", ("早上好",), (150, 180)),
    Picture(13, "gif", "bounce", "点赞", "like", ("赞", "thumbs up"), (140, 140)),
    Picture(14, "bmp", "palette", "收到", "roger", ("好的", "ok"), (150, 150)),
    Picture(15, "png", "rgb", "无语", "speechless", ("沉默",), (160, 130)),
    # Exactly eight copies: the smallest count that the program takes as found.
    Picture(16, "jpg", "gray", "西瓜", "watermelon", ("夏天",), (150, 150), search_copies=8),
    Picture(17, "gif", "shake", "熊猫头生气", "angry", ("熊猫", "生气", "panda"), (160, 160)),
    Picture(18, "png", "rgba", "开心", "happy", ("高兴",), (150, 150)),
    Picture(19, "gif", "transparent", "比心", "heart", ("爱心", "love"), (150, 150)),
    Picture(20, "jpg", "baseline", "打工人", "worker", ("打工", "上班"), (200, 160)),
    Picture(21, "gif", "pulse", "鼓掌", "clap", ("掌声", "applause"), (150, 150)),
    Picture(22, "bmp", "rgb", "躺平", "flat", ("lying flat",), (180, 120)),
    Picture(23, "png", "rgb", "害怕", "scared", ("怕", "fear"), (150, 150)),
    # Seven copies: one short of what the program takes as found.
    Picture(24, "jpg", "baseline", "柠檬", "lemon", ("柠檬精", "sour"), (150, 150), search_copies=7),
    Picture(25, "gif", "slide", "熊猫头哭了", "cry", ("熊猫", "哭", "panda"), (160, 160)),
    Picture(26, "png", "palette", "狗头保命", "shield", ("狗头", "doge"), (150, 150)),
    Picture(27, "gif", "spin", "干饭", "rice", ("吃饭", "eat"), (150, 150)),
    Picture(28, "jpg", "progressive", "疑问", "what", ("问号", "question"), (150, 150)),
    Picture(29, "gif", "still", "流汗", "sweat", ("汗",), (150, 150)),
    Picture(30, "bmp", "rgb", "委屈", "sad", ("难过",), (150, 150)),
    Picture(31, "png", "rgb", "你好", "hello", ("打招呼", "hi"), (150, 150)),
    Picture(32, "jpg", "baseline", "再见", "bye", ("拜拜",), (160, 140)),
)

# Templates are written on in the editor, so they are still pictures only.
STILL_POOL = tuple(picture for picture in POOL if not picture.is_gif)

CONTENT_TYPES = {"gif": "image/gif", "png": "image/png", "jpg": "image/jpeg", "bmp": "image/bmp"}
