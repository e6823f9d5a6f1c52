/*
 * Tests right-press favourites and the favourites folder setting. A file stem is the seconds
 * counted from the epoch text, followed by three digits of milliseconds. A save writes the box's
 * bytes unchanged under a free stem, as .gif only when the bytes are a GIF and as .jpg otherwise,
 * and is confirmed only when the file reached the folder. The folder tests press the main window's
 * 收藏 buttons with answers queued in services, then check globals, the label property, the settings
 * file and the shell calls. An empty setting falls back to the default folder, a folder the
 * settings file cannot hold is refused, and names beyond GBK are kept whole.
 */
#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

#include "actions/favourite_saving.h"
#include "kit/kit.h"
#include "runtime/date_time.h"
#include "runtime/ini_file.h"
#include "tests/actions/picture_actions_fixture.h"

namespace {

// The milliseconds are padded to three digits, so 7 gives "1501646400007". With the seconds-only
// flag every case gives the ten seconds digits.
TEST(FileStem, SecondsThenMillisecondsAsThreeDigits) {
    struct Case {
        int milliseconds;
        const char* stem;
    } cases[] = {
        {0, "1501646400000"}, {7, "1501646400007"}, {45, "1501646400045"}, {999, "1501646400999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(file_stem_from(1501646400, c.milliseconds), Text::from_bytes(c.stem));
        EXPECT_EQ(file_stem_from(1501646400, c.milliseconds, true), Text::from_bytes("1501646400"));
    }
}

// The seconds count from 1970-01-01 08:00:00 local wall-clock time.
TEST(FileStem, NowCountsFromTheEpochText) {
    // This count is taken before the stem, so the stem's seconds must lie between it and it plus
    // 2, which allows the clock to pass a second boundary in between.
    const int before = date_difference_seconds(
        current_date_time(), to_date_time(Text::from_bytes("1970-01-01 08:00:00")));
    const Text stem = timestamp_file_stem();
    const Text seconds = timestamp_file_stem(true);
    // 13 characters: 10 digits of seconds and 3 of milliseconds.
    ASSERT_EQ(stem.size(), 13u);
    EXPECT_EQ(seconds.size(), 10u);
    const long long count = std::stoll(stem.bytes().substr(0, 10));
    EXPECT_GE(count, before);
    EXPECT_LE(count, before + 2);
}

class Favourites : public PictureActionsTest {};

TEST_F(Favourites, SavesTheBytesUnchangedUnderATimeStampName) {
    struct Case {
        const char* box;
        ByteSet picture;
        const char* extension;
    } cases[] = {
        {"ss_图片框1", site_picture("01-panda.gif"), ".gif"},
        {"tt_图片框5", site_picture("02-cat.png"), ".jpg"},
        {"sc_图片框8", site_picture("04-fish.jpg"), ".jpg"},
        {"sc_图片框2", site_picture("06-haha.bmp"), ".jpg"},
        {"ss_图片框7", {'g', 'i', 'f', '8', '9', 'a', 0}, ".jpg"},
    };
    // A PNG, a JPEG and a BMP are all saved as .jpg; only real GIF bytes get .gif. Bytes with a
    // lower-case "gif" and a zero byte are not a GIF, yet they are still saved unchanged.
    const std::regex stem_name("[0-9]{13}\\.(gif|jpg)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Each case starts from an empty folder, so the single file found belongs to that case.
        std::filesystem::remove_all(folder_path());
        std::filesystem::create_directories(folder_path());
        show(c.box, c.picture);
        right_press(c.box);

        const std::vector<std::string> files = folder_files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0], stem_name)) << files[0];
        EXPECT_EQ(std::filesystem::path(files[0]).extension().string(), c.extension);
        EXPECT_EQ(file_bytes(folder_path() / files[0]), c.picture);
        EXPECT_EQ(last_balloon(), gbk("已收藏本图片"));
        EXPECT_EQ(services.balloons.back().x, 321);
    }
    // Saving a favourite never touches the clipboard.
    EXPECT_TRUE(services.clipboard_writes.empty());
}

TEST_F(Favourites, TwoSavesOfOnePictureMakeTwoFiles) {
    show("tt_图片框1", site_picture("03-doge.gif"));
    right_press("tt_图片框1");
    // The pause gives the second save a later millisecond count, so both presses must leave a
    // file.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    right_press("tt_图片框1");
    EXPECT_EQ(folder_files().size(), 2u);
}

// Every name of this second and the next is taken: the save goes to the next free one.
TEST_F(Favourites, AnEarlierFavouriteIsNeverOverwritten) {
    // Creates an empty file for every 13-digit name from the start of this second to the end of
    // the next, 2000 names. For now = 1500000000 they run from 1500000000000.jpg to
    // 1500000001999.jpg.
    const long long now = std::stoll(timestamp_file_stem(true).bytes());
    for (long long stamp = now * 1000; stamp < (now + 2) * 1000; ++stamp)
        std::ofstream(folder_path() / (std::to_string(stamp) + ".jpg"));
    const ByteSet picture = site_picture("04-fish.jpg");
    show("ss_图片框6", picture);
    right_press("ss_图片框6");

    int saved = 0;
    for (const std::string& name : folder_files()) {
        // The empty placeholders are skipped; the only file with content must be the save.
        if (std::filesystem::file_size(folder_path() / name) == 0) continue;
        ++saved;
        EXPECT_EQ(file_bytes(folder_path() / name), picture);
        // 17 characters means a 13-digit stem plus ".jpg": the save found a free name of the same
        // form.
        EXPECT_EQ(name.size(), 17u) << name;
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(last_balloon(), gbk("已收藏本图片"));
}

// No picture is shown in these boxes, so each press finds nothing to save.
TEST_F(Favourites, AnEmptyBoxSavesNothing) {
    for (const char* box : {"ss_图片框3", "tt_图片框3", "sc_图片框3"}) {
        right_press(box);
        EXPECT_EQ(last_balloon(), gbk("无图片"));
    }
    EXPECT_TRUE(folder_files().empty());
}

// The user must not believe a picture saved that is not in the folder.
TEST_F(Favourites, AFailedSaveIsNotConfirmed) {
    // The folder does not exist, so the save fails and the balloon must not be the confirmation.
    globals.favourites_folder = gbk((folder_path() / "gone").string());
    show("ss_图片框1", site_picture("04-fish.jpg"));
    right_press("ss_图片框1");
    EXPECT_EQ(last_balloon(), gbk("收藏失败"));
}

class FavouritesFolder : public PictureActionsTest {};

// A start-up that ended early leaves the folder empty: a favourite, the temporary GIF of a
// copy and opening the folder all take the default folder, never the file-system root.
TEST_F(FavouritesFolder, AnEmptyFolderMeansTheDefaultFolder) {
    // The default folder is created so the favourite and the temporary GIF have somewhere to land.
    const std::filesystem::path fallback = to_utf8(default_favourites_folder());
    std::filesystem::create_directories(fallback);
    // An empty folder setting, as a start-up that ended early leaves it.
    globals.favourites_folder = Text();
    show("ss_图片框1", site_picture("01-panda.gif"));
    struct Case {
        const char* action;
        void (*act)();
        const char* file_pattern;  // nullptr: nothing written
    } cases[] = {
        {"favourite", [] { right_press("ss_图片框1"); }, "[0-9]{13}\\.gif"},
        {"copy", [] { left_press("ss_图片框1"); }, "缓存[0-9]+\\.gif"},
        {"open", [] { press(main_window, "收藏_打开目录", 10, 10); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Each action starts from an empty default folder, so only its own file is counted.
        std::filesystem::remove_all(fallback);
        std::filesystem::create_directories(fallback);
        c.act();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fallback))
            names.push_back(entry.path().filename().string());
        if (c.file_pattern) {
            ASSERT_EQ(names.size(), 1u);
            EXPECT_TRUE(std::regex_match(names[0], std::regex(c.file_pattern))) << names[0];
        } else {
            EXPECT_TRUE(names.empty());
        }
    }
    // Only the open action called the shell, once, and with the default folder.
    ASSERT_EQ(services.shell_calls.size(), 1u);
    EXPECT_EQ(services.shell_calls[0].target, default_favourites_folder());
    // The fallback is used for each action without being written back into globals.
    EXPECT_TRUE(globals.favourites_folder.empty());
    std::filesystem::remove_all(fallback);
}

TEST_F(FavouritesFolder, AChosenFolderTakesEffectAndIsTheOnlySetting) {
    const Text settings = settings_file_path();
    // Another section and another key under 收藏 are present beforehand; after the change both read
    // empty, so the file holds only the folder key.
    std::ofstream(to_utf8(settings)) << "[other]\r\nkey=value\r\n[收藏]\r\n地址=/old\r\nmore=1\r\n";
    const Text chosen = gbk((folder_path() / "新").string());
    services.folder_answers.push_back(chosen);
    press(main_window, "收藏_更改目录", 10, 10);

    // The chooser was opened exactly once, with this title.
    EXPECT_EQ(services.folder_choosers, std::vector<Text>{gbk("请选择收藏目录")});
    EXPECT_EQ(globals.favourites_folder, chosen);
    EXPECT_EQ(property_text(main_window, "收藏_目录编辑框", property::kit_label_text), chosen);
    EXPECT_EQ(read_ini_value(settings, gbk("收藏"), gbk("地址")), chosen);
    EXPECT_EQ(read_ini_value(settings, gbk("other"), gbk("key")), Text());
    EXPECT_EQ(read_ini_value(settings, gbk("收藏"), gbk("more")), Text());

    // Opening the folder afterwards explores the newly chosen one.
    press(main_window, "收藏_打开目录", 10, 10);
    ASSERT_EQ(services.shell_calls.size(), 1u);
    EXPECT_EQ(services.shell_calls[0],
              (UserServicesRecorder::ShellCall{ShellOperation::explore, chosen}));
}

TEST_F(FavouritesFolder, ACancelledChooserChangesNothing) {
    const Text before = globals.favourites_folder;
    set_property(main_window, "收藏_目录编辑框", property::kit_label_text, before);
    // No answer is queued, so the chooser returns as cancelled.
    press(main_window, "收藏_更改目录", 10, 10);
    EXPECT_EQ(services.folder_choosers.size(), 1u);
    EXPECT_EQ(globals.favourites_folder, before);
    EXPECT_EQ(property_text(main_window, "收藏_目录编辑框", property::kit_label_text), before);
    // A cancelled choice never creates the settings file.
    EXPECT_FALSE(std::filesystem::exists(to_utf8(settings_file_path())));
}

// A folder that cannot be stored is not taken up: the label and the folder in use stay
// what the next start will read, and a message box says so.
TEST_F(FavouritesFolder, AFolderThatCannotBeStoredIsNotTakenUp) {
    const std::filesystem::path settings = to_utf8(settings_file_path());
    // A link to a settings file in a folder that does not exist: nothing can be written.
    std::filesystem::create_symlink(folder_path() / "none" / "ZQ_scdz.ini", settings);
    const Text before = globals.favourites_folder;
    // The label is set to the current folder first, so a changed label would show up.
    set_property(main_window, "收藏_目录编辑框", property::kit_label_text, before);
    services.folder_answers.push_back(gbk((folder_path() / "新").string()));
    press(main_window, "收藏_更改目录", 10, 10);

    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text, gbk("收藏目录未能保存到设置文件，仍使用原来的目录"));
    EXPECT_EQ(globals.favourites_folder, before);
    EXPECT_EQ(property_text(main_window, "收藏_目录编辑框", property::kit_label_text), before);
    // The link is left as it was rather than replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(settings));
}

// A folder whose name GBK cannot write keeps every character: in the label, in the
// settings file, and in the names of the favourites and temporary GIF files made in it.
TEST_F(FavouritesFolder, AFolderNamedBeyondGbkIsUsedWhole) {
    // The name holds a Latin letter with a diacritic, CJK characters and a four-byte UTF-8
    // character; the test hands it to the chooser as wide GBK text.
    const std::filesystem::path chosen = folder_path() / "björn 表情 \xF0\x9F\x90\xBC";
    std::filesystem::create_directories(chosen);
    services.folder_answers.push_back(to_wide_gbk(chosen.string()));
    press(main_window, "收藏_更改目录", 10, 10);

    EXPECT_TRUE(services.message_boxes.empty());
    const auto* label = dynamic_cast<kit::Control*>(widget(main_window, "收藏_目录编辑框"));
    ASSERT_NE(label, nullptr);
    // The kit label must show the UTF-8 name unchanged.
    EXPECT_EQ(label->property(kit::property::label_text).toString().toStdString(), chosen.string());
    EXPECT_EQ(from_wide_gbk(read_ini_value(settings_file_path(), gbk("收藏"), gbk("地址"))),
              chosen.string());

    show("ss_图片框1", site_picture("01-panda.gif"));
    // Saving and then copying the same GIF make one stem file and one 缓存 file; after sorting, the
    // digits come first.
    right_press("ss_图片框1");
    left_press("ss_图片框1");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(chosen))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex("[0-9]{13}\\.gif"))) << names[0];
    EXPECT_TRUE(std::regex_match(names[1], std::regex("缓存[0-9]+\\.gif"))) << names[1];
    EXPECT_EQ(file_bytes(chosen / names[1]), site_picture("01-panda.gif"));
    ASSERT_EQ(services.clipboard_writes.size(), 1u);
    // Index 1 is the URI list, going by the GIF format order checked in the copy tests.
    const auto& [type, uris] = services.clipboard_writes[0].formats[1];
    EXPECT_EQ(type, "text/uri-list");
    // The chosen folder must appear in the address, percent-escaped byte for byte from its UTF-8
    // form.
    EXPECT_NE(
        std::string(byte_set_view(uris)).find("/bj%C3%B6rn%20%E8%A1%A8%E6%83%85%20%F0%9F%90%BC/"),
        std::string::npos)
        << std::string(byte_set_view(uris));
}

// The start-up's settings step removes what a change killed half way left beside the file.
TEST_F(FavouritesFolder, TheStartRemovesATemporaryFileOfAKilledChange) {
    const std::filesystem::path settings = to_utf8(settings_file_path());
    // Named like a temporary file of a killed write: the settings file's name followed by ".tmp-".
    const std::filesystem::path leftover = settings.string() + ".tmp-4242-0";
    std::ofstream(settings) << gbk("[收藏]\n地址=" + folder_path().string() + "\n").bytes();
    std::ofstream(leftover) << "[";
    // The start-up settings step both removes the leftover and reads the folder from the file.
    load_favourites_folder_setting();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(globals.favourites_folder, gbk(folder_path().string()));
}

}  // namespace
