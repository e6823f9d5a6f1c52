/*
 * Shows a balloon sized to its text, placed so that its tail's tip lands on a given point. show_at
 * stores the text and look, sizes and moves the window, and cuts it to the bubble where needed. It
 * then fades the window in and starts the single-shot timer that hides it after the fade and
 * showing time. bubble gives the face with its tail, and both the mask and painting use it, so
 * they share one outline.
 */
#include "windows/balloon_popup.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPropertyAnimation>

#include "kit/colour_ref.h"
#include "windows/screen_transparency.h"

namespace {
// Margin in pixels between the face's edge and the text, and also the tail's distance from the
// face's left end.
constexpr int padding = 10;
// Height of the tail below the face, and the width of its base.
constexpr int tail = 12;
// Room at the right and bottom for the shadow, which is the bubble shifted by this much.
constexpr int shadow_offset = 3;
constexpr int radius = 8;
}  // namespace

BalloonPopup::BalloonPopup()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    setFont(face);
    hide_timer_.setSingleShot(true);
    connect(&hide_timer_, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonPopup::show_at(QPoint point, const QString& text, const BalloonLook& look) {
    text_ = text;
    look_ = look;
    const QSize text_size = QFontMetrics(font()).size(0, text);
    // A text of 100 by 12 pixels gives a window of 123 by 47.
    resize(text_size.width() + 2 * padding + shadow_offset,
           text_size.height() + 2 * padding + tail + shadow_offset);
    // The tail's tip, near the face's left end, lands on the point.
    move(point.x() - padding - tail / 2, point.y() - height() + shadow_offset);
    // Where the screen shows transparency, the translucent background alone hides the corners, so
    // the mask is cleared.
    cut_to_bubble(!screen_shows_transparency());
    setWindowOpacity(0.0);
    show();
    // The animation is parented to the balloon and deletes itself when it stops.
    auto* fade_in = new QPropertyAnimation(this, "windowOpacity", this);
    fade_in->setDuration(look.fade_in_ms);
    fade_in->setStartValue(0.0);
    fade_in->setEndValue(1.0);
    fade_in->start(QAbstractAnimation::DeleteWhenStopped);
    // Restarting the timer on each call gives a balloon shown again its full time from the new
    // call.
    hide_timer_.start(look.fade_in_ms + look.show_time_ms);
}

QRectF BalloonPopup::face() const {
    // The half-pixel offsets put 1-pixel lines on pixel centres; the face leaves room below for
    // the tail and shadow.
    return QRectF(0.5, 0.5, width() - shadow_offset - 1.0, height() - tail - shadow_offset - 1.0);
}

QPainterPath BalloonPopup::bubble() const {
    const QRectF face = this->face();
    QPainterPath outline;
    outline.addRoundedRect(face, radius, radius);
    const qreal tail_left = padding;
    QPainterPath tail_path;
    // The tail's base starts one pixel above the face's bottom, so the union with the rounded
    // rectangle leaves no gap.
    tail_path.moveTo(tail_left, face.bottom() - 1);
    tail_path.lineTo(tail_left + tail / 2.0, face.bottom() + tail);
    tail_path.lineTo(tail_left + tail, face.bottom() - 1);
    tail_path.closeSubpath();
    return outline.united(tail_path);
}

void BalloonPopup::cut_to_bubble(bool cut) {
    if (!cut) {
        clearMask();
        return;
    }
    // The border is drawn centred on the outline, so the cut follows its outer edge.
    QPainterPathStroker border;
    border.setWidth(1.0);
    const QPainterPath outline = bubble();
    const QPainterPath shape = outline.united(border.createStroke(outline));
    // The filled outline is rounded to whole pixels for the region.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void BalloonPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = this->face();
    const QPainterPath outline = bubble();
    if (look_.shadow) {
        // Drawn first, so the face covers all of it but its offset edge.
        painter.fillPath(outline.translated(shadow_offset, shadow_offset), QColor(0, 0, 0, 60));
    }
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, kit::to_qcolor(look_.face_colour));
    shade.setColorAt(1, kit::to_qcolor(look_.face_end_colour));
    painter.fillPath(outline, shade);
    painter.setPen(QPen(kit::to_qcolor(look_.highlight_colour), 1));
    // An inner highlight one pixel inside the face, under the border drawn next.
    painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    painter.setPen(QPen(kit::to_qcolor(look_.border_colour), 1));
    painter.drawPath(outline);
    painter.setPen(Qt::black);
    painter.drawText(face.adjusted(padding, padding, -padding, -padding), Qt::AlignLeft, text_);
}
