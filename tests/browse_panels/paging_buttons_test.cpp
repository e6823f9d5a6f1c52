/*
 * Checks how the paging buttons' flags follow from a panel's page and total, first as plain values
 * and then as written onto the main window. PagingButtonFlags hold previous, next, first and jump
 * in that order, where 0 enables a button and 1 disables it. In the sets rules an entry may be
 * left empty, meaning the button keeps whatever flag it had. The window tests set a panel's page
 * and total in the program globals, call that panel's update routine, then read back the
 * button_disabled properties and the jump box.
 */
#include "browse/paging_buttons.h"

#include "program/program_globals.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"

namespace {

constexpr int on = 0;   // enabled
constexpr int off = 1;  // disabled
// An empty optional marks a button the routine does not touch; only the sets rules produce it.
const std::optional<int> kept;

// All four are disabled unless 1 <= page <= total; inside that range previous and first follow
// page 1, next follows the last page, and jump stays enabled.
TEST(PagingButtonFlags, SearchAndTemplatesRules) {
    struct Case {
        int page, total;
        PagingButtonFlags flags;  // previous, next, first, jump
    } cases[] = {
        {1, 5, {off, on, off, on}},    // first page
        {3, 5, {on, on, on, on}},      // a middle page
        {5, 5, {on, off, on, on}},     // last page
        {1, 1, {off, off, off, on}},   // page 1 of 1: nothing to page to, the jump stays
        {1, 0, {off, off, off, off}},  // nothing to page through
        {6, 5, {off, off, off, off}},  // beyond the total
        {0, 5, {off, off, off, off}},  // below 1
        {0, 0, {off, off, off, off}},  // below 1, though equal to the total
        {-4, -4, {off, off, off, off}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paging_button_flags(c.page, c.total), c.flags) << c.page << "/" << c.total;
    }
}

// Each rule names only some buttons: page 1 disables previous and first and enables next, page
// equal to total disables next. For page 1 of 1 the second rule runs after the first, so next ends
// disabled.
TEST(PagingButtonFlags, SetsApplyOnlyTheFirstThreeRulesAndNeverNameTheJump) {
    struct Case {
        int page, total;
        PagingButtonFlags flags;
    } cases[] = {
        {1, 5, {off, on, off, kept}},     {3, 5, {on, on, on, kept}},
        {5, 5, {on, off, on, kept}},      {1, 1, {off, off, off, kept}},
        {1, 0, {off, on, off, kept}},  // page 1 rule alone: next stays enabled
        {0, 0, {on, off, on, kept}},   // page equals total
        {6, 5, {kept, kept, kept, kept}}, {0, 5, {kept, kept, kept, kept}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sets_paging_button_flags(c.page, c.total), c.flags) << c.page << "/" << c.total;
    }
}

class PagingButtonsOnTheWindow : public MainWindowTest {
  protected:
    static int flag(std::string_view button) {
        return property_int(main_window, button, property::button_disabled);
    }
    static void set_flags(std::initializer_list<std::string_view> buttons, int value) {
        for (std::string_view button : buttons) {
            set_property(main_window, button, property::button_disabled, value);
        }
    }
    static Text jump_box(std::string_view box) {
        return property_text(main_window, box, property::edit_content);
    }
};

// Page 1 of 66 gives off, on, off, on, which is the first-page case of the search and templates
// rules.
TEST_F(PagingButtonsOnTheWindow, EachRoutineSetsItsOwnPanelsButtonsAndEmptiesItsJumpBox) {
    struct Panel {
        void (*update)();
        int* page;
        int* total;
        const char* buttons[4];  // previous, next, first, jump
        const char* jump_box;
    } panels[] = {
        {search_update_paging_buttons,
         &globals.search_panel.page,
         &globals.search_panel.total,
         {"搜索_上一页", "搜索_下一页", "搜索_首页", "搜索_跳页"},
         "搜索_跳页编辑框"},
        {templates_update_paging_buttons,
         &globals.templates_panel.page,
         &globals.templates_panel.total,
         {"编辑_上一页", "编辑_下一页", "编辑_首页", "编辑_跳页"},
         "编辑_跳页编辑框"},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.jump_box);
        // The box holds text before the call, so an empty box afterwards shows the routine cleared
        // it.
        set_property(main_window, panel.jump_box, property::edit_content, gbk("12"));
        *panel.page = 1;
        *panel.total = 66;
        panel.update();
        EXPECT_EQ(flag(panel.buttons[0]), off);
        EXPECT_EQ(flag(panel.buttons[1]), on);
        EXPECT_EQ(flag(panel.buttons[2]), off);
        EXPECT_EQ(flag(panel.buttons[3]), on);
        EXPECT_EQ(jump_box(panel.jump_box), Text{});

        // A total of 0 (no pagination block) disables all four.
        *panel.total = 0;
        panel.update();
        for (const char* button : panel.buttons)
            EXPECT_EQ(flag(button), off) << button;
    }
    // The other panels are left alone.
    EXPECT_EQ(flag("套图_下一页"), on);
}

TEST_F(PagingButtonsOnTheWindow, SetsRoutineKeepsFlagsNoRuleNamesAndNeverTouchesTheJump) {
    const std::initializer_list<std::string_view> buttons = {"套图_上一页", "套图_下一页",
                                                             "套图_首页"};
    // The jump starts disabled so the check at the end shows the sets routine never enables it.
    set_flags({"套图_跳页"}, off);
    set_flags(buttons, off);
    // Page 7 is beyond total 5, so no rule applies and the three flags stay disabled.
    globals.sets_panel.page = 7;
    globals.sets_panel.total = 5;
    set_property(main_window, "套图_跳页编辑框", property::edit_content, gbk("7"));
    sets_update_paging_buttons();
    for (std::string_view button : buttons)
        EXPECT_EQ(flag(button), off) << button;
    EXPECT_EQ(jump_box("套图_跳页编辑框"), Text{});  // emptied even when no flag changes

    // Page 2 of 5 is a middle page, so all three buttons become enabled.
    globals.sets_panel.page = 2;
    sets_update_paging_buttons();
    for (std::string_view button : buttons)
        EXPECT_EQ(flag(button), on) << button;
    EXPECT_EQ(flag("套图_跳页"), off);
}

}  // namespace
