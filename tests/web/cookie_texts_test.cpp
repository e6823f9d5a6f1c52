/*
 * Pins the cookie text helpers with tables of input and expected output. The helpers gather
 * Set-Cookie values from header lines, merge a cookie text with new cookies, read cookie names,
 * drop repeated parts of a separated text and find a text in a list. One test checks through the
 * process-events hook that merging and gathering never call it.
 */
#include "web/cookie_texts.h"

#include <gtest/gtest.h>

#include "runtime/process_events.h"
#include "tests/text_testing.h"

namespace {

// Passes each item through raw, so header lines keep their bytes exactly as written.
TextList lines(std::initializer_list<const char*> items) {
    TextList list;
    for (const char* item : items)
        list.append(raw(item));
    return list;
}

TEST(GatherCookies, ValuesOfSetCookieLinesJoined) {
    struct Case {
        TextList header_lines;
        const char* expected;
    } cases[] = {
        // Attributes after the first ";" go; a line without ";" is the value whole.
        {lines({"HTTP/1.1 200 OK", "Set-Cookie: theme=dark; path=/; HttpOnly",
                "Set-Cookie: lang=zh", ""}),
         "theme=dark; lang=zh"},
        {lines({"HTTP/1.1 200 OK", "Content-Type: text/html", ""}), ""},
        {TextList{}, ""},
        // A Set-Cookie2 header with ";" has no "Set-Cookie:": an empty item stays.
        {lines({"Set-Cookie: a=1; path=/", "Set-Cookie2: b=2; Version=1", "Set-Cookie: c=3"}),
         "a=1; ; c=3"},
        // Without ";" every "Set-Cookie:" goes in any letter case; the rest stays.
        {lines({"Set-Cookie: x=1 SET-COOKIE:y"}), "x=1 y"},
        {lines({"Set-Cookie:   "}), ""},
    };
    // The expected text is streamed into the message, so a failure shows which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(gather_cookies(c.header_lines), raw(c.expected)) << c.expected;
}

// Each gathered value is followed by "; ". finish_gathered_cookies drops the last separator, and
// an empty text stays empty.
TEST(GatherCookies, LineStepsInterleave) {
    Text gathered;
    gather_cookie_line(raw("Set-Cookie: a=1; path=/"), gathered);
    gather_cookie_line(raw("Server: x"), gathered);
    gather_cookie_line(raw("Set-Cookie: b=2"), gathered);
    EXPECT_EQ(gathered, raw("a=1; b=2; "));
    EXPECT_EQ(finish_gathered_cookies(gathered), raw("a=1; b=2"));
    EXPECT_EQ(finish_gathered_cookies(Text()), Text());
}

// Each case checks the returned merge, the same merge written back into cookies, and new_cookies
// rewritten with ";" in place of "; " ("b=3; c=4" becomes "b=3;c=4"). New cookies come first and
// replace old ones of the same name. Names match by case, so "A=1" survives "a=2". A "deleted"
// value removes the cookie, an old repeated name keeps its first value, an exact duplicate among
// new cookies collapses to one, and spaces around "=" go.
TEST(MergeCookieTexts, NewWinDeletedGoRepeatsGo) {
    struct Case {
        const char* cookies;
        const char* new_cookies;
        const char* merged;
        const char* new_after;
    } cases[] = {
        {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
        {"a=1; b=2", "b=deleted", "a=1", "b=deleted"},
        {"", "x=1", "x=1", "x=1"},
        {"a=1", "", "a=1", ""},
        {"a=1; a=2", "", "a=1", ""},
        {"", "x=1; x=2", "x=1; x=2", "x=1;x=2"},
        {"", "x=1; x=1", "x=1", "x=1;x=1"},
        {"a = 1", "", "a=1", ""},
        {"A=1", "a=2", "a=2; A=1", "a=2"},
        {"", "", "", ""},
        {"deleted", "", "deleted", ""},  // shorter than eight: compared whole, kept
        {"a=1;", "b=2;", "b=2; a=1", "b=2;"},
    };
    for (const Case& c : cases) {
        Text cookies = raw(c.cookies);
        Text new_cookies = raw(c.new_cookies);
        EXPECT_EQ(merge_cookie_texts(cookies, new_cookies), raw(c.merged)) << c.cookies;
        EXPECT_EQ(cookies, raw(c.merged)) << c.cookies;
        EXPECT_EQ(new_cookies, raw(c.new_after)) << c.cookies;
    }
}

TEST(MergeCookieTexts, ProcessesNoEvents) {
    int calls = 0;
    // The previous hook is restored before the check, so the counting hook never outlives this
    // test even when the expectation fails.
    auto previous = set_process_events_hook([&] { ++calls; });
    Text cookies = raw("a=1; b=2");
    Text new_cookies = raw("c=3");
    merge_cookie_texts(cookies, new_cookies);
    gather_cookies(lines({"Set-Cookie: a=1"}));
    set_process_events_hook(std::move(previous));
    EXPECT_EQ(calls, 0);
}

TEST(CookieNames, NameBeforeFirstEqualsTrimmed) {
    struct Case {
        const char* item;
        const char* name;
    } cases[] = {{"a=1", "a"},
                 {" a =1=2", "a"},
                 {"flag", "flag"},
                 {" flag ", "flag"},
                 {"=x", ""},
                 {"", ""},
                 // 81 3D is one GBK character: its second byte is no "=".
                 {"\x81=1", "\x81=1"}};
    // The name is the text before the first "=", with spaces trimmed; without "=" the whole
    // trimmed item is the name. The GBK case shows the scan moves by character, so a trail byte
    // equal to "=" does not split the item.
    for (const Case& c : cases)
        EXPECT_EQ(cookie_name_of(raw(c.item)), raw(c.name)) << c.item;
    EXPECT_EQ(cookie_name_of(gbk("名字=值")), gbk("名字"));

    const TextList items = lines({"a=1", "B=2", "flag"});
    // Returns 1 or 0. Names are compared by case, so "b" does not find "B=2".
    EXPECT_EQ(cookie_list_has_name(items, raw("a")), 1);
    EXPECT_EQ(cookie_list_has_name(items, raw("flag")), 1);
    EXPECT_EQ(cookie_list_has_name(items, raw("b")), 0);
    EXPECT_EQ(cookie_list_has_name(TextList{}, raw("")), 0);
}

// Parts are compared exactly, so "a" and "A" both stay. Empty parts are deduplicated too, so "a; ;
// ; b" keeps one empty part.
TEST(DedupeSeparatedText, FirstOfEqualPartsStaysInOrder) {
    struct Case {
        const char* text;
        const char* separator;
        const char* expected;
    } cases[] = {
        {"a; b; a; c; b", "; ", "a; b; c"},
        {"a; A", "; ", "a; A"},
        {"", "; ", ""},
        {"a; ; ; b", "; ", "a; ; b"},
        {"a,b,a", ",", "a,b"},
        {"a,b", "", "a,b"},  // an empty separator makes the text one part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dedupe_separated_text(raw(c.text), raw(c.separator)), raw(c.expected)) << c.text;
    }
}

// Gives a 1-based position, or -1 when the text is absent. An empty text matches the empty fourth
// item.
TEST(FindTextInList, FirstEqualElementByteForByte) {
    const TextList list = lines({"a", "b", "a", ""});
    EXPECT_EQ(find_text_in_list(list, raw("a")), 1);
    EXPECT_EQ(find_text_in_list(list, raw("b")), 2);
    EXPECT_EQ(find_text_in_list(list, raw("")), 4);
    EXPECT_EQ(find_text_in_list(list, raw("A")), -1);
    EXPECT_EQ(find_text_in_list(TextList{}, raw("a")), -1);
}

}  // namespace
