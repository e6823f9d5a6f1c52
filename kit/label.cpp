/*
 * A label control that paints its text in a kit font over an optional white backing and reports
 * left-button presses as LeftButtonDown. Its text, font and text colour are numbered properties.
 * Setting any of them repaints the label. It never takes the keyboard focus.
 */
#include "kit/label.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "kit/colour_ref.h"
#include "kit/kit_text.h"
#include "kit/look_values.h"
#include "kit/stored_look.h"

namespace kit {
namespace {

// A label that does not wrap keeps its text on one line.
int text_flags_from(const StoredLook& look) {
    const int flags = text_layout_flags(look, true);
    // Without word wrap, Qt::TextSingleLine makes QPainter draw any newlines in the text as
    // spaces.
    return flags & Qt::TextWordWrap ? flags : flags | Qt::TextSingleLine;
}

}  // namespace

// Transparency defaults to 255 and is held to 0 to 255; it is the alpha of the white backing that
// paintEvent lays under the text.
Label::Label(const StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      text_(look_string(look, look::text)),
      font_(KitFont::from_look(look)),
      text_colour_(colour_ref_from(look.value(look::text_colour, 0))),
      transparency_(std::clamp(look_int(look, look::transparency, 255), 0, 255)),
      text_flags_(text_flags_from(look)) {
    setFocusPolicy(Qt::NoFocus);
}

QVariant Label::property(int number) const {
    switch (number) {
        case property::label_text:
            return text_;
        case property::label_font:
            return font_.to_bytes();
        case property::label_text_colour:
            return colour_ref_value(text_colour_);
        default:
            return Control::property(number);
    }
}

void Label::set_property(int number, const QVariant& value) {
    switch (number) {
        case property::label_text:
            text_ = value.toString();
            break;
        case property::label_font:
            // Bytes that are no kit font leave the font as it is.
            if (const auto font = KitFont::from_bytes(value.toByteArray())) font_ = *font;
            break;
        case property::label_text_colour:
            text_colour_ = colour_ref_from(value);
            break;
        // Numbers the label does not own go to Control, and the early return skips the repaint.
        default:
            Control::set_property(number, value);
            return;
    }
    // Reached for each property the label owns, even when the value is unchanged or the font bytes
    // were refused.
    update();
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At 0 no backing is drawn, at 255 the backing is solid white, and at 128 it is
    // half-transparent white.
    if (transparency_ > 0) painter.fillRect(rect(), QColor(255, 255, 255, transparency_));
    draw_kit_text(painter, rect(), text_flags_, text_, font_, to_qcolor(text_colour_));
}

void Label::mousePressEvent(QMouseEvent* event) {
    // Only the left button is reported; right and middle presses raise nothing from a label.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    raise_event({ControlEvent::Type::LeftButtonDown, at.x(), at.y()});
}

// The second press of a double-click is not a further press.
void Label::mouseDoubleClickEvent(QMouseEvent*) {}

}  // namespace kit
