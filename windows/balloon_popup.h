// The balloon that tells the user what just happened, at a point on the screen: a rounded
// face with a tail pointing at the point, in a balloon-tip control's stored look. It fades
// in, stays for its showing time and goes; a new balloon replaces the one showing.
//
// It stands where the pointer is, so it lets every press through to what lies under it:
// a second press on a picture right after the first must reach the picture. Where the
// screen shows no transparency (an X server without a compositing manager) the window is
// cut to the bubble's shape, so no rectangle shows around it.
#pragma once

#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include "runtime/user_services.h"

class BalloonPopup : public QWidget {
  public:
    BalloonPopup();

    void show_at(QPoint point, const QString& text, const BalloonLook& look);

    // The bubble (face and tail, shadow not included) in the balloon's own coordinates.
    QPainterPath bubble() const;

    // Cuts the window to the bubble, or lets it be a translucent rectangle again.
    void cut_to_bubble(bool cut);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRectF face() const;

    QString text_;
    BalloonLook look_;
    QTimer hide_timer_;
};
