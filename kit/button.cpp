/*
 * Draws a push button and turns left clicks into Click events. The constructor takes the text,
 * font, text colour and enabled state from the stored look. paintEvent chooses colours from the
 * enabled state, pressed_ and hover. The mouse handlers set and clear pressed_, and raise a Click
 * through Control::raise_event only when the release falls inside the button. Property numbers
 * other than the disabled flag go to Control.
 */
#include "kit/button.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "kit/colour_ref.h"
#include "kit/kit_text.h"
#include "kit/look_values.h"
#include "kit/stored_look.h"

namespace kit {

Button::Button(const StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      text_(look_string(look, look::text)),
      font_(KitFont::from_look(look)),
      text_colour_(colour_ref_from(look.value(look::text_colour, 0))) {
    setAttribute(Qt::WA_Hover);  // repaint on entering and leaving
    setFocusPolicy(Qt::NoFocus);
    setEnabled(!look_bool(look, look::disabled, false));
}

QVariant Button::property(int number) const {
    // The disabled flag reads back as 1 or 0, taken from WA_Disabled.
    if (number == property::button_disabled) return testAttribute(Qt::WA_Disabled) ? 1 : 0;
    return Control::property(number);
}

void Button::set_property(int number, const QVariant& value) {
    if (number == property::button_disabled) {
        setEnabled(value.toInt() == 0);
        // Clearing pressed_ here stops a button disabled mid-press from staying drawn as pressed,
        // and its later release raises no click.
        if (!isEnabled()) pressed_ = false;
        update();
        return;
    }
    Control::set_property(number, value);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel antialiased border on whole pixels inside the
    // widget.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QColor top("#fbfcfe"), bottom("#e4e9f0"), border("#a7b3c3");
    if (!isEnabled()) {
        top = bottom = QColor("#efefef");
        border = QColor("#c8c8c8");
    } else if (pressed_) {
        top = QColor("#c9ddf4");
        bottom = QColor("#dbe8f8");
        border = QColor("#5f8cc4");
    } else if (underMouse()) {
        top = QColor("#f1f7fe");
        bottom = QColor("#d6e7fb");
        border = QColor("#7da2ce");
    }
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(border);
    painter.setBrush(gradient);
    painter.drawRoundedRect(face, 3, 3);

    const QColor colour = isEnabled() ? to_qcolor(text_colour_) : QColor("#a0a0a0");
    // Pressed text drops one pixel.
    const QRect text_area = pressed_ ? rect().translated(0, 1) : rect();
    draw_kit_text(painter, text_area, Qt::AlignCenter | Qt::TextSingleLine, text_, font_, colour);
}

void Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only when a left press began on this button.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    const QPoint at = event->position().toPoint();
    // The position is relative to the widget, so releasing outside the button cancels the click.
    if (rect().contains(at)) raise_event({ControlEvent::Type::Click, at.x(), at.y()});
}

}  // namespace kit
