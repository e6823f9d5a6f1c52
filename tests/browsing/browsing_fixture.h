// The main window after the program's own start-up against a local site of the test
// file's own, with helpers that say which site page a panel's list holds and which of its
// entries the boxes show.
#pragma once

#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "browse/grid_fill.h"
#include "browse/list_page_addresses.h"
#include "browse/parsing/list_page_parsing.h"
#include "runtime/numbers.h"
#include "runtime/process_events.h"
#include "tests/startup/startup_fixture.h"
#include "web/http_download_bytes.h"
#include "web/http_fetch_page.h"

struct SiteAsBuilt {
    static std::vector<std::string> options() { return {}; }
};

// What the site's list page at this address lists. The site never changes its pages, so
// each is read once per test program.
inline TextList site_list(const Text& address) {
    static std::map<Text, TextList> read;
    const auto known = read.find(address);
    if (known != read.end()) return known->second;
    TextList list;
    extract_image_urls(http_fetch_page(address), list);
    return read[address] = list;
}

// The picture the site serves for a list entry, downloaded once per test program.
inline ByteSet site_picture_of(const Text& entry) {
    static std::map<Text, ByteSet> downloaded;
    const auto known = downloaded.find(entry);
    if (known != downloaded.end()) return known->second;
    return downloaded[entry] = http_download_bytes(picture_download_address(entry));
}
inline Text address(Text base, int site_page) {
    return base + to_text(site_page);
}

// The list in reverse: a list no site page holds, to tell a stored list from a fetched.
inline TextList reversed(const TextList& list) {
    TextList result;
    for (int i = list.count(); i >= 1; --i)
        result.append(list.at(i));
    return result;
}

class BrowsingTest : public StartupWithSite<SiteAsBuilt> {
  protected:
    void SetUp() override {
        StartupWithSite::SetUp();
        start();
        ASSERT_TRUE(window_is_open(main_window));
    }

    static void click(std::string_view button) { press(main_window, button, 5, 5); }

    static void type_key(std::string_view box, Qt::Key key) {
        QWidget* edit = widget(main_window, box);
        edit->setFocus();
        QTest::keyClick(edit->focusWidget(), key);
    }
    static void type_text(std::string_view box, const char* text) {
        QWidget* edit = widget(main_window, box);
        edit->setFocus();
        QTest::keyClicks(edit->focusWidget(), QString::fromUtf8(text));
    }
    static void set_box(std::string_view box, const Text& text) {
        set_property(main_window, box, property::edit_content, text);
    }
    static Text box_text(std::string_view box) {
        return property_text(main_window, box, property::edit_content);
    }
    static int progress(std::string_view bar) {
        return property_int(main_window, bar, property::progress_position);
    }
    static void set_progress(std::string_view bar, int position) {
        set_property(main_window, bar, property::progress_position, position);
    }
    static bool visible(std::string_view panel) {
        return property_int(main_window, panel, property::panel_visible) == 1;
    }

    // Boxes 1 to 8 (box_prefix + i) hold the pictures of entries start to start + 7.
    static void expect_shows(std::string_view box_prefix, const TextList& list, int start) {
        ASSERT_GE(list.count(), start + 7);
        for (int i = 1; i <= 8; ++i) {
            const std::string box = std::string(box_prefix) + std::to_string(i);
            EXPECT_EQ(property_bytes(main_window, box, property::picture),
                      site_picture_of(list.at(start + i - 1)))
                << box << " should show entry " << start + i - 1;
        }
    }
};

// Runs `watch` every time a handler processes events (inside its fetches and parsing).
class EventWatch {
  public:
    explicit EventWatch(std::function<void()> watch) : pump_(set_process_events_hook({})) {
        set_process_events_hook([this, watch = std::move(watch)] {
            watch();
            if (pump_) pump_();
        });
    }
    ~EventWatch() { set_process_events_hook(pump_); }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

  private:
    std::function<void()> pump_;
};
