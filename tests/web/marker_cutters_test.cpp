#include "web/marker_cutters.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/process_events.h"
#include "tests/text_testing.h"

namespace {

// Counts process_events calls for the lifetime of the fixture.
class EventCount : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = set_process_events_hook([this] { ++calls_; });
    }
    void TearDown() override { set_process_events_hook(std::move(previous_)); }
    int calls_ = 0;

  private:
    std::function<void()> previous_;
};

using Strings = std::vector<std::string>;

TEST(TextBetween, CutsBetweenFirstLeftAndNextRight) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* expected;
    } cases[] = {
        {"x[b]y", "[", "]", "b"},   {"x[]y", "[", "]", ""},  // markers touch
        {"x[b y", "[", "]", ""},                             // right marker missing
        {"]x[b", "[", "]", ""},      // right marker only before the left one
        {"L1L2R", "L", "R", "1L2"},  // the first left marker counts
        {"<<a>>", "<<", ">>", "a"}, {"", "[", "]", ""},
        {"x[b]y", "", "]", ""},  // empty markers cut nothing
        {"x[b]y", "[", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_between(raw(c.text), raw(c.left), raw(c.right)), raw(c.expected))
            << c.text << " " << c.left << " " << c.right;
    }
}

TEST(TextBetween, LetterCaseExactUnlessAsked) {
    const Text page = raw("<img src=\"a.gif\">");
    EXPECT_EQ(text_between(page, raw("<IMG SRC=\""), raw("\"")), Text());
    EXPECT_EQ(text_between(page, raw("<IMG SRC=\""), raw("\""), 0, true), raw("a.gif"));
    EXPECT_EQ(text_between(raw("aXbxc"), raw("a"), raw("x"), 0, true), raw(""));
    EXPECT_EQ(text_between(raw("aXbxc"), raw("a"), raw("x")), raw("Xb"));
}

TEST(TextBetween, StartPosition) {
    const Text text = raw("[a][b]");
    EXPECT_EQ(text_between(text, raw("["), raw("]"), -5), raw("a"));
    EXPECT_EQ(text_between(text, raw("["), raw("]"), 1), raw("a"));
    EXPECT_EQ(text_between(text, raw("["), raw("]"), 2), raw("b"));
    EXPECT_EQ(text_between(text, raw("["), raw("]"), 7), Text());
    EXPECT_EQ(text_between(text, raw("["), raw("]"), 2147483647), Text());
}

TEST(TextBetween, QuoteEscapeStandsForDoubleQuote) {
    const Text tag = raw("<img data-original=\"http://x/a.gif\" class=\"lazy\">");
    EXPECT_EQ(text_between(tag, gbk("data-original=#引号"), gbk("#引号")), raw("http://x/a.gif"));
    // Where the page holds the escape literally, it is not found as such.
    EXPECT_EQ(text_between(gbk("k=#引号v#引号"), gbk("k=#引号"), gbk("#引号")), Text());
}

TEST(TextBetween, MarkersMatchOnlyWhereACharacterBegins) {
    // B0 41 is one GBK character whose second byte is the letter A.
    const Text text =
        raw("\xB0"
            "AxA]");
    EXPECT_EQ(text_between(text, raw("A"), raw("]")), raw(""));
    EXPECT_EQ(text_between(gbk("公告：你好。"), gbk("公告："), gbk("。")), gbk("你好"));
}

TEST(TextBetween, AnyBytesAreSafe) {
    // 81 5D is one character, so the first "]" after "[" belongs to it.
    const Text broken = raw(std::string("\xFF\x00[\x81]]", 6));
    EXPECT_EQ(text_between(broken, raw("["), raw("]")), raw("\x81]"));
    EXPECT_EQ(text_between(raw("\x81"), raw("\x81"), raw("\x81")), Text());
}

TEST_F(EventCount, CollectSkipsBlankItemsAndCountsThreeEventsPerPair) {
    TextList items{raw("stale")};
    EXPECT_EQ(
        collect_all_between(raw("<a> x </a><a>   </a><a>y</a>"), raw("<a>"), raw("</a>"), items),
        2);
    EXPECT_EQ(as_strings(items), (Strings{"x", "y"}));
    EXPECT_EQ(calls_, 9);  // three pairs found; the failing fourth search processes none
}

TEST_F(EventCount, MaxLengthCountsWholeItemAndAddsOneEventPerItem) {
    TextList items;
    // "abcd" is 4 bytes, "abcde" is 5, the blank pair gives no item.
    EXPECT_EQ(collect_all_between(raw("[abcd][abcde][ ]"), raw("["), raw("]"), items, false, 5), 1);
    EXPECT_EQ(as_strings(items), (Strings{"abcd"}));
    EXPECT_EQ(calls_, 3 * 3 + 2);
    calls_ = 0;
    // Prefix, suffix and kept markers count toward the limit.
    EXPECT_EQ(collect_all_between(raw("[ab]"), raw("["), raw("]"), items, false, 5, raw("<"),
                                  raw(">"), true),
              0);
    EXPECT_EQ(collect_all_between(raw("[ab]"), raw("["), raw("]"), items, false, 6, raw("<"),
                                  raw(">"), true),
              1);
    EXPECT_EQ(as_strings(items), (Strings{"[<ab>"}));
}

TEST(CollectAllBetween, TrimsBlanksButKeepsLineBreaksAndTabs) {
    TextList items;
    collect_all_between(gbk("[　 a\t]|[\nb 　]"), raw("["), raw("]"), items);
    EXPECT_EQ(items, (TextList{raw("a\t"), raw("\nb")}));
}

TEST(CollectAllBetween, LetterCaseAnyByDefaultExactWhenAsked) {
    TextList items;
    EXPECT_EQ(collect_all_between(raw("<IMG src=1><img src=2>"), raw("<img"), raw(">"), items), 2);
    EXPECT_EQ(as_strings(items), (Strings{"src=1", "src=2"}));
    EXPECT_EQ(
        collect_all_between(raw("<IMG src=1><img src=2>"), raw("<img"), raw(">"), items, true), 1);
    EXPECT_EQ(as_strings(items), (Strings{"src=2"}));
}

TEST(CollectAllBetween, SameMarkersGiveEveryNonBlankPiece) {
    TextList items;
    EXPECT_EQ(collect_all_between(raw("|a|b| |c|"), raw("|"), raw("|"), items), 3);
    EXPECT_EQ(as_strings(items), (Strings{"a", "b", "c"}));
}

TEST(CollectAllBetween, PrefixSuffixAndKeptMarkersAsPassed) {
    TextList items;
    collect_all_between(raw("<B>x</B><b></b>"), raw("<b>"), raw("</b>"), items, false, 0,
                        raw("http:"), raw("!"), true, true);
    // The blank pair becomes an item through the prefix; markers are written as passed.
    EXPECT_EQ(as_strings(items), (Strings{"<b>http:x!</b>", "<b>http:!</b>"}));
}

TEST(CollectAllBetween, QuoteEscapeIsLiteralHere) {
    TextList items;
    EXPECT_EQ(collect_all_between(raw("a=\"1\""), gbk("a=#引号"), gbk("#引号"), items), 0);
    EXPECT_EQ(collect_all_between(gbk("a=#引号1#引号"), gbk("a=#引号"), gbk("#引号"), items), 1);
    EXPECT_EQ(as_strings(items), (Strings{"1"}));
}

TEST_F(EventCount, StartBeyondTextOrEmptyMarkerGivesNothing) {
    TextList items{raw("stale")};
    EXPECT_EQ(collect_all_between(raw("[a]"), raw("["), raw("]"), items, false, 0, {}, {}, false,
                                  false, 100),
              0);
    EXPECT_TRUE(items.empty());
    items.append(raw("stale"));
    EXPECT_EQ(collect_all_between(raw("[a][b]"), raw("["), raw("]"), items, false, 0, {}, {}, false,
                                  false, 2),
              1);
    EXPECT_EQ(as_strings(items), (Strings{"b"}));
    calls_ = 0;
    for (const auto& [left, right] : {std::pair{"", "]"}, {"[", ""}, {"", ""}}) {
        items.append(raw("stale"));
        EXPECT_EQ(collect_all_between(raw("[a]"), raw(left), raw(right), items), 0);
        EXPECT_TRUE(items.empty());
    }
    EXPECT_EQ(calls_, 0);
}

TEST(CollectAllBetween, LongTextIsScannedOnce) {
    std::string page;
    for (int i = 0; i < 20000; ++i)
        page += "<li>page=" + std::to_string(i) + "\"</li>";
    TextList items;
    EXPECT_EQ(collect_all_between(raw(page), raw("page="), raw("\""), items), 20000);
    EXPECT_EQ(items.at(20000), raw("19999"));
}

TEST(CollectAllBetween, AnyBytesAreSafe) {
    TextList items;
    // 81 5D is one character: the first pair runs to the second "]".
    EXPECT_EQ(collect_all_between(raw(std::string("[\x81][\0]\xFE", 7)), raw("["), raw("]"), items),
              1);
    EXPECT_EQ(items.at(1), raw(std::string("\x81][\0", 4)));
    EXPECT_EQ(collect_all_between(raw("[\x81"), raw("["), raw("\x81"), items), 0);
    EXPECT_EQ(collect_all_between(Text(), raw("["), raw("]"), items), 0);
}

}  // namespace
