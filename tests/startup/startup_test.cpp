// The start-up against the local site announcing an older version than the program's.
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>

#include "runtime/files.h"
#include "runtime/ini_file.h"
#include "runtime/process_events.h"
#include "tests/startup/startup_fixture.h"

namespace {

struct OlderVersion {
    static std::vector<std::string> options() { return {"--announced-version", "1.0"}; }
};
using StartupAgainstTheSite = StartupWithSite<OlderVersion>;

ByteSet site_picture(const std::string& file_name) {
    return read_whole_file(Text::from_bytes(site_pictures_folder() + "/" + file_name));
}

TEST_F(StartupAgainstTheSite, ShowsTheAnnouncementTheUseCountAndTheLatestPictures) {
    start();
    ASSERT_TRUE(window_is_open(main_window));
    EXPECT_TRUE(services.message_boxes.empty());  // no newer version, no offer

    EXPECT_EQ(caption("标签_公告"),
              gbk("公告：欢迎使用 memegrid！本地表情站已就绪，点击图片即复制，右键收藏。"));
    EXPECT_EQ(globals.latest_version, 1.0);
    EXPECT_EQ(globals.group_key, gbk("5f3c9a1e7b42d2046c88e1f0"));
    // The thread's read count starts at 1234 and grows by one a view.
    const std::string use_count = to_utf8(caption("标签_累计使用"));
    ASSERT_EQ(use_count.rfind("累计使用：", 0), 0u) << use_count;
    const int shown = std::stoi(use_count.substr(std::string("累计使用：").size()));
    EXPECT_GE(shown, 1234 + 19500);
    EXPECT_LT(shown, 1234 + 19500 + 20);
    EXPECT_EQ(caption("标签_更新状态"), gbk("已是最新版"));

    // The list's first page begins with the pool's pictures 1 to 8, in page order.
    const char* first_eight[] = {"01-panda.gif", "02-cat.png",  "03-doge.gif",   "04-fish.jpg",
                                 "05-cheer.gif", "06-haha.bmp", "07-thanks.png", "08-night.jpg"};
    for (int box = 1; box <= 8; ++box) {
        EXPECT_EQ(picture(box), site_picture(first_eight[box - 1])) << first_eight[box - 1];
    }

    // 624 site pages, the last one not counted: 623 x 8 pages of eight.
    const SearchPanelState& panel = globals.search_panel;
    EXPECT_EQ(panel.latest_list.count(), 64);
    EXPECT_EQ(panel.page, 1);
    EXPECT_EQ(panel.site_page, 1);
    EXPECT_EQ(panel.total, 4984);
    EXPECT_EQ(panel.search_mode, 1);
    EXPECT_EQ(globals.sets_panel.first_load, 1);
    EXPECT_EQ(globals.templates_panel.first_load, 1);
    EXPECT_EQ(kit_text("搜索_页码"), gbk("1/4984"));
    EXPECT_EQ(kit_text("搜索_统计"), gbk("共找到39872张图片"));
    EXPECT_EQ(property_int(main_window, "搜索_进度条", property::progress_position), 100);
    EXPECT_EQ(kit_text("搜索_载入状态"), gbk("完毕"));
    EXPECT_EQ(flag("搜索_上一页"), 1);
    EXPECT_EQ(flag("搜索_下一页"), 0);
    EXPECT_EQ(flag("搜索_首页"), 1);
    EXPECT_EQ(flag("搜索_跳页"), 0);
}

// The page fetches and the list-page parsing process pending events, so what the window
// holds at those moments shows which steps have run before each fetch.
TEST_F(StartupAgainstTheSite, StepsRunInOrderBetweenTheFetches) {
    struct Moment {
        int progress;
        Text status, announcement, use_count;
        bool operator==(const Moment&) const = default;
    };
    std::vector<Moment> moments;
    std::function<void()> pump = set_process_events_hook({});
    set_process_events_hook([&] {
        const Moment now{property_int(main_window, "搜索_进度条", property::progress_position),
                         kit_text("搜索_载入状态"), caption("标签_公告"), caption("标签_累计使用")};
        if (moments.empty() || !(moments.back() == now)) moments.push_back(now);
        if (pump) pump();
    });
    start();
    set_process_events_hook(pump);

    const Text announcement = caption("标签_公告");
    const Text use_count = caption("标签_累计使用");
    const Text loading = gbk("载入中.");
    const Text stored_announcement = gbk("公告");
    const Text stored_use_count = gbk("累计使用：999999");
    // Announcement fetch, forum fetch, list-page fetch, then the list page's parsing; the
    // load stays unfinished until the pictures are shown.
    const std::vector<Moment> expected = {
        {0, loading, stored_announcement, stored_use_count},
        {50, loading, announcement, stored_use_count},
        {60, loading, announcement, use_count},
        {70, loading, announcement, use_count},
    };
    ASSERT_EQ(moments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(moments[i].progress, expected[i].progress) << i;
        EXPECT_EQ(moments[i].status, expected[i].status) << i;
        EXPECT_EQ(moments[i].announcement, expected[i].announcement) << i;
        EXPECT_EQ(moments[i].use_count, expected[i].use_count) << i;
    }
}

TEST_F(StartupAgainstTheSite, SettingsFileGivesTheFavouritesFolderOrIsCreated) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("memegrid-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "parent");
    std::ofstream(scratch / "a file") << "not a folder";
    const Text default_folder = default_favourites_folder();
    const auto in_scratch = [&](const std::string& name) { return gbk((scratch / name).string()); };

    struct Case {
        const char* name;
        std::optional<std::string> file;  // the settings file's content; none: no file
        Text folder;                      // the folder in force afterwards
        bool folder_is_made;
    } cases[] = {
        {"no settings file", std::nullopt, default_folder, true},
        {"an empty file", "", default_folder, true},
        {"no folder named", "[收藏]\n地址=\n", default_folder, true},
        {"a folder whose parent exists",
         "[收藏]\n地址=" + (scratch / "parent/我的表情").string() + "\n",
         in_scratch("parent/我的表情"), true},
        {"a folder two levels below a missing parent",
         "[收藏]\n地址=" + (scratch / "missing/a/b").string() + "\n", in_scratch("missing/a/b"),
         false},
        {"a file, not a folder", "[收藏]\n地址=" + (scratch / "a file").string() + "\n",
         in_scratch("a file"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove_settings();
        // The file is GBK, as the program writes it.
        if (c.file) std::ofstream(native(settings_file_path())) << gbk(*c.file).bytes();
        init_program_globals();
        start();

        EXPECT_EQ(globals.favourites_folder, c.folder);
        EXPECT_EQ(kit_text("收藏_目录编辑框"), c.folder);
        EXPECT_EQ(read_ini_value(settings_file_path(), gbk("收藏"), gbk("地址")), c.folder);
        EXPECT_EQ(std::filesystem::is_directory(native(c.folder)), c.folder_is_made);
        EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
        destroy_window(main_window);
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
