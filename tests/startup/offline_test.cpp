// The start-up when the site is down or answers garbage: the window still comes up, with
// empty texts, the bare use count, no pictures and no paging.

#include "runtime/files.h"
#include "tests/startup/startup_fixture.h"

namespace {

// What every start without a readable site shows.
void expect_a_start_without_the_site(UserServicesRecorder& services) {
    ASSERT_TRUE(window_is_open(main_window));
    EXPECT_TRUE(services.message_boxes.empty());
    EXPECT_EQ(property_text(main_window, "标签_累计使用", property::label_caption),
              gbk("累计使用：19500"));
    EXPECT_EQ(globals.latest_version, 0);
    EXPECT_EQ(globals.search_panel.total, 0);
    EXPECT_EQ(property_text(main_window, "搜索_页码", property::kit_label_text), gbk("1/0"));
    EXPECT_EQ(property_text(main_window, "搜索_统计", property::kit_label_text),
              gbk("共找到0张图片"));
    for (const char* button : {"搜索_上一页", "搜索_下一页", "搜索_首页", "搜索_跳页"}) {
        EXPECT_EQ(property_int(main_window, button, property::button_disabled), 1) << button;
    }
    EXPECT_EQ(property_int(main_window, "搜索_进度条", property::progress_position), 100);
    EXPECT_EQ(property_text(main_window, "搜索_载入状态", property::kit_label_text), gbk("完毕"));
    // The settings step still ran.
    EXPECT_TRUE(file_exists(default_favourites_folder()));
}

class StartupWithTheSiteDown : public StartupTest {};

TEST_F(StartupWithTheSiteDown, ShowsTheWindowWithEmptyTextsAndNoPictures) {
    use_site_hosts(unused_local_host());
    start();
    expect_a_start_without_the_site(services);
    EXPECT_EQ(caption("标签_公告"), gbk("公告："));
    EXPECT_EQ(globals.group_key, Text{});
    EXPECT_TRUE(globals.search_panel.latest_list.empty());
    for (int box = 1; box <= 8; ++box)
        EXPECT_TRUE(picture(box).empty()) << box;
}

// Well-formed answers with random bodies.
struct RandomPages {
    static std::vector<std::string> options() { return {"--garbage", "http"}; }
};
// Pages of the right shape with broken contents: a version that is no number, fields and a
// read count that cannot be read, no page links, pictures that do not decode.
struct BrokenPages {
    static std::vector<std::string> options() { return {"--garbage", "html"}; }
};
using StartupWithRandomPages = StartupWithSite<RandomPages>;
using StartupWithBrokenPages = StartupWithSite<BrokenPages>;

TEST_F(StartupWithRandomPages, ShowsTheWindowWithEmptyTextsAndNoPictures) {
    start();
    expect_a_start_without_the_site(services);
    EXPECT_EQ(caption("标签_公告"), gbk("公告："));
    EXPECT_TRUE(globals.search_panel.latest_list.empty());
    for (int box = 1; box <= 8; ++box)
        EXPECT_TRUE(picture(box).empty()) << box;
}

TEST_F(StartupWithBrokenPages, ShowsTheWindowWithNothingItCannotRead) {
    start();
    expect_a_start_without_the_site(services);
}

}  // namespace
