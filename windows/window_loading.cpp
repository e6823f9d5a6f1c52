// Loading a window from its definition and closing it again.
#include <QApplication>
#include <QScreen>

#include "runtime/window_program.h"
#include "windows/form_label.h"
#include "windows/non_visual_controls.h"
#include "windows/open_windows.h"
#include "windows/qt_text.h"
#include "windows/window_events.h"

namespace {

// Set only while run_message_loop is inside QApplication::exec. Closing the last window before or
// after that does not call exit.
bool message_loop_running = false;

QWidget* create_form_control(const ControlDefinition& definition, QWidget* parent) {
    const QString name = to_qstring(definition.name);
    // Kinds the kit knows by name are made by the kit with the name handed over. The other kinds
    // are built below and named through setObjectName.
    if (const std::optional<kit::Kind> kind = kit::kind_from_name(definition.kind)) {
        return kit::create_control(*kind, name, definition.look, parent);
    }
    QWidget* widget = nullptr;
    if (definition.kind == "标签") {
        widget = new FormLabel(FormLabel::Kind::label, definition.look, parent);
    } else if (definition.kind == "图片框") {
        widget = new FormLabel(FormLabel::Kind::picture_box, definition.look, parent);
    } else if (definition.kind == "透明标签") {
        widget = new FormLabel(FormLabel::Kind::transparent_label, definition.look, parent);
    } else if (definition.kind == "通用对话框") {
        widget = new CommonDialogControl(definition.look, parent);
    } else {  // the definition admits no other kind: 气球提示框
        widget = new BalloonTipControl(definition.look, parent);
    }
    widget->setObjectName(name);
    return widget;
}

// Widgets report to the handlers by window name. A closed window's widgets live on until
// they are deleted later, and input still on its way reaches them; it must not run the
// handlers of a window loaded again under that name.
bool still_open(const std::string& window, const FormWindow* widget) {
    return window_widget(window) == widget;
}

// The nullopt return covers any value outside the listed cases, such as a kit event that no Event
// matches.
std::optional<Event> event_of(kit::ControlEvent::Type type) {
    using Type = kit::ControlEvent::Type;
    switch (type) {
        case Type::Click:
            return Event::click;
        case Type::LeftButtonDown:
            return Event::left_button_down;
        case Type::RightButtonDown:
            return Event::right_button_down;
        case Type::MouseMove:
            return Event::mouse_move;
        case Type::CharTyped:
            return Event::character_typed;
    }
    return std::nullopt;
}

// Creates the controls in the definition's order, each on its panel or on the window, and
// routes the events the definition binds to the dispatch.
void create_controls(const FormDefinition& form, OpenWindow& window) {
    for (const ControlDefinition& definition : form.controls) {
        // A panel must come before its controls in the definition, since it is looked up among the
        // controls created so far.
        QWidget* parent = definition.panel.empty()
                              ? window.widget
                              : window.controls.find(definition.panel)->second.widget;
        QWidget* widget = create_form_control(definition, parent);
        if (!definition.place.isEmpty()) widget->setGeometry(definition.place);
        // Every created widget must be a kit::Control, as the result is used without a check.
        kit::Control* control = kit::as_control(widget);
        // Captures names and the widget pointer, not the OpenWindow, so the callback stays usable
        // after the window is unregistered. Events that have no Event, or that the definition does
        // not bind, never reach the dispatch.
        control->on_event = [window_name = window.name, form_window = window.widget,
                             control_name = definition.name,
                             bound = definition.events](const kit::ControlEvent& raised) {
            const std::optional<Event> event = event_of(raised.type);
            if (event && bound.contains(*event) && still_open(window_name, form_window)) {
                dispatch_event(window_name, control_name, *event,
                               {raised.x, raised.y, raised.char_code});
            }
        };
        window.controls.emplace(definition.name, OpenControl{widget, control});
    }
}

FormWindow* create_window_widget(const FormDefinition& form, OpenWindow* owner) {
    auto* widget = new FormWindow(owner ? owner->widget : nullptr);
    widget->setObjectName(to_qstring(form.window));
    if (form.frameless) widget->setWindowFlag(Qt::FramelessWindowHint);
    widget->setWindowTitle(form.title);
    widget->resize(form.size);
    QPoint place = form.place;
    // With an available area of 1920x1040 at (0,0) and a 400x300 form, the window lands at
    // (760,370). When the form is not centred or there is no screen, form.place is used.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); form.centred && screen) {
        const QRect area = screen->availableGeometry();
        place = area.topLeft() + QPoint((area.width() - form.size.width()) / 2,
                                        (area.height() - form.size.height()) / 2);
    }
    widget->move(place);
    return widget;
}

void route_window_events(const FormDefinition& form, FormWindow& widget) {
    const std::string name = form.window;
    FormWindow* const self = &widget;
    widget.on_close_requested = [name, self] {
        // Goes through destroy_window, so a close requested while a handler runs waits for that
        // handler.
        if (still_open(name, self)) destroy_window(name);
    };
    if (form.events.contains(Event::lost_focus)) {
        widget.on_deactivated = [name, self] {
            if (still_open(name, self)) dispatch_event(name, {}, Event::lost_focus);
        };
    }
    // A bound left_button_down takes precedence: a window with that handler is never dragged by
    // its face.
    if (form.events.contains(Event::left_button_down)) {
        widget.on_left_press = [name, self](int x, int y) {
            if (still_open(name, self)) dispatch_event(name, {}, Event::left_button_down, {x, y});
        };
    } else if (form.drag_by_face) {
        widget.on_left_press = [name, self](int, int) {
            if (still_open(name, self)) drag_window(name);
        };
    }
}

// A minimised window comes back to the screen: activating it alone would leave it hidden.
void show_and_activate(QWidget& widget) {
    if (widget.isMinimized()) {
        widget.showNormal();
    } else {
        widget.show();
    }
    widget.raise();
    widget.activateWindow();
}

}  // namespace

void load_window(std::string_view name, std::string_view owner, bool modal) {
    // Loading an open window only brings it to the front. A window that is closing is left alone,
    // and no second window with that name is made.
    if (OpenWindow* open = find_open_window(name)) {
        if (!open->closing) show_and_activate(*open->widget);
        return;
    }
    const FormDefinition& form = form_definition(name);
    // Checked before anything is created, so a mismatch throws with no widget made.
    check_bindings(form);

    auto window = std::make_unique<OpenWindow>();
    window->name = form.window;
    // An owner name that is not open gives a window without an owner rather than an error.
    OpenWindow* owner_window = owner.empty() ? nullptr : find_open_window(owner);
    if (owner_window) window->owner = owner_window->name;
    window->widget = create_window_widget(form, owner_window);
    create_controls(form, *window);
    route_window_events(form, *window->widget);
    register_open_window(std::move(window));

    // Dispatched only after registration, because dispatch_event ignores windows that are not
    // open.
    dispatch_event(name, {}, Event::created);
    OpenWindow* created = find_open_window(name);
    if (!created) return;  // destroyed by its own created handler: never shown

    if (!modal) {
        show_and_activate(*created->widget);
        return;
    }
    // load_window blocks here until destroy_window_now quits the loop through modal_loop. The
    // NestedEventLoop makes destroys asked for in that loop, outside any handler, take effect at
    // once. It is declared after the loop, so it is destroyed first.
    created->widget->setWindowModality(Qt::ApplicationModal);
    show_and_activate(*created->widget);
    QEventLoop loop;
    created->modal_loop = &loop;
    NestedEventLoop nested;
    loop.exec();
}

void destroy_window_now(std::string_view name) {
    OpenWindow* open = find_open_window(name);
    // Setting closing first stops re-entry: destroys asked again by owned windows or by the
    // will_be_destroyed handler return here.
    if (!open || open->closing) return;
    open->closing = true;
    // Owned windows go first, so their will_be_destroyed handlers run while their owner is still
    // registered.
    for (const std::string& owned : windows_owned_by(name))
        destroy_window_now(owned);
    // Runs before unregistering, since dispatch_event needs the window to be found.
    dispatch_event(name, {}, Event::will_be_destroyed);

    std::unique_ptr<OpenWindow> closed = unregister_open_window(name);
    if (closed->modal_loop) closed->modal_loop->quit();
    closed->widget->hide();
    // Later, not now: the press that asked for this may still be running in one of its
    // widgets.
    closed->widget->deleteLater();
    // Closing the last window ends the application loop started by run_message_loop.
    if (no_window_open() && message_loop_running) QCoreApplication::exit(0);
}

bool window_is_open(std::string_view name) {
    const OpenWindow* open = find_open_window(name);
    // A window that is being closed already counts as closed.
    return open && !open->closing;
}

void run_message_loop() {
    // In this code only closing the last window calls exit, so with no window open exec is not
    // entered.
    if (no_window_open()) return;
    message_loop_running = true;
    QApplication::exec();
    message_loop_running = false;
}
