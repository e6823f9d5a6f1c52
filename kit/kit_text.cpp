#include "kit/kit_text.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace kit {
namespace {

// The glow is the text in white laid around the letters: strongly one pixel out, faintly
// two pixels out, so it reads as a soft halo that keeps dark text legible on any picture.
void draw_glow(QPainter& painter, const QRect& area, int flags, const QString& text,
               const QFont& font) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage halo((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (halo.isNull()) return;
    halo.setDevicePixelRatio(ratio);
    halo.fill(Qt::transparent);
    {
        QPainter halo_painter(&halo);
        halo_painter.setFont(font);
        halo_painter.setPen(Qt::white);
        halo_painter.drawText(QRect(QPoint(0, 0), area.size()), flags, text);
    }
    struct Offset {
        int dx, dy;
        qreal opacity;
    };
    static constexpr Offset offsets[] = {
        {-1, 0, 0.35}, {1, 0, 0.35}, {0, -1, 0.35}, {0, 1, 0.35}, {-1, -1, 0.25}, {1, -1, 0.25},
        {-1, 1, 0.25}, {1, 1, 0.25}, {-2, 0, 0.12}, {2, 0, 0.12}, {0, -2, 0.12},  {0, 2, 0.12},
    };
    painter.save();
    for (const Offset& offset : offsets) {
        painter.setOpacity(offset.opacity);
        painter.drawImage(area.topLeft() + QPoint(offset.dx, offset.dy), halo);
    }
    painter.restore();
}

}  // namespace

void draw_kit_text(QPainter& painter, const QRect& area, int flags, const QString& text,
                   const KitFont& font, const QColor& colour) {
    if (text.isEmpty() || area.isEmpty()) return;
    const QFont qfont = font.to_qfont();
    if (font.glow) draw_glow(painter, area, flags, text, qfont);
    painter.save();
    painter.setFont(qfont);
    painter.setPen(colour);
    painter.drawText(area, flags, text);
    painter.restore();
}

}  // namespace kit
