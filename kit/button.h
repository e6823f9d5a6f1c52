// 按钮EX: a push button with the kit's flat skin. A click is a left press and release on
// the same enabled button; a disabled button is greyed and raises nothing.
#pragma once

#include <QWidget>
#include <cstdint>

#include "kit/kit.h"
#include "kit/kit_font.h"

namespace kit {

class Button : public QWidget, public Control {
  public:
    Button(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString text_;
    KitFont font_;
    std::uint32_t text_colour_;
    bool pressed_ = false;
};

}  // namespace kit
