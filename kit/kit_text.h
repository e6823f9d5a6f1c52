// Drawing a text in a kit font, with the font's soft white glow when it has one.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "kit/kit_font.h"

class QPainter;

namespace kit {

// flags are Qt::AlignmentFlag and Qt::TextFlag values, as QPainter::drawText takes them.
void draw_kit_text(QPainter& painter, const QRect& area, int flags, const QString& text,
                   const KitFont& font, const QColor& colour);

}  // namespace kit
