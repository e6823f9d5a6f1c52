// The balloon that tells the user what just happened, at a point on the screen: a rounded
// face with a tail pointing at the point, in a balloon-tip control's stored look. It fades
// in, stays for its showing time and goes; a new balloon replaces the one showing.
#pragma once

#include <QTimer>
#include <QWidget>

#include "runtime/user_services.h"

class BalloonPopup : public QWidget {
  public:
    BalloonPopup();

    void show_at(QPoint point, const QString& text, const BalloonLook& look);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QString text_;
    BalloonLook look_;
    QTimer hide_timer_;
};
