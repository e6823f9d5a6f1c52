#include "windows/network_wait.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "kit/picture_box.h"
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

// The top-level widget shown in a window.
QWidget* top_widget_of(const QWindow& window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == &window) return top;
    }
    return nullptr;
}

// The open window and control under a press on a window, with the point in the control.
struct PressPlace {
    std::string window;
    std::string control;
    QPoint at;
};

std::optional<PressPlace> place_of(QWindow& window, QPoint at) {
    QWidget* top = top_widget_of(window);
    if (!top) return std::nullopt;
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

// The picture box under a point of a window and which of its pictures it shows: a held
// press acts on a box only while both are still what they were when the press came.
struct PictureUnder {
    QPointer<QWidget> box;
    quint64 picture = 0;

    bool operator==(const PictureUnder&) const = default;
};

std::optional<PictureUnder> picture_under(const QObject& receiver, QPointF at) {
    QWidget* top = top_widget_of(static_cast<const QWindow&>(receiver));
    for (QWidget* widget = top ? top->childAt(at.toPoint()) : nullptr; widget && widget != top;
         widget = widget->parentWidget()) {
        if (const auto* box = dynamic_cast<const kit::PictureBox*>(widget))
            return PictureUnder{widget, box->picture_changes()};
    }
    return std::nullopt;
}

bool is_press(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// A mouse event built anew. Qt leaves out the widgets' press of a double-click, which the
// double-click event stands for, by a flag that only the event's own kind can set.
class RebuiltMouseEvent : public QMouseEvent {
  public:
    using QMouseEvent::QMouseEvent;
    void mark_double_click() { m_doubleClick = true; }
};

// What a mouse, wheel or enter event says, kept apart from the event. Qt 6 pointer events
// share their point with the pointing device's current one, which the next pointer event
// overwrites: a kept event, or a copy of it, would tell where the pointer went later.
struct PointerInput {
    QEvent::Type type;
    QPointF position;
    QPointF scene_position;
    QPointF global_position;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    const QPointingDevice* device;
    quint64 timestamp;
    QPoint pixel_delta;  // wheel
    QPoint angle_delta;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    bool inverted = false;
    bool double_click = false;  // the press that the double-click event after it stands for

    explicit PointerInput(const QSinglePointEvent& event)
        : type(event.type()),
          position(event.position()),
          scene_position(event.scenePosition()),
          global_position(event.globalPosition()),
          button(event.button()),
          buttons(event.buttons()),
          modifiers(event.modifiers()),
          device(event.pointingDevice()),
          timestamp(event.timestamp()) {
        if (type == QEvent::Wheel) {
            const auto& wheel = static_cast<const QWheelEvent&>(event);
            pixel_delta = wheel.pixelDelta();
            angle_delta = wheel.angleDelta();
            phase = wheel.phase();
            inverted = wheel.inverted();
        }
    }

    std::unique_ptr<QEvent> rebuilt() const {
        std::unique_ptr<QSinglePointEvent> made;
        if (type == QEvent::Wheel) {
            made = std::make_unique<QWheelEvent>(position, global_position, pixel_delta,
                                                 angle_delta, buttons, modifiers, phase, inverted,
                                                 Qt::MouseEventNotSynthesized, device);
        } else if (type == QEvent::Enter) {
            made = std::make_unique<QEnterEvent>(position, scene_position, global_position, device);
        } else {
            auto mouse =
                std::make_unique<RebuiltMouseEvent>(type, position, scene_position, global_position,
                                                    button, buttons, modifiers, device);
            if (double_click) mouse->mark_double_click();
            made = std::move(mouse);
        }
        made->setTimestamp(timestamp);
        return made;
    }
};

bool is_pointer_input(const QEvent& event) {
    if (!event.isSinglePointEvent()) return false;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Enter:
            return true;
        default:
            return false;
    }
}

// One piece of input held back: a pointer event's data, any other event as a copy.
struct HeldInput {
    QPointer<QObject> receiver;
    std::optional<PointerInput> pointer;
    std::unique_ptr<QEvent> copy;
    std::optional<PictureUnder> picture;  // of a press: the picture box it came on

    HeldInput(QObject& to, const QEvent& event) : receiver(&to) {
        if (!is_pointer_input(event)) {
            copy.reset(event.clone());
            return;
        }
        pointer.emplace(static_cast<const QSinglePointEvent&>(event));
        if (is_press(event.type())) picture = picture_under(to, pointer->position);
    }

    // A press on a picture box acts on the picture that was under the pointer when it came,
    // or not at all: the box may have been given another picture, or another box may lie
    // there now, while the press was held.
    bool lost_its_picture() const {
        return pointer && is_press(pointer->type) && receiver &&
               picture != picture_under(*receiver, pointer->position);
    }
};

AbandoningPress& abandoning_press() {
    static AbandoningPress test;
    return test;
}

class InputHold : public QObject {
  public:
    bool waiting = false;         // an exchange waits: the hook is processing events
    bool ending = false;          // a press abandoned an exchange
    bool press_released = false;  // the held press being delivered has come up again

    void deliver() {
        if (waiting) return;
        while (!held_.empty()) {
            HeldInput next = std::move(held_.front());
            held_.pop_front();
            if (!next.receiver || next.lost_its_picture()) continue;
            const std::unique_ptr<QEvent> event =
                next.pointer ? next.pointer->rebuilt() : std::move(next.copy);
            QEvent* const outer = replaying_;
            const bool outer_released = press_released;
            replaying_ = event.get();
            press_released = next.pointer && next.pointer->type == QEvent::MouseButtonPress &&
                             released_later(next.pointer->button);
            QCoreApplication::sendEvent(next.receiver, event.get());
            replaying_ = outer;
            press_released = outer_released;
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
        if (event->type() == QEvent::MouseButtonDblClick && !held_.empty() &&
            held_.back().pointer && held_.back().pointer->type == QEvent::MouseButtonPress) {
            held_.back().pointer->double_click = true;  // it comes right after its press
        }
        held_.emplace_back(*receiver, *event);
        schedule_delivery();
        return true;
    }

  private:
    bool abandons(QObject& receiver, const QEvent& event) const {
        const AbandoningPress& abandoning = abandoning_press();
        if (!abandoning || event.type() != QEvent::MouseButtonPress) return false;
        const auto& press = static_cast<const QMouseEvent&>(event);
        if (press.button() != Qt::LeftButton) return false;
        const std::optional<PressPlace> place =
            place_of(static_cast<QWindow&>(receiver), press.position().toPoint());
        return place && abandoning(place->window, place->control, {place->at.x(), place->at.y()});
    }

    // Whether the held input still to come releases the button.
    bool released_later(Qt::MouseButton button) const {
        for (const HeldInput& later : held_) {
            if (later.pointer && later.pointer->type == QEvent::MouseButtonRelease &&
                later.pointer->button == button)
                return true;
        }
        return false;
    }

    std::deque<HeldInput> held_;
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

bool delivering_released_press() {
    return input_hold().press_released;
}

void set_abandoning_press(AbandoningPress test) {
    abandoning_press() = std::move(test);
}
