/*
 * Gives every kit control its shared behaviour. The left, top, width and height properties read
 * and move or resize the wrapped widget. Other numbers read as an empty QVariant and are ignored
 * when set. Events go to on_event only when a callback is set.
 */
#include <QWidget>
#include <algorithm>

#include "kit/kit.h"

namespace kit {

Control::~Control() = default;

QVariant Control::property(int number) const {
    switch (number) {
        case property::left:
            return widget_.x();
        case property::top:
            return widget_.y();
        case property::width:
            return widget_.width();
        case property::height:
            return widget_.height();
        default:
            return {};
    }
}

void Control::set_property(int number, const QVariant& value) {
    switch (number) {
        case property::left:
            widget_.move(value.toInt(), widget_.y());
            break;
        case property::top:
            widget_.move(widget_.x(), value.toInt());
            break;
        case property::width:
            // Negative sizes are clamped, so -5 becomes width 0.
            widget_.resize(std::max(0, value.toInt()), widget_.height());
            break;
        case property::height:
            widget_.resize(widget_.width(), std::max(0, value.toInt()));
            break;
        default:
            break;
    }
}

void Control::raise_event(const ControlEvent& event) const {
    if (on_event) on_event(event);
}

// Returns null for a widget that is not a kit control.
Control* as_control(QWidget* widget) {
    return dynamic_cast<Control*>(widget);
}

}  // namespace kit
