// Previous, next and first on the three panels against the local site.
#include "tests/browsing/browsing_fixture.h"

namespace {

using PageTurns = BrowsingTest;

// Latest and keyword search are two modes of the one search panel; sets and templates each have
// their own panel.
enum class Panel { latest, search, sets, templates };

struct PanelUnderTest {
    const char* box_prefix;
    const char* progress_bar;
    const char* status_label;
    const char* page_label;
    const char* jump_box;
};

// Latest and keyword search fall to the default, as they share the 搜索 controls and the ss picture
// boxes.
PanelUnderTest controls_of(Panel panel) {
    switch (panel) {
        case Panel::sets:
            return {"tt_图片框", "套图_进度条", "套图_载入状态", "套图_页码", "套图_跳页编辑框"};
        case Panel::templates:
            return {"sc_图片框", "编辑_进度条", "编辑_载入状态", "编辑_页码", "编辑_跳页编辑框"};
        default:
            return {"ss_图片框", "搜索_进度条", "搜索_载入状态", "搜索_页码", "搜索_跳页编辑框"};
    }
}

// The site page base of a panel; the keyword search's is that of 表情 (375 results).
Text base_of(Panel panel) {
    switch (panel) {
        case Panel::latest:
            return latest_list_base();
        case Panel::search:
            return more_results_base(gbk("表情"));
        case Panel::sets:
            return sets_list_base();
        case Panel::templates:
            return templates_list_base();
    }
    return {};
}

// These are references into globals, so a test reads and writes any panel's list and paging
// numbers alike. Latest and search both map page, site page and total onto the search panel's
// fields.
struct PanelView {
    TextList& list;
    int& page;
    int& site_page;
    int& total;
};

// Puts a panel on page p of site page s as if paging had led there, with its load finished.
PanelView put_panel_on(Panel panel, int page, int site_page, int total) {
    SearchPanelState& search = globals.search_panel;
    PanelState& other = panel == Panel::sets ? globals.sets_panel : globals.templates_panel;
    PanelView view =
        panel == Panel::latest
            ? PanelView{search.latest_list, search.page, search.site_page, search.total}
        : panel == Panel::search
            ? PanelView{search.search_list, search.page, search.site_page, search.total}
            : PanelView{other.picture_list, other.page, other.site_page, other.total};
    // Keyword search pages are read in mode 2 from the more-results base of 表情.
    if (panel == Panel::search) {
        search.search_mode = 2;
        search.more_results_address = base_of(Panel::search);
    }
    // Site page 1 of a keyword search is its plain search page.
    view.list = panel == Panel::search && site_page == 1
                    ? site_list(search_page_address(gbk("表情")))
                    : site_list(address(base_of(panel), site_page));
    view.page = page;
    view.site_page = site_page;
    view.total = total;
    // Progress 100 marks a finished load. Turns other than the templates first button wait for it,
    // as a later test shows.
    set_property(main_window, controls_of(panel).progress_bar, property::progress_position, 100);
    // A flag of 0 enables previous, next and first, so each case starts from the same button
    // state.
    for (const char* button : {"_上一页", "_下一页", "_首页"}) {
        const char* prefix = panel == Panel::sets        ? "套图"
                             : panel == Panel::templates ? "编辑"
                                                         : "搜索";
        set_property(main_window, std::string(prefix) + button, property::button_disabled, 0);
    }
    return view;
}

// Each page has 8 entries. A site page holds 8 pages for latest, 9 for keyword search, 5 for sets
// and 15 for templates. So next from latest page 8, the last of site page 1, fetches site page 2.
// Previous from page 9 returns to page 8 at entry 57. Next from page 3 stays in site page 1 at
// entry 25. First fetches site page 1 even from page 2 of it.
TEST_F(PageTurns, TurnsFetchASitePageOnlyAcrossItsBoundary) {
    struct Case {
        Panel panel;
        const char* button;
        int page, site_page, total;
        int new_site_page;  // 0: the stored list is used, nothing fetched
        int first_entry;
        const char* label;
    } cases[] = {
        {Panel::latest, "搜索_下一页", 8, 1, 4984, 2, 1, "9/4984"},
        {Panel::latest, "搜索_上一页", 9, 2, 4984, 1, 57, "8/4984"},
        {Panel::latest, "搜索_下一页", 3, 1, 4984, 0, 25, "4/4984"},
        {Panel::latest, "搜索_上一页", 3, 1, 4984, 0, 9, "2/4984"},
        {Panel::latest, "搜索_首页", 9, 2, 4984, 1, 1, "1/4984"},
        {Panel::latest, "搜索_首页", 2, 1, 4984, 1, 1, "1/4984"},
        {Panel::search, "搜索_下一页", 9, 1, 46, 2, 1, "10/46"},
        {Panel::search, "搜索_上一页", 10, 2, 46, 1, 65, "9/46"},
        {Panel::search, "搜索_下一页", 4, 1, 46, 0, 33, "5/46"},
        {Panel::search, "搜索_首页", 5, 1, 46, 1, 1, "1/46"},
        {Panel::sets, "套图_下一页", 5, 1, 595, 2, 1, "6/595"},
        {Panel::sets, "套图_上一页", 6, 2, 595, 1, 33, "5/595"},
        {Panel::sets, "套图_下一页", 2, 1, 595, 0, 17, "3/595"},
        {Panel::sets, "套图_首页", 7, 2, 595, 1, 1, "1/595"},
        {Panel::templates, "编辑_下一页", 15, 1, 66, 2, 1, "16/66"},
        {Panel::templates, "编辑_上一页", 16, 2, 66, 1, 113, "15/66"},
        {Panel::templates, "编辑_上一页", 20, 2, 66, 0, 25, "19/66"},
        {Panel::templates, "编辑_首页", 20, 2, 66, 1, 1, "1/66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from page " + std::to_string(c.page));
        const PanelView view = put_panel_on(c.panel, c.page, c.site_page, c.total);
        // A list no site page holds: a turn within the site page must show from it.
        const TextList stored = reversed(view.list);
        view.list = stored;
        const PanelUnderTest controls = controls_of(c.panel);
        // The turn must empty this 7 from the jump box, not jump to it.
        set_box(controls.jump_box, gbk("7"));

        click(c.button);

        // With nothing fetched, the site page stays where it was.
        const int expected_site_page = c.new_site_page ? c.new_site_page : c.site_page;
        // Every site page a keyword search fetches is one of its more-results pages.
        const TextList expected =
            c.new_site_page == 0 ? stored : site_list(address(base_of(c.panel), c.new_site_page));
        EXPECT_EQ(view.list, expected);
        expect_shows(controls.box_prefix, view.list, c.first_entry);
        EXPECT_EQ(view.site_page, expected_site_page);
        EXPECT_EQ(kit_text(controls.page_label), gbk(c.label));
        // No turn changes the total.
        EXPECT_EQ(view.total, c.total);
        EXPECT_EQ(progress(controls.progress_bar), 100);
        EXPECT_EQ(kit_text(controls.status_label), gbk("完毕"));
        // The button-state routine has the last word: only first is disabled on page 1.
        const bool first = std::string(c.button).find("首页") != std::string::npos;
        EXPECT_EQ(flag(c.button), first ? 1 : 0);
        EXPECT_EQ(box_text(controls.jump_box), Text{});
    }
}

// Progress 10 marks an unfinished load. Every turn then does nothing, except the templates first
// button, which loads page 1 anyway.
TEST_F(PageTurns, WaitForTheLastLoadToFinishButTheTemplatesFirstButton) {
    struct Case {
        Panel panel;
        const char* button;
        bool runs;
    } cases[] = {
        {Panel::latest, "搜索_下一页", false},    {Panel::latest, "搜索_上一页", false},
        {Panel::latest, "搜索_首页", false},      {Panel::sets, "套图_下一页", false},
        {Panel::sets, "套图_上一页", false},      {Panel::sets, "套图_首页", false},
        {Panel::templates, "编辑_下一页", false}, {Panel::templates, "编辑_上一页", false},
        {Panel::templates, "编辑_首页", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Page 5 of site page 1 with a total of 66 fits every panel, so a turn that ran would move
        // off it.
        const PanelView view = put_panel_on(c.panel, 5, 1, 66);
        const TextList stored = reversed(view.list);
        view.list = stored;
        const PanelUnderTest controls = controls_of(c.panel);
        set_progress(controls.progress_bar, 10);
        set_box(controls.jump_box, gbk("7"));

        click(c.button);

        if (c.runs) {
            EXPECT_EQ(view.page, 1);
            EXPECT_EQ(view.list, site_list(address(base_of(c.panel), 1)));
            EXPECT_EQ(progress(controls.progress_bar), 100);
        } else {
            EXPECT_EQ(view.page, 5);
            EXPECT_EQ(view.site_page, 1);
            EXPECT_EQ(view.list, stored);
            EXPECT_EQ(progress(controls.progress_bar), 10);
        }
        // The button-state routine ran either way: page 5 of 66 enables all, empties the box.
        EXPECT_EQ(flag(c.button), c.runs ? 1 : 0);
        EXPECT_EQ(box_text(controls.jump_box), Text{});
    }
}

// Each start is the last page of its site page, so next must fetch. Latest page 16 ends site page
// 2 at 8 pages each. Templates page 15 ends site page 1 at 15 each. Sets page 15 ends site page 3
// at 5 each.
TEST_F(PageTurns, OwnButtonIsDisabledWhileTheTurnFetchesAndTheSetsPanelShowsLoadingLate) {
    struct Case {
        Panel panel;
        const char* button;
        const char* progress_bar;
        int last_page_of_its_site_page, site_page;
        int progress_during_fetch;
    } cases[] = {
        {Panel::latest, "搜索_下一页", "搜索_进度条", 16, 2, 10},
        {Panel::templates, "编辑_下一页", "编辑_进度条", 15, 1, 10},
        // The sets panel writes its low position only once the list page has arrived.
        {Panel::sets, "套图_下一页", "套图_进度条", 15, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        put_panel_on(c.panel, c.last_page_of_its_site_page, c.site_page, 66);
        std::vector<std::pair<int, int>> seen;  // (own button's flag, progress) while waiting
        {
            // Each event handled while the fetch runs records the own button's flag and the
            // progress position.
            EventWatch watch([&] { seen.emplace_back(flag(c.button), progress(c.progress_bar)); });
            click(c.button);
        }
        ASSERT_FALSE(seen.empty());
        for (const auto& [disabled, position] : seen) {
            EXPECT_EQ(disabled, 1);
            EXPECT_EQ(position, c.progress_during_fetch);
        }
        // After the fetch the own button is enabled again.
        EXPECT_EQ(flag(c.button), 0);
    }
}

// Pointing the site at an unused local host makes the fetch of site page 2 fail.
TEST_F(PageTurns, AListPageThatCannotBeFetchedLeavesAnEmptyListOnTheNewPage) {
    const PanelView view = put_panel_on(Panel::latest, 8, 1, 4984);
    const ByteSet shown = picture(1);
    use_site_hosts(unused_local_host());

    click("搜索_下一页");

    // The turn still moves to page 9 of site page 2 with an empty list, and picture 1 keeps what
    // it showed.
    EXPECT_EQ(view.list.count(), 0);
    EXPECT_EQ(view.page, 9);
    EXPECT_EQ(view.site_page, 2);
    EXPECT_EQ(kit_text("搜索_页码"), gbk("9/4984"));
    EXPECT_EQ(picture(1), shown);
    // The fill marks the load over, so paging goes on.
    EXPECT_EQ(progress("搜索_进度条"), 100);
}

}  // namespace
