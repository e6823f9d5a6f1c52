// 标签EX: a text in a kit font on a white face that can be made see-through. It reports
// left presses, also when nothing of it is drawn.
#pragma once

#include <QWidget>
#include <cstdint>

#include "kit/kit.h"
#include "kit/kit_font.h"

namespace kit {

class Label : public QWidget, public Control {
  public:
    Label(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QString text_;
    KitFont font_;
    std::uint32_t text_colour_;
    int transparency_;
    int text_flags_;
};

}  // namespace kit
