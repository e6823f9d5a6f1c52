// The logo's reload of the latest pictures and the first loads of the sets and templates
// panels by their tabs.
#include "program/tab_switching.h"
#include "tests/browsing/browsing_fixture.h"

namespace {

using TabLoads = BrowsingTest;

// A tab counts as selected when its label picture is the frame's selected-tab picture.
bool selected(std::string_view tab) {
    return property_bytes(main_window, tab, property::label_picture) ==
           frame_pictures().selected_tab;
}

// first_load reads 2 once the first load has run; after that, a press of the tab only switches
// panels.
TEST_F(TabLoads, FirstPressOfTheSetsTabLoadsItsFirstPageAndLaterPressesOnlySwitch) {
    press(main_window, "按钮_套图", 20, 20);

    const PanelState& sets = globals.sets_panel;
    EXPECT_TRUE(visible("套图夹"));
    EXPECT_FALSE(visible("搜索夹"));
    EXPECT_TRUE(selected("按钮_套图"));
    EXPECT_EQ(sets.picture_list, site_list(address(sets_list_base(), 1)));
    expect_shows("tt_图片框", sets.picture_list, 1);
    // 120 site pages, the last not counted: 119 x 5.
    EXPECT_EQ(sets.total, 595);
    EXPECT_EQ(sets.page, 1);
    EXPECT_EQ(sets.site_page, 1);
    EXPECT_EQ(sets.first_load, 2);
    EXPECT_EQ(kit_text("套图_页码"), gbk("1/595"));
    EXPECT_EQ(progress("套图_进度条"), 100);
    // On page 1, previous and first are disabled and next is enabled.
    EXPECT_EQ(flag("套图_上一页"), 1);
    EXPECT_EQ(flag("套图_首页"), 1);
    EXPECT_EQ(flag("套图_下一页"), 0);

    // Next moves to page 2 before leaving the tab; page 2 starts at entry 9, 8 entries per page.
    click("套图_下一页");
    press(main_window, "按钮_搜索", 20, 20);
    int events = 0;
    {
        // EventWatch counts the events handled during the press; none means nothing was fetched.
        EventWatch watch([&] { ++events; });
        press(main_window, "按钮_套图", 20, 20);
    }
    EXPECT_EQ(events, 0) << "no page was fetched";
    EXPECT_TRUE(visible("套图夹"));
    EXPECT_EQ(sets.page, 2);
    expect_shows("tt_图片框", sets.picture_list, 9);
}

TEST_F(TabLoads, FirstPressOfTheTemplatesTabLoadsItsFirstPageAndHidesTheEditor) {
    set_property(main_window, "本地编辑夹", property::panel_visible, 1);
    press(main_window, "按钮_编辑", 20, 20);

    const PanelState& templates = globals.templates_panel;
    EXPECT_TRUE(visible("编辑夹"));
    EXPECT_FALSE(visible("本地编辑夹"));
    EXPECT_EQ(templates.picture_list, site_list(address(templates_list_base(), 1)));
    expect_shows("sc_图片框", templates.picture_list, 1);
    EXPECT_EQ(templates.total, 66);
    EXPECT_EQ(templates.first_load, 2);
    EXPECT_EQ(kit_text("编辑_页码"), gbk("1/66"));
    // 528 is 66 pages of 8 pictures.
    EXPECT_EQ(kit_text("编辑_统计"), gbk("共有528张"));
    EXPECT_EQ(flag("编辑_上一页"), 1);
    EXPECT_EQ(flag("编辑_下一页"), 0);
}

// With the site unreachable, the first load still sets the total to 66 and first_load to 2. So
// once the site is back, a second press fetches nothing.
TEST_F(TabLoads, TemplatesFirstLoadWithTheSiteDownStillSetsItsTotalAndIsNotRepeated) {
    use_site_hosts(unused_local_host());
    press(main_window, "按钮_编辑", 20, 20);

    const PanelState& templates = globals.templates_panel;
    EXPECT_EQ(templates.picture_list.count(), 0);
    EXPECT_TRUE(property_bytes(main_window, "sc_图片框1", property::picture).empty());
    EXPECT_EQ(kit_text("编辑_页码"), gbk("1/66"));
    EXPECT_EQ(kit_text("编辑_统计"), gbk("共有528张"));
    EXPECT_EQ(templates.first_load, 2);

    use_site_hosts(site->host());
    press(main_window, "按钮_编辑", 20, 20);
    EXPECT_EQ(templates.picture_list.count(), 0);
}

// Before the logo is pressed, a keyword search, a turn and the sets tab leave mode 2, page 2 and
// another panel showing.
TEST_F(TabLoads, LogoReloadsTheLatestPicturesOverAnyPanelAndMode) {
    set_box("搜索_搜索框", gbk("猫"));
    type_key("搜索_搜索框", Qt::Key_Return);
    ASSERT_EQ(globals.search_panel.search_mode, 2);
    click("搜索_下一页");
    press(main_window, "按钮_套图", 20, 20);
    set_property(main_window, "本地编辑夹", property::panel_visible, 1);
    const TextList search_list = globals.search_panel.search_list;

    press(main_window, "重载首页", 30, 20);

    const SearchPanelState& panel = globals.search_panel;
    for (const char* hidden : {"套图夹", "编辑夹", "收藏夹", "本地编辑夹"}) {
        EXPECT_FALSE(visible(hidden)) << hidden;
    }
    EXPECT_TRUE(visible("搜索夹"));
    EXPECT_TRUE(selected("按钮_搜索"));
    EXPECT_FALSE(selected("按钮_套图"));
    EXPECT_EQ(box_text("搜索_搜索框"), Text{});
    // Mode 1 is the latest list.
    EXPECT_EQ(panel.search_mode, 1);
    EXPECT_EQ(panel.latest_list, site_list(address(latest_list_base(), 1)));
    expect_shows("ss_图片框", panel.latest_list, 1);
    EXPECT_EQ(panel.page, 1);
    EXPECT_EQ(panel.site_page, 1);
    EXPECT_EQ(panel.total, 4984);
    EXPECT_EQ(kit_text("搜索_页码"), gbk("1/4984"));
    // 39872 is 4984 pages of 8 pictures.
    EXPECT_EQ(kit_text("搜索_统计"), gbk("共找到39872张图片"));
    EXPECT_EQ(progress("搜索_进度条"), 100);
    EXPECT_EQ(flag("搜索_上一页"), 1);
    EXPECT_EQ(flag("搜索_下一页"), 0);
    // The last search's results wait for the next search to replace them.
    EXPECT_EQ(panel.search_list, search_list);
}

}  // namespace
