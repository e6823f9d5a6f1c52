// 图片框EX: shows picture bytes (PNG, JPEG, GIF, BMP) stretched or fitted, animated GIFs
// playing, on a framed skin. Reports left and right presses and mouse moves.
#pragma once

#include <QByteArray>
#include <QWidget>

#include "kit/kit.h"
#include "kit/picture_player.h"

namespace kit {

class PictureBox : public QWidget, public Control {
  public:
    PictureBox(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void paint_skin(QPainter& painter) const;

    QString skin_;
    int display_mode_;
    bool animate_;
    QByteArray picture_bytes_;
    PicturePlayer player_;
};

}  // namespace kit
