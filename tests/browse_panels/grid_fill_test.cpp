#include "browse/grid_fill.h"

#include <climits>
#include <string>
#include <vector>

#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"
#include "tests/program_support/local_meme_site.h"
#include "tests/support/loopback_server.h"

namespace {

TEST(PictureDownloadAddress, OnlyAnAddressWithoutHttpGetsThePrefix) {
    struct Case {
        const char* entry;
        const char* address;
    } cases[] = {
        {"//h/a.gif", "http://h/a.gif"},
        {"/uploads/a.gif", "http:/uploads/a.gif"},
        {"h/a.gif", "http:h/a.gif"},
        {"http://h/a.gif", "http://h/a.gif"},
        {"HTTPS://h/a.gif", "HTTPS://h/a.gif"},
        {"//h/a.gif?from=http", "//h/a.gif?from=http"},  // "http" anywhere counts
        {"", "http:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_download_address(Text::from_bytes(c.entry)), Text::from_bytes(c.address));
    }
}

struct Panel {
    void (*show_eight)(const TextList&, int);
    const char* box_prefix;
    const char* progress_bar;
    const char* status_label;
};
const Panel panels[] = {
    {search_show_eight, "ss_图片框", "搜索_进度条", "搜索_载入状态"},
    {sets_show_eight, "tt_图片框", "套图_进度条", "套图_载入状态"},
    {templates_show_eight, "sc_图片框", "编辑_进度条", "编辑_载入状态"},
};

class GridFill : public MainWindowTest {
  protected:
    static std::string box(const Panel& panel, int number) {
        return panel.box_prefix + std::to_string(number);
    }
    static ByteSet picture(const Panel& panel, int number) {
        return property_bytes(main_window, box(panel, number), property::picture);
    }
    static int progress(const Panel& panel) {
        return property_int(main_window, panel.progress_bar, property::progress_position);
    }
    static Text status(const Panel& panel) {
        return property_text(main_window, panel.status_label, property::kit_label_text);
    }
    // What a caller writes before a fill: the load has begun.
    static void begin_load(const Panel& panel) {
        set_property(main_window, panel.progress_bar, property::progress_position, 10);
        set_property(main_window, panel.status_label, property::kit_label_text, gbk("载入中."));
    }
};

ByteSet bytes_of(std::string_view text) {
    return ByteSet(text.begin(), text.end());
}

// What the server answers for a path: a one-pixel GIF whose colour is the path's number, or
// for /9 a page that is no picture.
std::string answer_for(const std::string& path) {
    if (path == "/9") return "<html>no picture here</html>";
    const char shade = static_cast<char>(std::stoi(path.substr(1)));
    const char gif[] = {'G', 'I',   'F',   '8',   '9', 'a', 1, 0,    1, 0, '\x80', 0,
                        0,   shade, shade, shade, 0,   0,   0, ',',  0, 0, 0,      0,
                        1,   0,     1,     0,     0,   2,   2, 0x44, 1, 0, ';'};
    return std::string(gif, sizeof gif);
}

// Serves answer_for(/N) for every path /N and notes, for every request, the panel's progress
// and whether any box had changed. The UI thread is blocked in the download while the
// server answers, so reading the window from the server's thread does not race with it.
class WatchingPictureServer {
  public:
    explicit WatchingPictureServer(const Panel& panel)
        : server_([this, &panel](const RecordedRequest& request) {
              const std::string target = request.request_line().substr(4);
              paths.push_back(target.substr(0, target.find(' ')));
              progress_seen.push_back(
                  property_int(main_window, panel.progress_bar, property::progress_position));
              for (int i = 1; i <= 8; ++i) {
                  const std::string name = panel.box_prefix + std::to_string(i);
                  if (property_bytes(main_window, name, property::picture) != earlier) {
                      box_changed_early = true;
                  }
              }
              return http_reply("HTTP/1.1 200 OK", answer_for(paths.back()));
          }) {}

    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

    static inline const ByteSet earlier = bytes_of("earlier");
    std::vector<std::string> paths;
    std::vector<int> progress_seen;
    bool box_changed_early = false;

  private:
    LoopbackServer server_;
};

TEST_F(GridFill, DownloadsEntriesFromStartOneByOneThenFillsTheBoxesTogether) {
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.box_prefix);
        for (int i = 1; i <= 8; ++i) {
            set_property(main_window, box(panel, i), property::picture,
                         WatchingPictureServer::earlier);
        }
        WatchingPictureServer server(panel);
        const std::string host = server.host();
        // Entries 3 to 10 are shown, in the address shapes the site writes. Entry 6 holds
        // "http" in its query, so it gets no prefix and cannot be downloaded; entry 8 names a
        // host that is down; entry 9 answers a page that is no picture, which is not kept.
        const TextList list{
            Text::from_bytes("//" + host + "/1"),
            Text::from_bytes("//" + host + "/2"),
            Text::from_bytes("//" + host + "/3"),
            Text::from_bytes("http://" + host + "/4"),
            Text::from_bytes("HTTP://" + host + "/5"),
            Text::from_bytes("//" + host + "/6?http"),
            Text::from_bytes("//" + host + "/7"),
            Text::from_bytes("//" + unused_local_host() + "/8"),
            Text::from_bytes("//" + host + "/9"),
            Text::from_bytes("//" + host + "/10"),
        };
        begin_load(panel);
        panel.show_eight(list, 3);

        EXPECT_EQ(server.paths, (std::vector<std::string>{"/3", "/4", "/5", "/7", "/9", "/10"}));
        // Before each request: the caller's 10, then 20 after the first download and so on,
        // failed downloads counted too.
        EXPECT_EQ(server.progress_seen, (std::vector<int>{10, 20, 30, 50, 70, 80}));
        EXPECT_FALSE(server.box_changed_early);
        const char* shown[] = {"/3", "/4", "/5", nullptr, "/7", nullptr, nullptr, "/10"};
        for (int i = 1; i <= 8; ++i) {
            const ByteSet expected = shown[i - 1] ? bytes_of(answer_for(shown[i - 1])) : ByteSet{};
            EXPECT_EQ(picture(panel, i), expected) << i;
        }
        EXPECT_EQ(progress(panel), 100);
        EXPECT_EQ(status(panel), gbk("完毕"));
    }
}

TEST_F(GridFill, ShortListOrStartBelowOneChangesNoBoxButEndsTheLoad) {
    TextList eight;
    for (int i = 1; i <= 8; ++i)
        eight.append(Text::from_bytes("//127.0.0.1:1/" + std::to_string(i)));
    TextList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(eight.at(i));
    struct Case {
        const TextList* list;
        int start;
    } cases[] = {
        {&seven, 1}, {&eight, 2}, {&eight, 0}, {&eight, -7}, {&eight, INT_MIN}, {&eight, INT_MAX},
    };
    for (const Panel& panel : panels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << panel.box_prefix << " start " << c.start);
            set_property(main_window, box(panel, 1), property::picture, bytes_of("earlier"));
            begin_load(panel);
            panel.show_eight(*c.list, c.start);
            EXPECT_EQ(picture(panel, 1), bytes_of("earlier"));
            EXPECT_EQ(progress(panel), 100);
            EXPECT_EQ(status(panel), gbk("完毕"));
        }
    }
}

}  // namespace
