// Reading and writing properties of open windows and their controls, and the services
// that act on one window: snapshot, dialogs, balloon tip, window move.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kit/picture_box.h"
#include "pictures/picture_decoding.h"
#include "runtime/user_services.h"
#include "runtime/window.h"
#include "runtime/window_properties.h"
#include "windows/form_definition.h"
#include "windows/network_wait.h"
#include "windows/non_visual_controls.h"
#include "windows/open_windows.h"
#include "windows/qt_text.h"

// The program's numbers for the kit's properties are the kit's own.
static_assert(property::left == kit::property::left && property::top == kit::property::top &&
              property::width == kit::property::width && property::height == kit::property::height);
static_assert(property::button_disabled == kit::property::button_disabled &&
              property::kit_label_text == kit::property::label_text &&
              property::kit_label_font == kit::property::label_font &&
              property::kit_label_text_colour == kit::property::label_text_colour &&
              property::picture == kit::property::picture &&
              property::edit_content == kit::property::edit_content &&
              property::edit_font == kit::property::edit_font &&
              property::edit_text_colour == kit::property::edit_text_colour &&
              property::progress_position == kit::property::progress_position &&
              property::panel_visible == kit::property::panel_visible);

namespace {

std::string describe(std::string_view window, std::string_view control, int number) {
    return std::string(window) + "/" + std::string(control) + " property " + std::to_string(number);
}

// The control of an open window; nullptr for the window itself or a window not open.
// Throws for a name the open window lacks.
OpenControl* find_control(OpenWindow& window, std::string_view control) {
    if (control.empty()) return nullptr;
    const auto found = window.controls.find(control);
    if (found == window.controls.end()) {
        throw std::logic_error("window " + window.name + " has no control " + std::string(control));
    }
    return &found->second;
}

QVariant window_property(const FormWindow& widget, int number) {
    switch (number) {
        case property::left:
            return widget.x();
        case property::top:
            return widget.y();
        case property::width:
            return widget.width();
        case property::height:
            return widget.height();
        case property::window_state:
            return widget.isMinimized() ? property::window_state_minimised
                                        : property::window_state_normal;
        default:
            return {};
    }
}

void set_window_property(FormWindow& widget, int number, int value) {
    switch (number) {
        case property::left:
            widget.move(value, widget.y());
            break;
        case property::top:
            widget.move(widget.x(), value);
            break;
        case property::width:
            widget.resize(value, widget.height());
            break;
        case property::height:
            widget.resize(widget.width(), value);
            break;
        case property::window_state:
            if (value == property::window_state_minimised) {
                widget.showMinimized();
            } else {
                widget.showNormal();
            }
            break;
    }
}

// The property's value; invalid when the window is not open. Throws when the control or
// the number does not exist.
QVariant read_property(std::string_view window, std::string_view control, int number) {
    OpenWindow* open = find_open_window(window);
    if (!open) return {};
    OpenControl* target = find_control(*open, control);
    QVariant value =
        target ? target->control->property(number) : window_property(*open->widget, number);
    if (!value.isValid()) throw std::logic_error("no " + describe(window, control, number));
    return value;
}

bool holds(const QVariant& value, QMetaType::Type type) {
    return value.typeId() == type;
}

void write_property(std::string_view window, std::string_view control, int number,
                    const QVariant& value) {
    if (!read_property(window, control, number).isValid()) return;  // window not open
    OpenWindow& open = *find_open_window(window);
    if (OpenControl* target = find_control(open, control)) {
        target->control->set_property(number, value);
    } else {
        set_window_property(*open.widget, number, value.toInt());
    }
}

template <typename Control>
Control* control_of_kind(std::string_view window, std::string_view control) {
    OpenWindow* open = find_open_window(window);
    if (!open) return nullptr;
    OpenControl* target = find_control(*open, control);
    auto* typed = target ? dynamic_cast<Control*>(target->widget) : nullptr;
    if (!typed) {
        throw std::logic_error(std::string(window) + "/" + std::string(control) +
                               " is not a control of that kind");
    }
    return typed;
}

}  // namespace

int property_int(std::string_view window, std::string_view control, int number) {
    const QVariant value = read_property(window, control, number);
    if (holds(value, QMetaType::QString) || holds(value, QMetaType::QByteArray) ||
        holds_path(value)) {
        throw std::logic_error(describe(window, control, number) + " is not a number");
    }
    return value.toInt();
}

Text property_text(std::string_view window, std::string_view control, int number) {
    const QVariant value = read_property(window, control, number);
    if (holds_path(value)) return value.value<Text>();
    if (value.isValid() && !holds(value, QMetaType::QString)) {
        throw std::logic_error(describe(window, control, number) + " is not a text");
    }
    return text_from(value.toString());
}

namespace {

// The picture box that holds a picture property, when the property is one.
kit::PictureBox* picture_box_of(std::string_view window, std::string_view control, int number) {
    if (number != property::picture) return nullptr;
    OpenWindow* open = find_open_window(window);
    OpenControl* target = open ? find_control(*open, control) : nullptr;
    return target ? dynamic_cast<kit::PictureBox*>(target->widget) : nullptr;
}

}  // namespace

ByteSet property_bytes(std::string_view window, std::string_view control, int number) {
    // A picture box's bytes are copied once, not through a Qt byte array.
    if (const kit::PictureBox* box = picture_box_of(window, control, number)) return box->picture();
    const QVariant value = read_property(window, control, number);
    if (value.isValid() && !holds(value, QMetaType::QByteArray)) {
        throw std::logic_error(describe(window, control, number) + " is not a byte set");
    }
    return byte_set_from(value.toByteArray());
}

void set_property(std::string_view window, std::string_view control, int number, int value) {
    write_property(window, control, number, value);
}

void set_property(std::string_view window, std::string_view control, int number,
                  const Text& value) {
    write_property(window, control, number, to_qstring(value));
}

void set_property(std::string_view window, std::string_view control, int number,
                  const ByteSet& value) {
    if (kit::PictureBox* box = picture_box_of(window, control, number)) {
        box->set_picture(value);
    } else {
        write_property(window, control, number, to_qbytes(value));
    }
}

void set_property(std::string_view window, std::string_view control, int number, ByteSet&& value) {
    if (kit::PictureBox* box = picture_box_of(window, control, number)) {
        box->set_picture(std::move(value));
    } else {
        set_property(window, control, number, std::as_const(value));
    }
}

void place_window_or_control(std::string_view window, std::string_view control, int left, int top) {
    OpenWindow* open = find_open_window(window);
    if (!open) return;
    OpenControl* target = find_control(*open, control);
    (target ? target->widget : open->widget)->move(left, top);
}

WindowHandle window_handle(std::string_view window, std::string_view control) {
    return {std::string(window), std::string(control)};
}

namespace {

// The rectangle of the handle in its window's coordinates.
QRect snapshot_area(OpenWindow& open, std::string_view control) {
    if (OpenControl* target = find_control(open, control)) {
        return QRect(target->widget->mapTo(open.widget, QPoint(0, 0)), target->widget->size());
    }
    return open.widget->rect();
}

// Whether a picture of the area at the window's pixel ratio has pixels and is one that the
// picture services decode: a larger one would give bytes nobody could read back again.
bool fits_a_picture(const FormWindow& window, QSize area) {
    const QSize pixels = area * window.devicePixelRatioF();
    return !pixels.isEmpty() && pixels.width() <= max_picture_side &&
           pixels.height() <= max_picture_side &&
           std::int64_t{pixels.width()} * pixels.height() <= max_picture_pixels;
}

ByteSet bmp_file_of(const QImage& shown) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (shown.isNull() || !shown.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) {
        return {};
    }
    return byte_set_from(bmp);
}

// Where the widget lies in the window's stacking: the indexes among their siblings of it
// and of each panel it lies in, from the window down. Later in this order is drawn above.
std::vector<qsizetype> stacking_place(QWidget* widget, const QWidget* window) {
    std::vector<qsizetype> place;
    for (QWidget* at = widget; at && at != window; at = at->parentWidget()) {
        place.insert(place.begin(), at->parentWidget()->children().indexOf(at));
    }
    return place;
}

// The picture boxes of the window that are shown have their pictures ready to paint: a box
// paints its empty face while its picture is still being decoded, and a snapshot must show
// the picture the box holds.
void make_pictures_ready(QWidget& window) {
    // The box is no QObject of a kind of its own, so it is told apart by its C++ type.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        auto* box = dynamic_cast<kit::PictureBox*>(widget);
        if (box && box->isVisibleTo(&window)) box->make_ready_for_snapshot();
    }
}

}  // namespace

ByteSet window_snapshot(const WindowHandle& handle) {
    OpenWindow* open = find_open_window(handle.window);
    if (!open) return {};
    const QRect area = snapshot_area(*open, handle.control);
    if (!fits_a_picture(*open->widget, area.size())) return {};
    make_pictures_ready(*open->widget);
    // The window renders the area with every control in it, as it shows them.
    return bmp_file_of(open->widget->grab(area).toImage());
}

ByteSet window_snapshot(const WindowHandle& handle,
                        std::span<const std::string_view> shown_controls) {
    OpenWindow* open = find_open_window(handle.window);
    if (!open) return {};
    const QRect area = snapshot_area(*open, handle.control);
    if (!fits_a_picture(*open->widget, area.size())) return {};
    make_pictures_ready(*open->widget);
    std::vector<QWidget*> layers;
    for (std::string_view name : shown_controls) {
        if (OpenControl* control = find_control(*open, name)) layers.push_back(control->widget);
    }
    std::ranges::sort(layers, std::less<>(),
                      [&](QWidget* layer) { return stacking_place(layer, open->widget); });
    const qreal ratio = open->widget->devicePixelRatioF();
    QImage shown(area.size() * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    for (QWidget* layer : layers) {
        if (layer->isHidden()) continue;
        // Each control renders itself whole, also the part its panel cuts off on the screen.
        layer->render(&painter, layer->mapTo(open->widget, QPoint(0, 0)) - area.topLeft(),
                      QRegion(), QWidget::DrawChildren);
    }
    painter.end();
    return bmp_file_of(shown);
}

bool show_common_dialog(std::string_view window, std::string_view dialog) {
    auto* control = control_of_kind<CommonDialogControl>(window, dialog);
    return control && control->show_open_file();
}

void show_balloon_tip(std::string_view window, std::string_view balloon, int x, int y,
                      const Text& text) {
    if (auto* control = control_of_kind<BalloonTipControl>(window, balloon)) {
        user_services().show_balloon_tip(x, y, text, control->look());
    }
}

// The window manager's move lasts until the button comes up; for a press delivered after its
// button came up it would never end.
void drag_window(std::string_view window) {
    if (window_is_open(window) && !delivering_released_press()) user_services().drag_window(window);
}

ByteSet stored_picture(std::string_view file_name) {
    const QByteArray bytes = stored_picture_file(to_qstring(file_name));
    if (bytes.isEmpty()) {
        throw std::logic_error("no stored picture " + std::string(file_name));
    }
    return byte_set_from(bytes);
}
