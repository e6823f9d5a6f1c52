// The run time's own visual controls: the label (标签), the picture box (图片框) and the
// transparent label (透明标签), which draws nothing and only takes the mouse. Each reports
// left presses and mouse moves with the position within itself.
//
// Stored-look keys: caption (text), text_colour and background_colour (0x00BBGGRR; a set
// high byte is no colour; defaults black on white), border (bool, a thin grey frame),
// align_h ("left" or "centre"), align_v ("top" or "centre", the default), wrap (bool),
// font_face, font_size (pixels), font_weight (400 or 700; default 宋体 12 px regular),
// picture (file bytes, drawn at its own size from the top-left corner), pointer (14 the
// hand).
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "kit/kit.h"

class FormLabel : public QWidget, public kit::Control {
  public:
    enum class Kind { label, picture_box, transparent_label };
    FormLabel(Kind kind, const kit::StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void set_pointer(int pointer);
    void set_picture(const QByteArray& bytes);

    Kind kind_;
    QString caption_;
    std::uint32_t text_colour_;
    std::uint32_t background_colour_;
    int text_flags_;
    bool border_;
    int pointer_ = 0;
    QByteArray picture_bytes_;
    std::optional<QImage> picture_;  // decoded at the first paint after the picture is set
};
