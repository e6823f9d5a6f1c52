#include "browse/parsing/list_page_parsing.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/text_testing.h"

namespace {

using Strings = std::vector<std::string>;

// A picture tag as the site writes it.
std::string tag(const std::string& address, const std::string& classes = "lazy image_zq") {
    return "<img data-original=\"" + address + "\" class=\"" + classes + "\" alt=\"x\">";
}

TEST(ExtractImageUrls, QualifyingTagsInPageOrder) {
    struct Case {
        std::string page;
        Strings expected;
    } cases[] = {
        {tag("//i/a.jpg") + "<p>" + tag("//i/b.gif"), {"//i/a.jpg", "//i/b.gif"}},
        // The tag marker matches in any letter case, attribute names only exactly.
        {"<IMG data-original=\"a\" class=\"lazy image_zq\">", {"a"}},
        {"<img DATA-ORIGINAL=\"a\" class=\"lazy image_zq\">" + tag("b"), {"b"}},
        {"<img data-original=\"a\" CLASS=\"lazy image_zq\">" + tag("b"), {"b"}},
        // Both words, anywhere, in either order, also inside longer words.
        {tag("a", "image_zq x lazy") + tag("b", "lazyload image_zqq"), {"a", "b"}},
        {tag("a", "Lazy image_zq") + tag("b", "lazy") + tag("c", "image_zq") + tag("d"), {"d"}},
        // The first "class=\"" may be the tail of a longer attribute name.
        {"<img data-class=\"lazy image_zq\" data-original=\"a\" class=\"plain\">", {"a"}},
        {"<img data-class=\"plain\" data-original=\"a\" class=\"lazy image_zq\">", {}},
        // An empty address is skipped; the same address twice stands twice.
        {tag("") + tag("a") + tag("a"), {"a", "a"}},
        // A ">" inside an attribute ends the tag there.
        {"<img alt=\"a>b\" data-original=\"x\" class=\"lazy image_zq\">" + tag("y"), {"y"}},
        // The address is taken as it stands.
        {tag(" http://h/p.png?a=1&b ") + tag(gbk("图.jpg").bytes()),
         {" http://h/p.png?a=1&b ", gbk("图.jpg").bytes()}},
    };
    for (const Case& c : cases) {
        TextList addresses{raw("old")};
        extract_image_urls(raw(c.page), addresses);
        if (c.expected.empty()) {
            EXPECT_EQ(as_strings(addresses), (Strings{"old"})) << c.page;
        } else {
            EXPECT_EQ(as_strings(addresses), c.expected) << c.page;
        }
    }
}

TEST(ExtractImageUrls, NothingFoundLeavesTheListAsItWas) {
    const TextList before{raw("a"), raw("b")};
    const std::string pages[] = {"", "<p>no pictures</p>", tag("x", "avatar"),
                                 "<img data-original=\"x\" class=\"lazy image_zq\"",
                                 std::string("<img \x81\0\xFF>", 8)};
    for (const std::string& page : pages) {
        TextList addresses = before;
        extract_image_urls(raw(page), addresses);
        EXPECT_EQ(addresses, before) << page;
    }
}

// A latest-photos pagination block with the given links, the last being the next arrow.
std::string latest_block(std::initializer_list<const char*> pages, const char* ending = "\n") {
    std::string block = "<ul class=\"pagination\"><li class=\"active\"><span>1</span></li>";
    for (const char* page : pages) {
        block +=
            "<li><a href=\"/photo/list/?page=" + std::string(page) + "\">" + page + "</a></li>";
    }
    // The arrow link closes the list: "</a></li></ul>" then the line break.
    block.replace(block.size() - 5, 5, "</li></ul>");
    return block + ending;
}

TEST(ReadLastSitePage, NextToLastLinkIsTheLastPage) {
    const PaginationMarkers latest = latest_list_pagination_markers();
    struct Case {
        std::string page;
        double expected;
    } cases[] = {
        {"<html>" + latest_block({"2", "3", "4", "624", "2"}) + "</html>", 624},
        {latest_block({"2", "2"}), 2},
        // Fewer than two links, or no block: no page count.
        {latest_block({"2"}), 0},
        {"<ul class=\"pagination\"></ul>\n", 0},
        {"", 0},
        {"<html>no pagination</html>", 0},
        // "\r\n" after "</ul>" is not the right marker: the block runs on to a later one.
        {latest_block({"2", "9", "2"}, "\r\n") + "<a href=\"?page=77\">x</a><a href=\"?page=3\">"
                                                 "</a></li></ul>\n",
         77},
        {latest_block({"2", "9", "2"}, "\r\n"), 0},
        {latest_block({"2", "x", "2"}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(read_last_site_page(raw(c.page), latest.left, latest.right), c.expected)
            << c.page;
    }
}

TEST(ReadLastSitePage, ArticleListBlock) {
    const PaginationMarkers articles = article_list_pagination_markers();
    const std::string page =
        "<ul class=\"pagination\"><li class=\"disabled\"><span>&laquo;</span></li> <li "
        "class=\"active\"><span>1</span></li><li><a "
        "href=\"/article/list/?page=2\">2</a></li><li><a "
        "href=\"/article/list/?page=3\">3</a></li><li><a href=\"/article/list/?page=287\">287</a>"
        "</li><li><a href=\"/article/list/?page=2\" rel=\"next\">&raquo;</a></li></ul>";
    EXPECT_DOUBLE_EQ(read_last_site_page(raw(page), articles.left, articles.right), 287);
    // The marker wants exactly one blank between the two list items.
    std::string two_blanks = page;
    two_blanks.insert(two_blanks.find("</li> <li") + 5, " ");
    EXPECT_DOUBLE_EQ(read_last_site_page(raw(two_blanks), articles.left, articles.right), 0);
}

TEST(PaginationMarkers, AsTheSiteWritesThem) {
    EXPECT_EQ(latest_list_pagination_markers().left.size(), 23u);
    EXPECT_EQ(latest_list_pagination_markers().right, raw("</a></li></ul>\n"));
    EXPECT_EQ(article_list_pagination_markers().left.size(), 120u);
    EXPECT_EQ(article_list_pagination_markers().right, raw("rel=\"next\">&raquo;</a></li></ul>"));
}

}  // namespace
