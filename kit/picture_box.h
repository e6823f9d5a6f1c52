// 图片框EX: shows picture bytes (PNG, JPEG, GIF, BMP) stretched or fitted, animated GIFs
// playing, on a framed skin. Reports left and right presses and mouse moves.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

#include "kit/kit.h"
#include "kit/picture_player.h"

namespace kit {

class PictureBox : public QWidget, public Control {
  public:
    PictureBox(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

    // The picture property without a copy: the bytes last written, taken over as they are,
    // so that a page of large pictures is not copied once more on its way to the boxes.
    const ByteSet& picture() const { return *picture_; }
    void set_picture(ByteSet bytes);

    // How many times the box has been given other picture bytes than it held: a press that
    // waited while this changed came on another picture.
    quint64 picture_changes() const { return picture_changes_; }

    // Waits until the picture the box holds can be painted: for a snapshot of the box,
    // which must show it. A paint shows the box's empty face until then.
    void make_ready_for_snapshot();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Whether the skin paints a face over the whole box, and the colour of its frame.
    bool has_face() const;
    QColor face_frame_colour() const;
    // Makes the image shown for a decoded frame: the skin and the picture placed on it, for
    // the box's present size; it keeps no reference to the box.
    FrameComposer composer(qreal pixel_ratio) const;

    QString skin_;
    int display_mode_;
    bool animate_;
    PictureBytes picture_;
    quint64 picture_changes_ = 0;
    PicturePlayer player_;
};

}  // namespace kit
