#include "windows/network_wait.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/http_transfer.h"
#include "runtime/network_wait.h"
#include "windows/open_windows.h"

namespace {

// Input as the window system hands it to a window: what reaches the program's handlers.
bool is_window_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// Activation changes reach the top-level widgets themselves; losing it runs a handler.
bool is_activation_change(QEvent::Type type) {
    return type == QEvent::WindowActivate || type == QEvent::WindowDeactivate;
}

// The open window and control under a press on a window, with the point in the control.
struct PressPlace {
    std::string window;
    std::string control;
    QPoint at;
};

std::optional<PressPlace> place_of(QWindow& window, QPoint at) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != &window) continue;
        const std::string name = top->objectName().toStdString();
        const OpenWindow* open = find_open_window(name);
        if (!open || open->widget != top) return std::nullopt;
        for (QWidget* widget = top->childAt(at); widget && widget != top;
             widget = widget->parentWidget()) {
            const auto control = open->controls.find(widget->objectName().toStdString());
            if (control != open->controls.end() && control->second.widget == widget)
                return PressPlace{name, control->first, widget->mapFrom(top, at)};
        }
        return PressPlace{name, {}, at};
    }
    return std::nullopt;
}

AbandoningPress& abandoning_press() {
    static AbandoningPress test;
    return test;
}

class InputHold : public QObject {
  public:
    bool waiting = false;  // an exchange waits: the hook is processing events
    bool ending = false;   // a press abandoned an exchange

    void deliver() {
        if (waiting) return;
        while (!held_.empty()) {
            Held next = std::move(held_.front());
            held_.pop_front();
            if (!next.receiver) continue;
            QEvent* const outer = replaying_;
            replaying_ = next.event.get();
            QCoreApplication::sendEvent(next.receiver, next.event.get());
            replaying_ = outer;
        }
    }

    void schedule_delivery() {
        if (held_.empty() || delivery_posted_) return;
        delivery_posted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                delivery_posted_ = false;
                deliver();  // nothing during a wait, whose end schedules it again
            },
            Qt::QueuedConnection);
    }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const bool held_kind =
            (receiver->isWindowType() && is_window_input(event->type())) ||
            (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow() &&
             is_activation_change(event->type()));
        // Once input is held, later input waits behind it, so that its order stays.
        if (!held_kind || event == replaying_ || (!waiting && held_.empty())) return false;
        if (waiting && !ending && abandons(*receiver, *event)) ending = true;
        held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        schedule_delivery();
        return true;
    }

  private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    bool abandons(QObject& receiver, const QEvent& event) const {
        const AbandoningPress& abandoning = abandoning_press();
        if (!abandoning || event.type() != QEvent::MouseButtonPress) return false;
        const auto& press = static_cast<const QMouseEvent&>(event);
        if (press.button() != Qt::LeftButton) return false;
        const std::optional<PressPlace> place =
            place_of(static_cast<QWindow&>(receiver), press.position().toPoint());
        return place && abandoning(place->window, place->control, {place->at.x(), place->at.y()});
    }

    std::deque<Held> held_;
    QEvent* replaying_ = nullptr;  // the held event being delivered now
    bool delivery_posted_ = false;
};

InputHold& input_hold() {
    static InputHold* hold = [] {
        auto* made = new InputHold();  // lives as long as the application's event filters
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    return *hold;
}

// Repaints and the like go on; input is held back by the filter.
bool wait_on_network() {
    InputHold& hold = input_hold();
    if (hold.ending) return true;
    if (hold.waiting) return false;
    hold.waiting = true;
    QCoreApplication::processEvents();
    hold.waiting = false;
    hold.schedule_delivery();
    return hold.ending;
}

}  // namespace

void install_network_wait() {
    input_hold();
    set_http_wait_hook(wait_on_network);
}

void deliver_held_input() {
    input_hold().deliver();
}

bool exchanges_abandoned() {
    return input_hold().ending;
}

void forget_abandoning_press() {
    input_hold().ending = false;
}

void set_abandoning_press(AbandoningPress test) {
    abandoning_press() = std::move(test);
}
