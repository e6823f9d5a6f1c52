// Loading, events and destroying, on the tests' own window definition.
#include <QMouseEvent>
#include <QTimer>
#include <stdexcept>

#include "runtime/process_events.h"
#include "runtime/window_program.h"
#include "runtime/window_properties.h"
#include "tests/gui/window_fixture.h"

namespace {

class TestWindowTest : public WindowTest {
  protected:
    // Every event the test window binds is logged as "<control> <event> x y".
    void SetUp() override {
        // SetUp only binds the logging handlers. Each test loads the window itself, so it can bind
        // more handlers first.
        log_on(test_window, "", Event::created);
        log_on(test_window, "", Event::will_be_destroyed);
        log_on(test_window, "", Event::left_button_down);
        log_on(test_window, "标签", Event::left_button_down);
        log_on(test_window, "标签", Event::mouse_move);
        log_on(test_window, "按钮", Event::click);
        log_on(test_window, "编辑框", Event::character_typed);
    }

    // Each handler appends "<control> <event> x y", with "window" in place of an empty control
    // name.
    void log_on(std::string_view window, std::string_view control, Event event) {
        bind_handler(window, control, event,
                     [this, name = std::string(control), event](const EventArgs& args) {
                         log.push_back((name.empty() ? "window" : name) + " " + event_text(event) +
                                       " " + std::to_string(args.x) + " " + std::to_string(args.y));
                     });
    }

    static std::string event_text(Event event) {
        switch (event) {
            case Event::created:
                return "created";
            case Event::will_be_destroyed:
                return "will_be_destroyed";
            case Event::left_button_down:
                return "left_button_down";
            case Event::mouse_move:
                return "mouse_move";
            case Event::click:
                return "click";
            default:
                return "other";
        }
    }

    std::vector<std::string> log;
};

TEST_F(TestWindowTest, CreatedRunsOnceEveryControlExistsAndBeforeTheWindowIsShown) {
    // Both start at values opposite to the expected ones, so a created handler that never ran
    // fails the test.
    bool shown_during_created = true;
    int progress_during_created = -1;
    bind_handler(test_window, "", Event::created, [&](const EventArgs&) {
        shown_during_created = window_widget(test_window)->isVisible();
        progress_during_created = property_int(test_window, "进度条", property::progress_position);
    });
    load_window(test_window);
    EXPECT_FALSE(shown_during_created);
    // The progress bar can already be read inside created, and its position is 0.
    EXPECT_EQ(progress_during_created, 0);
    EXPECT_TRUE(window_widget(test_window)->isVisible());
}

TEST_F(TestWindowTest, LoadingAnOpenWindowOnlyActivatesIt) {
    load_window(test_window);
    QWidget* first = window_widget(test_window);
    load_window(test_window);
    EXPECT_EQ(window_widget(test_window), first);
    // The second load runs no second created.
    EXPECT_EQ(log, std::vector<std::string>{"window created 0 0"});

    // A minimised window is brought back.
    set_property(test_window, "", property::window_state, property::window_state_minimised);
    load_window(test_window);
    // Loading again restores a minimised window to normal, and the widget stays the same.
    EXPECT_EQ(property_int(test_window, "", property::window_state), property::window_state_normal);
    EXPECT_EQ(window_widget(test_window), first);
}

TEST_F(TestWindowTest, LoadingFailsLoudlyWhenBindingsAndHandlersDisagree) {
    struct Case {
        std::function<void()> change;
        std::string expected;
    };
    const Case cases[] = {
        {[] { bind_handler(test_window, "没有的控件", Event::click, [](const EventArgs&) {}); },
         "a handler names no control: test_window/没有的控件/click"},
        {[] {
             bind_handler(test_window, "标签", Event::right_button_down, [](const EventArgs&) {});
         },
         "an event the definition does not bind: test_window/标签/right_button_down"},
        {[] { bind_handler(test_window, "", Event::lost_focus, [](const EventArgs&) {}); },
         "an event the definition does not bind: test_window/(window)/lost_focus"},
    };
    // Each case re-binds the logging handlers through SetUp and adds one mismatching binding. The
    // load must throw a message naming that binding. Handlers are cleared afterwards so the next
    // case starts clean.
    for (const Case& broken : cases) {
        SetUp();
        broken.change();
        try {
            load_window(test_window);
            ADD_FAILURE() << "loaded despite " << broken.expected;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(broken.expected), std::string::npos)
                << error.what();
        }
        // A refused load leaves no window open.
        EXPECT_FALSE(window_is_open(test_window));
        clear_handlers();
    }
}

TEST_F(TestWindowTest, MissingHandlerIsNamed) {
    // With every handler cleared, the error names a binding that has no handler, here the button's
    // click.
    clear_handlers();
    try {
        load_window(test_window);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no handler for test_window/按钮/click"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(TestWindowTest, DefinitionThatBindsAnEventItsKindNeverRaisesDoesNotLoad) {
    // The handler exists, but the label in broken_window's definition binds click, which its kind
    // cannot raise, so loading is refused.
    bind_handler("broken_window", "标签", Event::click, [](const EventArgs&) {});
    try {
        load_window("broken_window");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("标签 cannot raise \"click\""), std::string::npos)
            << error.what();
    }
    // An unknown window name throws too.
    EXPECT_THROW(load_window("no_such_window"), std::runtime_error);
}

TEST_F(TestWindowTest, EventsReachTheHandlersBoundByControlName) {
    load_window(test_window);
    // The press is given in label coordinates, and the handler gets them as they are, 7 8.
    press(test_window, "标签", 7, 8);
    move_to(test_window, "标签", 30, 12);
    QTest::mouseClick(widget(test_window, "按钮"), Qt::LeftButton, {}, QPoint(5, 6));
    // A press at 40,150 outside every control reaches the window's own handler.
    QTest::mousePress(window_widget(test_window), Qt::LeftButton, {}, QPoint(40, 150));
    EXPECT_EQ(log, (std::vector<std::string>{"window created 0 0", "标签 left_button_down 7 8",
                                             "标签 mouse_move 30 12", "按钮 click 5 6",
                                             "window left_button_down 40 150"}));
}

TEST_F(TestWindowTest, CharacterEventComesBeforeTheEditBoxInsertsTheCharacter) {
    std::vector<std::pair<int, std::string>> seen;
    bind_handler(test_window, "编辑框", Event::character_typed, [&](const EventArgs& args) {
        seen.emplace_back(args.char_code,
                          to_utf8(property_text(test_window, "编辑框", property::edit_content)));
    });
    load_window(test_window);
    QWidget* box = widget(test_window, "编辑框");
    box->setFocus();
    QTest::keyClicks(box->focusWidget(), "ab");
    QTest::keyClick(box->focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    // Each character is seen before it is applied. Backspace (8) sees "ab" and Return (13) sees
    // "a"; Return inserts nothing, so the box ends as "a".
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                        {'a', ""}, {'b', "a"}, {8, "ab"}, {13, "a"}}));
    EXPECT_EQ(property_text(test_window, "编辑框", property::edit_content), gbk("a"));
}

TEST_F(TestWindowTest, DestroyWaitsUntilTheRunningHandlerHasReturned) {
    bool open_after_asking = false;
    bind_handler(test_window, "按钮", Event::click, [&](const EventArgs&) {
        destroy_window(test_window);
        // Asked from inside the click handler, the window is still open, and will_be_destroyed
        // runs only after the handler returns.
        open_after_asking = window_is_open(test_window);
        log.push_back("click returns");
    });
    load_window(test_window);
    QTest::mouseClick(widget(test_window, "按钮"), Qt::LeftButton);
    EXPECT_TRUE(open_after_asking);
    EXPECT_FALSE(window_is_open(test_window));
    EXPECT_EQ(log, (std::vector<std::string>{"window created 0 0", "click returns",
                                             "window will_be_destroyed 0 0"}));
}

TEST_F(TestWindowTest, WillBeDestroyedRunsOnceWhicheverWayTheWindowGoes) {
    load_window(test_window);
    window_widget(test_window)->close();  // the desktop's close, or a kit title-bar button
    // A second destroy after the close adds no second will_be_destroyed.
    destroy_window(test_window);
    EXPECT_FALSE(window_is_open(test_window));
    EXPECT_EQ(log,
              (std::vector<std::string>{"window created 0 0", "window will_be_destroyed 0 0"}));
}

// A closed window's widgets live on until the event loop deletes them, and input already on
// its way can still reach them; none of it may run the handlers of the window loaded again
// under the same name.
TEST_F(TestWindowTest, WidgetsOfAClosedWindowNoLongerReachTheHandlers) {
    load_window(test_window);
    const QPointer<QWidget> old_button = widget(test_window, "按钮");
    const QPointer<QWidget> old_window = window_widget(test_window);
    destroy_window(test_window);
    load_window(test_window);
    ASSERT_TRUE(old_button && old_window);

    // sendEvent delivers at once to the old widgets, bypassing the queue, as input already on its
    // way would arrive.
    const auto send = [](QWidget* target, QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &event);
    };
    send(old_button, QEvent::MouseButtonPress, {5, 6});
    send(old_button, QEvent::MouseButtonRelease, {5, 6});
    send(old_window, QEvent::MouseButtonPress, {40, 150});
    QEvent deactivated(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(old_window, &deactivated);
    old_window->close();
    // The new window survives the old one's close, and the log holds no entry caused by the old
    // widgets.
    EXPECT_TRUE(window_is_open(test_window));
    EXPECT_EQ(log, (std::vector<std::string>{"window created 0 0", "window will_be_destroyed 0 0",
                                             "window created 0 0"}));
}

TEST_F(TestWindowTest, WindowDestroyedByItsCreatedHandlerIsNeverShown) {
    // This later binding is the one that runs for created, so the log holds no created entry.
    bind_handler(test_window, "", Event::created,
                 [](const EventArgs&) { destroy_window(test_window); });
    load_window(test_window);
    EXPECT_FALSE(window_is_open(test_window));
    EXPECT_EQ(log, std::vector<std::string>{"window will_be_destroyed 0 0"});
}

TEST_F(TestWindowTest, ModalLoadReturnsWhenTheWindowHasGone) {
    Qt::WindowModality modality = Qt::NonModal;
    // Runs inside the modal load's own event loop.
    QTimer::singleShot(0, [&] {
        modality = window_widget(test_window)->windowModality();
        destroy_window(test_window);
    });
    // The third argument asks for a modal load, which returns only after the window is gone.
    load_window(test_window, {}, true);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_FALSE(window_is_open(test_window));
    EXPECT_EQ(log,
              (std::vector<std::string>{"window created 0 0", "window will_be_destroyed 0 0"}));
}

TEST_F(TestWindowTest, OwnedWindowGoesBeforeItsOwner) {
    bind_idle_handlers(tip_window);
    bool tip_open_when_owner_goes = true;
    bind_handler(test_window, "", Event::will_be_destroyed,
                 [&](const EventArgs&) { tip_open_when_owner_goes = window_is_open(tip_window); });
    load_window(test_window);
    // The second argument makes the test window the tip window's owner.
    load_window(tip_window, test_window);
    destroy_window(test_window);
    EXPECT_FALSE(tip_open_when_owner_goes);
    EXPECT_FALSE(window_is_open(tip_window));
}

TEST_F(TestWindowTest, MessageLoopRunsUntilNoWindowIsLeft) {
    bind_idle_handlers(tip_window);
    // With no window open, it returns at once instead of blocking the test.
    run_message_loop();  // no window: returns at once

    load_window(test_window);
    load_window(tip_window);
    // The loop keeps running after the first window goes and returns only once the second goes
    // too.
    QTimer::singleShot(0, [] { destroy_window(tip_window); });
    QTimer::singleShot(10, [] { destroy_window(test_window); });
    run_message_loop();
    EXPECT_FALSE(window_is_open(test_window));
    EXPECT_FALSE(window_is_open(tip_window));
}

TEST_F(TestWindowTest, StartWindowThatCannotBeLoadedIsReported) {
    clear_handlers();
    // The failure is shown to the user in a message box and is also thrown.
    EXPECT_THROW(load_start_window(test_window), std::runtime_error);
    ASSERT_EQ(services.message_boxes.size(), 1u);
    EXPECT_EQ(services.message_boxes[0].text, gbk("载入启动窗口失败"));
}

TEST_F(TestWindowTest, ProcessEventsRunsWhatIsPending) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // Pending timers run within a single call.
    process_events();
    EXPECT_TRUE(ran);
}

TEST_F(TestWindowTest, FailingHandlerLeavesTheWindowRunning) {
    bind_handler(test_window, "按钮", Event::click,
                 [](const EventArgs&) { throw std::logic_error("a mistake"); });
    load_window(test_window);
    // The exception does not escape the click delivery, and the window stays open.
    QTest::mouseClick(widget(test_window, "按钮"), Qt::LeftButton);
    EXPECT_TRUE(window_is_open(test_window));
}

}  // namespace
