#include "web/regex_object.h"

#include <gtest/gtest.h>

#include "platform/com_apartment.h"
#include "tests/text_testing.h"

namespace {

const Text kCharsetPattern = raw(R"(<meta.+?charset=[^\w]?([-\w]+))");

// The charset that the page fetch reads from a page head: sub-match 1 of match 1.
Text declared_charset(const Text& head, bool case_sensitive = false) {
    regex_object regex = regex_create();
    EXPECT_TRUE(regex_execute(regex, kCharsetPattern, head, case_sensitive));
    Text charset = regex_submatch_text(regex, 1, 1);
    regex_destroy(regex);
    return charset;
}

TEST(RegexObject, FindsTheCharsetThatAPageDeclares) {
    EXPECT_EQ(declared_charset(raw(
                  R"(<head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">)")),
              raw("gb2312"));
    EXPECT_EQ(declared_charset(raw(R"(<meta charset="utf-8" />)")), raw("utf-8"));
    EXPECT_EQ(declared_charset(raw(R"(<META CHARSET="UTF-8">)")), raw("UTF-8"));
    EXPECT_EQ(declared_charset(raw(R"(<META CHARSET="UTF-8">)"), true), Text());
    // The dot never crosses a line feed, so a tag broken across lines is not seen.
    EXPECT_EQ(declared_charset(raw("<meta\ncharset=utf-8>")), Text());
    EXPECT_EQ(declared_charset(gbk("<title>表情</title><meta charset=gbk>")), raw("gbk"));
}

TEST(RegexObject, OptionsAndQuoteEscape) {
    regex_object regex = regex_create();
    ASSERT_TRUE(regex_execute(regex, gbk("a=#引号(\\w+)#引号"), raw(R"(a="x" a="y")"), false, true,
                              true, true));
    EXPECT_EQ(regex_get_pattern(regex), raw(R"x(a="(\w+)")x"));
    EXPECT_EQ(regex_match_count(regex), 2);
    EXPECT_EQ(regex_submatch_text(regex, 2, 1), raw("y"));

    // Without the escape the five bytes are matched as they stand.
    ASSERT_TRUE(regex_execute(regex, gbk("#引号"), gbk("a#引号b")));
    EXPECT_EQ(regex_match_text(regex, 1), gbk("#引号"));

    ASSERT_TRUE(regex_execute(regex, raw("^b"), raw("a\nb\nb"), false, false));
    EXPECT_EQ(regex_match_count(regex), 0);
    ASSERT_TRUE(regex_execute(regex, raw("^b"), raw("a\nb\nb"), false, true, false));
    EXPECT_EQ(regex_match_count(regex), 1);
    regex_destroy(regex);
}

TEST(RegexObject, ReadsGiveEmptyResultsWhenThereIsNothingToRead) {
    regex_object regex = regex_create();
    EXPECT_EQ(regex_get_pattern(regex), Text());
    EXPECT_EQ(regex_match_count(regex), 0);
    EXPECT_EQ(regex_submatch_count(regex), 0);
    EXPECT_EQ(regex_match_text(regex, 1), Text());
    EXPECT_EQ(regex_replace(regex, raw("x")), Text());

    // An invalid pattern: false, no matches, no replacement; its pattern is still kept.
    EXPECT_FALSE(regex_execute(regex, raw("(a"), raw("aaa")));
    EXPECT_EQ(regex_get_pattern(regex), raw("(a"));
    EXPECT_EQ(regex_match_count(regex), 0);
    EXPECT_EQ(regex_replace(regex, raw("x")), Text());

    ASSERT_TRUE(regex_execute(regex, raw("(a)(z)?"), raw("ba")));
    int position = 99;
    for (int number : {0, -1, 2, 1 << 30}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(regex_match_text(regex, number, &position), Text());
        EXPECT_EQ(position, -1);
        EXPECT_EQ(regex_submatch_text(regex, number, 1, &position), Text());
        EXPECT_EQ(position, -1);
    }
    for (int group : {0, -1, 3, 1 << 30}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(regex_submatch_text(regex, 1, group, &position), Text());
        EXPECT_EQ(position, -1);
    }
    EXPECT_EQ(regex_submatch_count(regex), 2);
    EXPECT_EQ(regex_submatch_text(regex, 1, 2, &position), Text());  // took no part
    EXPECT_EQ(position, -1);
    regex_destroy(regex);
}

TEST(RegexObject, MatchesSubmatchesPositionsAndReplace) {
    regex_object regex = regex_create();
    Text subject = gbk("中k=1 文k=22");
    ASSERT_TRUE(regex_execute(regex, raw(R"(K=(\d+))"), subject));
    ASSERT_EQ(regex_match_count(regex), 2);
    int position = -1;
    EXPECT_EQ(regex_match_text(regex, 2, &position), raw("k=22"));
    EXPECT_EQ(position, 8);  // a 0-based byte offset; Chinese characters take two bytes
    EXPECT_EQ(regex_submatch_text(regex, 2, 1, &position), raw("22"));
    EXPECT_EQ(position, 10);
    EXPECT_EQ(regex_replace(regex, raw("<$1>")), gbk("中<1> 文<22>"));
    EXPECT_EQ(regex_replace(regex), gbk("中 文"));
    regex_destroy(regex);
}

TEST(RegexObject, EachLifeIsOneNestedComPair) {
    ComApartmentCounters before = com_apartment_counters();
    {
        regex_object regex = regex_create();
        EXPECT_EQ(com_apartment_counters().depth, before.depth + 1);
        regex_noop_method(regex);
        regex_destroy(regex);  // never executed: still one uninitialisation
        EXPECT_EQ(com_apartment_counters().depth, before.depth);
        regex_destroy(regex);  // a second destruction undoes nothing more
    }
    ComApartmentCounters after = com_apartment_counters();
    EXPECT_EQ(after.depth, before.depth);
    EXPECT_EQ(after.total_inits, before.total_inits + 1);
    EXPECT_EQ(after.total_uninits, before.total_uninits + 1);

    // A record nobody destroyed is destroyed when it goes out of scope, once.
    { regex_object regex = regex_create(); }
    EXPECT_EQ(com_apartment_counters().total_uninits, before.total_uninits + 2);
    EXPECT_EQ(com_apartment_counters().depth, before.depth);
}

TEST(RegexObject, CopySharesResultsWithoutAComPairOfItsOwn) {
    ComApartmentCounters before = com_apartment_counters();
    regex_object regex = regex_create();
    ASSERT_TRUE(regex_execute(regex, raw("b+"), raw("abbc")));
    regex_object copy = regex_copy(regex);
    EXPECT_EQ(copy.operations, &regex_operations);
    EXPECT_EQ(copy.matches, regex.matches);
    EXPECT_EQ(regex_match_text(copy, 1), raw("bb"));
    EXPECT_EQ(regex_replace(copy, raw("-")), raw("a-c"));
    regex_destroy(regex);
    EXPECT_EQ(regex_match_text(copy, 1), raw("bb"));  // the copy keeps what it shares
    regex_destroy(copy);
    EXPECT_EQ(com_apartment_counters().total_inits, before.total_inits + 1);
    EXPECT_EQ(com_apartment_counters().total_uninits, before.total_uninits + 1);
}

TEST(RegexObject, OperationTableHoldsTheTenOperationsInSlotOrder) {
    regex_object regex = regex_create();
    const regex_operation_table& ops = *regex.operations;
    ASSERT_TRUE(ops.execute(regex, raw("(a)"), raw("xa"), false, true, true, false));
    EXPECT_EQ(ops.get_pattern(regex), raw("(a)"));
    EXPECT_EQ(ops.match_count(regex), 1);
    EXPECT_EQ(ops.match_text(regex, 1, nullptr), raw("a"));
    EXPECT_EQ(ops.submatch_text(regex, 1, 1, nullptr), raw("a"));
    EXPECT_EQ(ops.submatch_count(regex), 1);
    EXPECT_EQ(ops.replace(regex, raw("b")), raw("xb"));
    ops.noop_method(regex);
    regex_object copy = ops.copy(regex);
    EXPECT_EQ(ops.match_count(copy), 1);
    ops.destroy(regex);
    EXPECT_EQ(ops.match_count(regex), 0);
    // The slots are laid out as ten entries in this order.
    static_assert(offsetof(regex_operation_table, destroy) == 0);
    static_assert(offsetof(regex_operation_table, submatch_count) == 9 * sizeof(void (*)()));
}

}  // namespace
