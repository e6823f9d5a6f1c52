"""The site's announcement: the latest version, the notice, the update notes, the messenger
group key and the cloud-drive share of the update. The home page carries it in its nav bar,
each field written as its marker, the value and the marker again."""

from dataclasses import dataclass

ACCESS_CODE = "k7qa"
SHARE_PATH = "1mGrId-DeMo-sHaRe"
GROUP_KEY_HALVES = ("5f3c9a1e7b42", "d2046c88e1f0")
GROUP_NAME = "memegrid 表情交流群"


@dataclass(frozen=True)
class Notice:
    version: str

    @property
    def group_key(self):
        return "".join(GROUP_KEY_HALVES)

    @property
    def fields(self):
        """The values of the fields 文本1 to 文本10, in marker order."""
        return (
            self.version,
            f"memegrid {self.version} 已发布",
            "欢迎使用 memegrid！本地表情站已就绪，",
            "点击图片即复制，右键收藏。",
            "1. 关键词搜不到时自动缩短，总能找到表情；",
            "2. 动图复制后粘贴到聊天窗口依然会动；",
            "3. 编辑器提供十五种字体样式；",
            "4. 修复若干问题，提升稳定性。",
            GROUP_KEY_HALVES[0],
            GROUP_KEY_HALVES[1],
        )

    @property
    def notes(self):
        """The update notes as the share's download gives them."""
        fields = self.fields
        return "\n".join((fields[1],) + fields[4:8]) + "\n"
