// Downloads whose bytes hold no picture: the grid keeps none of them, so a box shows nothing
// and both presses on it say so, on the copy and on the favourite alike.
#include <string>
#include <vector>

#include "browse/grid_fill.h"
#include "tests/actions/picture_actions_fixture.h"
#include "tests/support/loopback_server.h"

namespace {

std::string as_string(const ByteSet& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class UndecodableDownload : public PictureActionsTest {};

TEST_F(UndecodableDownload, APageOfBytesThatAreNoPictureLeavesEveryBoxEmpty) {
    std::string junk;
    for (int i = 0; i < 40000; ++i)
        junk += static_cast<char>((i * 7919 + i / 13) % 251);
    const std::string jpeg = as_string(site_picture("04-fish.jpg"));
    const std::string gif = as_string(site_picture("01-panda.gif"));
    std::string png = as_string(site_picture("02-cat.png"));
    png[20] = static_cast<char>(png[20] ^ 0x55);  // the header chunk no longer matches its checksum
    // One page of answers, one for each box.
    const std::vector<std::string> answers = {
        junk,
        "GIF89a" + junk,
        std::string("\x89PNG\r\n\x1a\n", 8) + junk,
        "\xFF\xD8\xFF\xE0" + junk,
        "BM" + junk,
        "<html><body>404 Not Found</body></html>",
        jpeg.substr(0, jpeg.size() / 2),
        gif.substr(0, gif.size() * 2 / 3),
    };
    LoopbackServer server([&](const RecordedRequest& request) {
        const std::string target = request.request_line().substr(4);
        const int number = std::stoi(target.substr(1, target.find(' ') - 1));
        return http_reply("HTTP/1.1 200 OK", answers[number - 1]);
    });
    TextList list;
    for (int i = 1; i <= 8; ++i)
        list.append(Text::from_bytes(server.url("/" + std::to_string(i))));
    for (int i = 1; i <= 8; ++i)
        show("ss_图片框" + std::to_string(i), site_picture("04-fish.jpg"));

    search_show_eight(list, 1);

    ASSERT_EQ(server.requests().size(), 8u);
    for (int i = 1; i <= 8; ++i) {
        const std::string box = "ss_图片框" + std::to_string(i);
        SCOPED_TRACE(box);
        EXPECT_TRUE(property_bytes(main_window, box, property::picture).empty());
        left_press(box);
        EXPECT_EQ(last_balloon(), gbk("无图片"));
        right_press(box);
        EXPECT_EQ(last_balloon(), gbk("无图片"));
    }
    EXPECT_TRUE(services.clipboard_writes.empty());
    EXPECT_TRUE(folder_files().empty());
    EXPECT_EQ(globals.temp_gif_counter, 0);
}

}  // namespace
