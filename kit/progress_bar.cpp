/*
 * Keeps a position from 0 to 100, read from the stored look, and paints it as a rounded light
 * track with a blue fill covering that share of the track. Writing the position clamps it and
 * repaints; every other property number is passed to Control.
 */
#include "kit/progress_bar.h"

#include <QPainter>
#include <algorithm>

#include "kit/look_values.h"
#include "kit/stored_look.h"

namespace kit {

ProgressBar::ProgressBar(const StoredLook& look, QWidget* parent)
    : QWidget(parent), Control(static_cast<QWidget&>(*this)) {
    setFocusPolicy(Qt::NoFocus);
    // The start value goes through set_property so it is clamped too: a stored 150 becomes 100.
    set_property(property::progress_position, look_int(look, look::position, 0));
}

QVariant ProgressBar::property(int number) const {
    if (number == property::progress_position) return position_;
    return Control::property(number);
}

void ProgressBar::set_property(int number, const QVariant& value) {
    if (number != property::progress_position) {
        Control::set_property(number, value);
        return;
    }
    // Wide values are clamped before narrowing, so no large number wraps into range.
    position_ = static_cast<int>(std::clamp<qlonglong>(value.toLongLong(), 0, 100));
    update();
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(3, track.height() / 2);
    painter.setPen(QColor("#c3cad3"));
    painter.setBrush(QColor("#eceff3"));
    painter.drawRoundedRect(track, radius, radius);
    if (position_ == 0) return;
    QRectF filled = track.adjusted(1, 1, -1, -1);
    // The fill is the track inset by one pixel, scaled by the position: at 40 on a 200-pixel inset
    // width it is 80 pixels wide.
    filled.setWidth(filled.width() * position_ / 100.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#3d9be9"));
    painter.drawRoundedRect(filled, radius, radius);
}

}  // namespace kit
