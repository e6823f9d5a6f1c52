/*
 * Implements the label, picture box and transparent label as one widget, whose kind decides what
 * it paints and which properties it answers. The constructor reads the stored look once into
 * fields. property and set_property handle the pointer for every kind, but caption, text colour
 * and picture only for the label, and pass all else to kit::Control. Painting fills the
 * background, draws the cached picture, an optional frame and the caption. Left presses and mouse
 * moves are raised as control events with positions within the widget.
 */
#include "windows/form_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/colour_ref.h"
#include "kit/look_values.h"
#include "kit/still_pictures.h"
#include "kit/stored_look.h"
#include "runtime/window_properties.h"

namespace {

// The run time's own keys; the others are the kit's (kit/stored_look.h).
constexpr QLatin1StringView caption_key{"caption"};
// Absent, the background is 0xffffff.
constexpr QLatin1StringView background_colour_key{"background_colour"};
constexpr QLatin1StringView border_key{"border"};
constexpr QLatin1StringView pointer_key{"pointer"};

QFont font_from(const kit::StoredLook& look) {
    QFont font(kit::look_string(look, kit::look::font_face, QStringLiteral("宋体")));
    font.setPixelSize(kit::look_int(look, kit::look::font_size, 12));
    // Any weight of 700 or more is bold and anything less regular, so 600 reads as regular.
    font.setWeight(kit::look_int(look, kit::look::font_weight, 400) >= 700 ? QFont::Bold
                                                                           : QFont::Normal);
    return font;
}

}  // namespace

FormLabel::FormLabel(Kind kind, const kit::StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      kind_(kind),
      caption_(kit::look_string(look, caption_key)),
      text_colour_(kit::colour_ref_from(look.value(kit::look::text_colour, 0))),
      background_colour_(kit::colour_ref_from(look.value(background_colour_key, 0xffffff))),
      text_flags_(kit::text_layout_flags(look, false)),
      border_(kit::look_bool(look, border_key, false)) {
    setFocusPolicy(Qt::NoFocus);
    // Tracking lets moves be raised while no button is held.
    setMouseTracking(true);
    setFont(font_from(look));
    // Without a stored pointer, the arrow is used.
    set_pointer(kit::look_int(look, pointer_key, property::pointer_arrow));
    set_picture(look.value(kit::look::picture).toByteArray());
}

QVariant FormLabel::property(int number) const {
    switch (number) {
        case property::pointer:
            return pointer_;
        case property::label_caption:
            // For the other kinds, these numbers fall through to Control's answer.
            if (kind_ == Kind::label) return caption_;
            break;
        case property::label_text_colour:
            if (kind_ == Kind::label) return kit::colour_ref_value(text_colour_);
            break;
        case property::label_picture:
            if (kind_ == Kind::label) return picture_bytes_;
            break;
    }
    return Control::property(number);
}

void FormLabel::set_property(int number, const QVariant& value) {
    if (number == property::pointer) {
        set_pointer(value.toInt());
    } else if (kind_ == Kind::label && number == property::label_caption) {
        caption_ = value.toString();
    } else if (kind_ == Kind::label && number == property::label_text_colour) {
        text_colour_ = kit::colour_ref_from(value);
    } else if (kind_ == Kind::label && number == property::label_picture) {
        set_picture(value.toByteArray());
    } else {
        Control::set_property(number, value);
        return;
    }
    // Each property handled here repaints; those passed to Control return before this.
    update();
}

void FormLabel::set_pointer(int pointer) {
    pointer_ = pointer;
    // Only the hand sets a cursor; any other number leaves the cursor to the parent.
    if (pointer == property::pointer_hand) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

// The picture is decoded when the label is next painted: a hidden label never decodes it.
void FormLabel::set_picture(const QByteArray& bytes) {
    picture_bytes_ = bytes;
    picture_.reset();
}

void FormLabel::paintEvent(QPaintEvent*) {
    // The transparent label paints nothing, not even its background.
    if (kind_ == Kind::transparent_label) return;
    QPainter painter(this);
    painter.fillRect(rect(), kit::to_qcolor(background_colour_));
    // A null result is cached too, so nothing is decoded again until the picture is set.
    if (!picture_) picture_ = kit::painted_still_picture(picture_bytes_);
    if (!picture_->isNull()) painter.drawImage(QPoint(0, 0), *picture_);
    QRect text_area = rect();
    if (border_) {
        painter.setPen(QColor(0xa0, 0xa0, 0xa0));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // The text keeps two pixels inside the frame.
        text_area.adjust(2, 2, -2, -2);
    }
    if (!caption_.isEmpty()) {
        painter.setPen(kit::to_qcolor(text_colour_));
        QString shown = caption_;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        painter.drawText(text_area, text_flags_, shown);
    }
}

void FormLabel::mousePressEvent(QMouseEvent* event) {
    // Only left presses are reported; others are dropped.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    raise_event({kit::ControlEvent::Type::LeftButtonDown, at.x(), at.y()});
}

// The second press of a double-click is not a further press.
void FormLabel::mouseDoubleClickEvent(QMouseEvent*) {}

void FormLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Raised for every move over the label, pressed or not.
    raise_event({kit::ControlEvent::Type::MouseMove, at.x(), at.y()});
}
