// The keyword search against the local site, whose counts are known (docs/site.md).
#include "browse/keyword_search.h"

#include "runtime/text_ops.h"
#include "tests/browsing/browsing_fixture.h"

namespace {

// A page with no marker reads as 0, and so does marker text holding no number.
TEST(SearchResultCount, ReadsTheCountBetweenItsMarkers) {
    struct Case {
        const char* page;
        int count;
    } cases[] = {
        {"<a>查看更多 <span>（48条）</span></a>", 48},
        {"查看更多 <span>（7条）</span>", 7},
        {"查看更多 <span>（很多条）</span>", 0},
        {"查看更多<span>（48条）</span>", 0},  // the blank belongs to the marker
        {"no results", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search_result_count(gbk(c.page)), c.count) << c.page;
    }
}

using KeywordSearch = BrowsingTest;

// The total is the result count divided by 8, rounded down: 375 / 8 gives 46 and 8 / 8 gives 1.
// The last keyword has no eight results, so it is cut back to its first three characters.
TEST_F(KeywordSearch, ShortensTheKeywordUntilEightResultsAndShowsTheirFirstPage) {
    struct Case {
        const char* keyword;
        bool by_enter;  // else by the magnifier
        const char* prefix;
        const char* count_label;
        int total;
        const char* page_label;
        int next_disabled;
    } cases[] = {
        {"熊猫头", true, "熊猫头", "共搜索到48张", 6, "1/6", 0},
        {"猫", false, "猫", "共搜索到72张", 9, "1/9", 0},
        {"表情", true, "表情", "共搜索到375张", 46, "1/46", 0},
        {"西瓜", false, "西瓜", "共搜索到8张", 1, "1/1", 1},
        {"熊猫头摸鱼", true, "熊猫头", "共搜索到48张", 6, "1/6", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The jump box is filled first so the empty box checked later shows the search cleared it.
        set_box("搜索_跳页编辑框", gbk("3"));
        set_box("搜索_搜索框", gbk(c.keyword));
        if (c.by_enter) {
            type_key("搜索_搜索框", Qt::Key_Return);
        } else {
            press(main_window, "搜索_搜索按钮", 5, 5);
        }

        const SearchPanelState& panel = globals.search_panel;
        EXPECT_TRUE(services.message_boxes.empty());
        // Mode 2 marks a keyword listing; after a failed search the panel is back at mode 1.
        EXPECT_EQ(panel.search_mode, 2);
        EXPECT_EQ(panel.keyword_prefix, gbk(c.prefix));
        EXPECT_EQ(panel.more_results_address, more_results_base(gbk(c.prefix)));
        // The stored list must match what the site's search page for the shortened prefix lists.
        EXPECT_EQ(panel.search_list, site_list(search_page_address(gbk(c.prefix))));
        expect_shows("ss_图片框", panel.search_list, 1);
        EXPECT_EQ(panel.total, c.total);
        EXPECT_EQ(panel.page, 1);
        EXPECT_EQ(panel.site_page, 1);
        EXPECT_EQ(kit_text("搜索_统计"), gbk(c.count_label));
        EXPECT_EQ(kit_text("搜索_页码"), gbk(c.page_label));
        EXPECT_EQ(progress("搜索_进度条"), 100);
        EXPECT_EQ(kit_text("搜索_载入状态"), gbk("完毕"));
        // Page 1: previous and first disabled (on page 1 of 1 next too).
        EXPECT_EQ(flag("搜索_上一页"), 1);
        EXPECT_EQ(flag("搜索_首页"), 1);
        EXPECT_EQ(flag("搜索_下一页"), c.next_disabled);
        EXPECT_EQ(flag("搜索_跳页"), 0);
        EXPECT_EQ(box_text("搜索_跳页编辑框"), Text{});
        // Only the 西瓜 case has a single page.
        if (c.total == 1) {
            // Page 1 of 1: previous and first raise nothing, and the jump still works.
            click("搜索_上一页");
            click("搜索_首页");
            EXPECT_EQ(panel.page, 1);
            EXPECT_EQ(kit_text("搜索_页码"), gbk("1/1"));
            click("搜索_跳页");
            EXPECT_EQ(kit_text("搜索_页码"), gbk("1/1"));
            EXPECT_EQ(flag("搜索_跳页"), 0);
        }
    }
}

TEST_F(KeywordSearch, TriesOnePrefixPerByteAndReportsWhenNoneReachesEight) {
    // A copy of the panel is taken before the search so it can be compared once the search has
    // failed.
    const SearchPanelState before = globals.search_panel;
    const ByteSet shown = picture(1);
    std::vector<Text> tried;
    {
        // The prefix is read each time the handler processes events; repeats in a row are dropped,
        // so each prefix tried is recorded once.
        EventWatch watch([&] {
            const Text prefix = globals.search_panel.keyword_prefix;
            if (tried.empty() || tried.back() != prefix) tried.push_back(prefix);
        });
        set_box("搜索_搜索框", gbk("柠檬"));  // 7 results, one short
        type_key("搜索_搜索框", Qt::Key_Return);
    }
    const Text lemons = gbk("柠檬");
    // Four bytes, four prefixes; two of them end in half a character.
    EXPECT_EQ(tried, (std::vector<Text>{lemons, text_left(lemons, 3), text_left(lemons, 2),
                                        text_left(lemons, 1)}));
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text, gbk("没有搜索到内容，换个关键词试试吧"));

    // The earlier listing stays, and stays usable: its mode is back and its load over.
    const SearchPanelState& after = globals.search_panel;
    EXPECT_EQ(after.search_mode, 1);
    EXPECT_EQ(after.latest_list, before.latest_list);
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.total, before.total);
    EXPECT_EQ(picture(1), shown);
    // These are the latest list's figures: 4984 pages of 8 pictures, 4984 * 8 = 39872.
    EXPECT_EQ(kit_text("搜索_页码"), gbk("1/4984"));
    EXPECT_EQ(kit_text("搜索_统计"), gbk("共找到39872张图片"));
    EXPECT_EQ(progress("搜索_进度条"), 100);
    EXPECT_EQ(flag("搜索_下一页"), 0);
}

// With the box empty, the message appears but events are never processed, so no fetch took place.
TEST_F(KeywordSearch, AnEmptyBoxFetchesNothingAndOtherKeysOnlyType) {
    int events = 0;
    {
        EventWatch watch([&] { ++events; });
        press(main_window, "搜索_搜索按钮", 5, 5);
    }
    EXPECT_EQ(events, 0) << "no page was fetched";
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text, gbk("没有搜索到内容，换个关键词试试吧"));

    // Plain letters are only typed into the box: they raise no new message and leave the mode at
    // 1.
    type_text("搜索_搜索框", "ab");
    EXPECT_EQ(box_text("搜索_搜索框"), gbk("ab"));
    EXPECT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(globals.search_panel.search_mode, 1);
}

TEST_F(KeywordSearch, PagingAfterASearchTurnsThroughItsResults) {
    set_box("搜索_搜索框", gbk("表情"));
    type_key("搜索_搜索框", Qt::Key_Return);
    // The list is copied before paging, so the next page is checked against the plain search
    // page's entries 9 to 16.
    const TextList plain = globals.search_panel.search_list;
    click("搜索_下一页");
    expect_shows("ss_图片框", plain, 9);
    EXPECT_EQ(kit_text("搜索_页码"), gbk("2/46"));
    // First fetches the more-results list's first page, not the plain search page.
    click("搜索_首页");
    EXPECT_EQ(globals.search_panel.search_list,
              site_list(address(more_results_base(gbk("表情")), 1)));
    EXPECT_EQ(kit_text("搜索_页码"), gbk("1/46"));
}

}  // namespace
