/*
 * Builds a group panel from its stored look and paints its rounded framed face with a title strip
 * over the top edge, at the opacity its transparency gives. The visibility property is answered
 * from whether the widget is hidden, and setting it shows or hides the widget. Any other property
 * number goes to Control.
 */
#include "kit/panel.h"

#include <QPainter>
#include <algorithm>

#include "kit/kit_text.h"
#include "kit/look_values.h"
#include "kit/stored_look.h"

namespace kit {

Panel::Panel(const StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      title_(look_string(look, look::title, QStringLiteral("EXUI分组框"))),
      transparency_(std::clamp(look_int(look, look::transparency, 255), 0, 255)) {}

QVariant Panel::property(int number) const {
    if (number == property::panel_visible) return isHidden() ? 0 : 1;
    return Control::property(number);
}

void Panel::set_property(int number, const QVariant& value) {
    if (number == property::panel_visible) {
        setVisible(value.toInt() != 0);
        return;
    }
    Control::set_property(number, value);
}

void Panel::paintEvent(QPaintEvent*) {
    // At 0 the panel paints nothing of its own, and 128 paints it about half see-through.
    if (transparency_ == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(transparency_ / 255.0);
    // The face starts 7.5 pixels down, so its top edge runs through the middle of the 15-pixel
    // title strip, and the half-pixel insets keep the 1-pixel pen on whole pixels.
    const QRectF face = QRectF(rect()).adjusted(0.5, 7.5, -0.5, -0.5);
    painter.setPen(QColor("#c5ccd6"));
    painter.setBrush(QColor("#f7f9fb"));
    painter.drawRoundedRect(face, 4, 4);

    // The title sits on the top edge of the frame, on a strip of the face's colour.
    const KitFont title_font;
    // The strip starts 10 pixels in and is the title's width plus 4 pixels on each side.
    const QRect title_area(10, 0, QFontMetrics(title_font.to_qfont()).horizontalAdvance(title_) + 8,
                           15);
    painter.fillRect(title_area, QColor("#f7f9fb"));
    draw_kit_text(painter, title_area, Qt::AlignCenter | Qt::TextSingleLine, title_, title_font,
                  QColor("#4a5563"));
}

}  // namespace kit
