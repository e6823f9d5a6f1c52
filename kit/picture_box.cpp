#include "kit/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/look_values.h"
#include "kit/picture_placement.h"
#include "kit/stored_look.h"

namespace kit {

PictureBox::PictureBox(const StoredLook& look, QWidget* parent)
    : QWidget(parent),
      Control(static_cast<QWidget&>(*this)),
      skin_(look_string(look, look::skin)),
      display_mode_(look_int(look, look::display_mode, display_stretched)),
      animate_(look_bool(look, look::animate, true)),
      player_([this] { update(); }) {
    // A skin's face covers the whole box and every frame is composed over it, so nothing
    // under the box needs painting when a frame changes.
    setAttribute(Qt::WA_OpaquePaintEvent, has_face());
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);  // moves are reported without a button held
    // The stored picture is composed when the box is first painted, at its size by then.
    picture_ = picture_bytes_of(look.value(look::picture).toByteArray());
    player_.show(picture_, animate_);
}

QVariant PictureBox::property(int number) const {
    if (number == property::picture) {
        return QByteArray(reinterpret_cast<const char*>(picture_->data()),
                          static_cast<qsizetype>(picture_->size()));
    }
    return Control::property(number);
}

void PictureBox::set_property(int number, const QVariant& value) {
    if (number != property::picture) {
        Control::set_property(number, value);
        return;
    }
    const QByteArray bytes = value.toByteArray();
    set_picture(ByteSet(bytes.begin(), bytes.end()));
}

void PictureBox::set_picture(ByteSet bytes) {
    // The bytes are kept as written, also when they hold no picture that can be shown:
    // reading them back gives what was written.
    if (bytes != *picture_) ++picture_changes_;
    picture_ = std::make_shared<const ByteSet>(std::move(bytes));
    player_.show(picture_, animate_);
    // A box that is to be seen gets its frames made meanwhile, on a worker, so its next
    // paint finds them ready: the boxes of a page are decoded side by side, and before their
    // window is first painted.
    if (isVisibleTo(window())) {
        const qreal pixel_ratio = devicePixelRatioF();
        player_.prepare(size() * pixel_ratio, composer(pixel_ratio));
    }
}

void PictureBox::make_ready_for_snapshot() {
    const qreal pixel_ratio = devicePixelRatioF();
    player_.make_ready(size() * pixel_ratio, composer(pixel_ratio));
}

bool PictureBox::has_face() const {
    return face_frame_colour().isValid();
}

QColor PictureBox::face_frame_colour() const {
    // "baise" is a white face with a light frame; "超仿QQ_图片框" a white face with a
    // blue-grey frame; the kit's own look draws nothing behind the picture.
    if (skin_ == QLatin1String("baise")) return QColor("#dcdfe4");
    if (skin_ == QStringLiteral("超仿QQ_图片框")) return QColor("#9fb9d6");
    return QColor();
}

namespace {

// A framed white face over the whole area, or nothing when the skin has no face.
void paint_face(QPainter& painter, const QRect& area, const QColor& frame) {
    if (!frame.isValid()) return;
    painter.fillRect(area, Qt::white);
    painter.setPen(frame);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace

FrameComposer PictureBox::composer(qreal pixel_ratio) const {
    // Copies of the box's look, so that the composing may run on another thread.
    return [area = rect(), frame_colour = face_frame_colour(), display_mode = display_mode_,
            pixel_ratio](const QImage& frame) {
        QImage shown(area.size() * pixel_ratio, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(pixel_ratio);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        paint_face(painter, area, frame_colour);
        // Drawn at its own size on whole pixels, a picture gives the same pixels without the
        // smooth transform, many times faster: frames composed as they come due are drawn so.
        const QRect place = picture_placement(frame.size(), area, display_mode);
        const QRectF on_image(QPointF(place.topLeft()) * pixel_ratio,
                              QSizeF(place.size()) * pixel_ratio);
        painter.setRenderHint(
            QPainter::SmoothPixmapTransform,
            on_image != QRectF(on_image.toRect()) || on_image.size() != frame.size());
        painter.drawImage(place, frame);
        return shown;
    };
}

void PictureBox::paintEvent(QPaintEvent*) {
    // The frame is composed once for the box's size, skin and all, so a paint is one copy.
    const qreal pixel_ratio = devicePixelRatioF();
    const QImage* frame = player_.current_frame(size() * pixel_ratio, composer(pixel_ratio));
    QPainter painter(this);
    if (frame) {
        painter.drawImage(QPoint(0, 0), *frame);
    } else {
        paint_face(painter, rect(), face_frame_colour());
    }
}

void PictureBox::showEvent(QShowEvent*) {
    player_.set_shown(true);
}

void PictureBox::hideEvent(QHideEvent*) {
    player_.set_shown(false);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        raise_event({ControlEvent::Type::LeftButtonDown, at.x(), at.y()});
    } else if (event->button() == Qt::RightButton) {
        raise_event({ControlEvent::Type::RightButtonDown, at.x(), at.y()});
    }
}

// Qt hands over the second press of a double-click as this event instead of a press. A left
// double-click is one left press; a right press counts however quick it follows another, so
// a right double-click is two right presses.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) mousePressEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the box keeps getting moves from outside it; those are not
    // moves over the box.
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at)) return;
    raise_event({ControlEvent::Type::MouseMove, at.x(), at.y()});
}

}  // namespace kit
