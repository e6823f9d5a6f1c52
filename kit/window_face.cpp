#include "kit/window_face.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "kit/look_values.h"
#include "kit/still_pictures.h"
#include "kit/stored_look.h"

namespace kit {
namespace {

enum class TitleAction { Minimise, Close };

// A minimise or close glyph at the top right of a window face.
class TitleButton : public QWidget {
  public:
    TitleButton(TitleAction action, QWidget* window) : QWidget(window), action_(action) {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        resize(28, 22);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.fillRect(rect(), action_ == TitleAction::Close ? QColor("#e8493f")
                                                                   : QColor(255, 255, 255, 90));
        }
        painter.setPen(QPen(
            underMouse() && action_ == TitleAction::Close ? Qt::white : QColor("#3c4654"), 1.6));
        const QPointF centre = QRectF(rect()).center();
        if (action_ == TitleAction::Minimise) {
            painter.drawLine(centre + QPointF(-5, 3), centre + QPointF(5, 3));
        } else {
            painter.drawLine(centre + QPointF(-4.5, -4.5), centre + QPointF(4.5, 4.5));
            painter.drawLine(centre + QPointF(-4.5, 4.5), centre + QPointF(4.5, -4.5));
        }
    }

    // The press is the button's own: it must not reach the window, whose face may start a
    // window move with it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        if (action_ == TitleAction::Minimise) {
            window()->showMinimized();
        } else {
            window()->close();
        }
    }

  private:
    TitleAction action_;
};

}  // namespace

WindowFace::WindowFace(const StoredLook& look, QWidget* window)
    : QWidget(window), Control(static_cast<QWidget&>(*this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    background_bytes_ = look.value(look::background).toByteArray();
    // Decoded meanwhile, while the window's controls are made and its created event runs.
    prepare_still_picture(background_bytes_);
    lower();
    if (!window) return;
    // Placed from the right edge leftwards: close outermost, as title bars have them.
    const QStringList buttons = look.value(look::title_buttons).toStringList();
    for (const auto& [name, action] :
         {std::pair{"close", TitleAction::Close}, std::pair{"minimise", TitleAction::Minimise}}) {
        if (!buttons.contains(QLatin1String(name))) continue;
        title_buttons_.push_back(new TitleButton(action, window));
        title_buttons_.back()->show();
    }
    window->installEventFilter(this);
    follow_window_size();
}

void WindowFace::set_property(int, const QVariant&) {}

void WindowFace::follow_window_size() {
    setGeometry(parentWidget()->rect());
    int right = width() - 2;
    for (QWidget* button : title_buttons_) {
        button->move(right - button->width(), 2);
        button->raise();
        right -= button->width();
    }
}

bool WindowFace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) follow_window_size();
    return QWidget::eventFilter(watched, event);
}

void WindowFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture is taken when the face is first painted, decoded by then on a worker.
    if (!background_decoded_) {
        background_ = painted_still_picture(background_bytes_);
        background_decoded_ = true;
    }
    if (!QRect(QPoint(0, 0), background_.size()).contains(rect())) {
        painter.fillRect(rect(), QColor("#f4f6f9"));
    }
    painter.drawImage(QPoint(0, 0), background_);
}

}  // namespace kit
