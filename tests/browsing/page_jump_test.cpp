// The page jump: the box's text read as a page, and the jump on the three panels.
#include "browse/page_jump.h"

#include "program/tab_switching.h"

#include "tests/browsing/browsing_fixture.h"

namespace {

// Each case reads the box text against a page total. The page may fall below 1. box_text is set
// only when the box shows other text while jumping: an empty box gives page 1 and shows "1", and
// "100" is held to the total 66.
TEST(JumpTarget, TheBoxTextGivesThePage) {
    struct Case {
        const char* box;
        int total;
        int page;
        const char* box_while_jumping;  // nullptr: the box keeps its text
    } cases[] = {
        {"", 66, 1, "1"},
        {"0", 66, 1, "1"},
        {"20", 66, 20, nullptr},
        {"66", 66, 66, nullptr},
        {"100", 66, 66, "66"},
        {"3.7", 66, 3, nullptr},
        {"12abc", 66, 12, nullptr},
        {"１２", 66, 12, nullptr},  // full-width digits
        {" 7", 66, 7, nullptr},
        {"2e1", 66, 20, nullptr},  // read as a real, exponent included
        // Pages below 1: no site page is worked out from them.
        {"00", 66, 0, nullptr},
        {"0.5", 66, 0, nullptr},
        {"abc", 66, 0, nullptr},
        {"-3", 66, -3, nullptr},
        {"5", 0, 0, "0"},  // held to a total of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const JumpTarget target = read_jump_target(gbk(c.box), c.total);
        EXPECT_EQ(target.page, c.page);
        // A null expectation means box_text must be an empty optional, not an empty text.
        if (c.box_while_jumping) {
            EXPECT_EQ(target.box_text, gbk(c.box_while_jumping));
        } else {
            EXPECT_FALSE(target.box_text.has_value());
        }
    }
}

using PageJump = BrowsingTest;

// The site_page and first_entry columns follow from how many pages of 8 entries each site page
// holds. Templates have 15, so page 20 is site page 2 at entry (20 - 16) x 8 + 1 = 33. Latest has
// 8, so page 9 starts site page 2. Keyword search has 9, so page 11 is site page 2 at entry 9.
// Sets have 5, so page 7 is site page 2 at entry 9.
TEST_F(PageJump, JumpFetchesTheSitePageOfThePageAndShowsItsEntries) {
    enum class Panel { latest, search, sets, templates };
    struct Case {
        Panel panel;
        const char* box;
        bool by_enter;
        int page, site_page, first_entry;
        const char* label;
    } cases[] = {
        {Panel::templates, "20", false, 20, 2, 33, "20/66"},
        {Panel::templates, "100", true, 66, 5, 41, "66/66"},
        {Panel::templates, "15", false, 15, 1, 113, "15/66"},
        {Panel::latest, "9", true, 9, 2, 1, "9/4984"},
        {Panel::latest, "8", false, 8, 1, 57, "8/4984"},
        {Panel::latest, "", false, 1, 1, 1, "1/4984"},
        {Panel::latest, "3.7", true, 3, 1, 17, "3/4984"},
        {Panel::search, "1", false, 1, 1, 1, "1/46"},
        {Panel::search, "11", true, 11, 2, 9, "11/46"},
        {Panel::search, "10", false, 10, 2, 1, "10/46"},
        {Panel::sets, "7", false, 7, 2, 9, "7/595"},
        {Panel::sets, "0", true, 1, 1, 1, "1/595"},
    };
    // The keyword search's site pages are addressed from this base. The other panels use their
    // fixed list bases.
    globals.search_panel.more_results_address = more_results_base(gbk("表情"));
    // The sets and templates totals are set by hand, as no first load has run. This makes the
    // labels read 7/595 and holds the jump to 100 at page 66.
    globals.sets_panel.total = 595;
    globals.templates_panel.total = 66;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.by_enter ? " by Enter" : " by the button"));
        // Latest and keyword search share the search panel's state and its 搜索 controls.
        // search_mode 1 or 2 picks which of its two lists a jump fills, and the total is set per
        // case.
        const bool search = c.panel == Panel::latest || c.panel == Panel::search;
        globals.search_panel.search_mode = c.panel == Panel::latest ? 1 : 2;
        globals.search_panel.total = c.panel == Panel::latest ? 4984 : 46;
        const char* prefix = search ? "搜索" : c.panel == Panel::sets ? "套图" : "编辑";
        const std::string box = std::string(prefix) + "_跳页编辑框";
        const std::string button = std::string(prefix) + "_跳页";
        const std::string bar = std::string(prefix) + "_进度条";
        const Text base = c.panel == Panel::latest   ? latest_list_base()
                          : c.panel == Panel::search ? globals.search_panel.more_results_address
                          : c.panel == Panel::sets   ? sets_list_base()
                                                     : templates_list_base();
        switch_tab(search ? "按钮_搜索" : c.panel == Panel::sets ? "按钮_套图" : "按钮_编辑");
        // Jumps do not wait for a finished load.
        set_progress(bar, 10);
        set_box(box, gbk(c.box));

        if (c.by_enter) {
            type_key(box, Qt::Key_Return);
        } else {
            click(button);
        }

        const SearchPanelState& s = globals.search_panel;
        const PanelState& other =
            c.panel == Panel::sets ? globals.sets_panel : globals.templates_panel;
        const TextList& list = c.panel == Panel::latest   ? s.latest_list
                               : c.panel == Panel::search ? s.search_list
                                                          : other.picture_list;
        // The panel's list must be the whole list of the computed site page, fetched from its
        // base.
        EXPECT_EQ(list, site_list(address(base, c.site_page)));
        // ss, tt and sc prefix the picture boxes of the search, sets and templates panels, which
        // must show the list from first_entry on.
        expect_shows(std::string(search                   ? "ss"
                                 : c.panel == Panel::sets ? "tt"
                                                          : "sc") +
                         "_图片框",
                     list, c.first_entry);
        EXPECT_EQ(search ? s.page : other.page, c.page);
        EXPECT_EQ(search ? s.site_page : other.site_page, c.site_page);
        EXPECT_EQ(kit_text(std::string(prefix) + "_页码"), gbk(c.label));
        // After the jump the load reads finished, the box is emptied and the button is enabled
        // again, whether Enter or the button started it.
        EXPECT_EQ(progress(bar), 100);
        EXPECT_EQ(box_text(box), Text{});
        EXPECT_EQ(flag(button), 0);
    }
}

// EventWatch records the box text and button flag at each event handled while the fetch runs. This
// shows the clamped 66 and the disabled button mid-jump, not only after it.
TEST_F(PageJump, BoxShowsTheClampedPageAndTheButtonIsDisabledWhileTheJumpFetches) {
    globals.templates_panel.total = 66;
    set_box("编辑_跳页编辑框", gbk("100"));
    std::vector<std::pair<Text, int>> seen;
    {
        EventWatch watch(
            [&] { seen.emplace_back(box_text("编辑_跳页编辑框"), flag("编辑_跳页")); });
        click("编辑_跳页");
    }
    // Without a recorded event the loop below would check nothing.
    ASSERT_FALSE(seen.empty());
    for (const auto& [box, disabled] : seen) {
        EXPECT_EQ(box, gbk("66"));
        EXPECT_EQ(disabled, 1);
    }
    EXPECT_EQ(box_text("编辑_跳页编辑框"), Text{});
    EXPECT_EQ(globals.templates_panel.page, 66);
}

// abc, 00 and -3 give pages 0, 0 and -3 in the first table, and none of these maps to a site page.
TEST_F(PageJump, ABoxGivingNoPageAndOtherKeysLeaveThePanelAsItIs) {
    SearchPanelState& panel = globals.search_panel;
    // A reversed list is one no site page holds, so any refetch would replace it and fail the
    // check.
    const TextList stored = reversed(panel.latest_list);
    panel.latest_list = stored;
    const ByteSet shown = picture(1);
    for (const char* box : {"abc", "00", "-3"}) {
        SCOPED_TRACE(box);
        set_box("搜索_跳页编辑框", gbk(box));
        click("搜索_跳页");
        EXPECT_EQ(panel.latest_list, stored);
        EXPECT_EQ(panel.page, 1);
        EXPECT_EQ(picture(1), shown);
        // Even with no jump, the load reads finished, the box is emptied and the button stays
        // enabled.
        EXPECT_EQ(progress("搜索_进度条"), 100);
        EXPECT_EQ(box_text("搜索_跳页编辑框"), Text{});
        EXPECT_EQ(flag("搜索_跳页"), 0);
    }
    // A digit typed into the box is only typed.
    type_text("搜索_跳页编辑框", "5");
    EXPECT_EQ(box_text("搜索_跳页编辑框"), gbk("5"));
    // Typing alone neither changes the page nor refetches the list.
    EXPECT_EQ(panel.page, 1);
    EXPECT_EQ(panel.latest_list, stored);
}

}  // namespace
