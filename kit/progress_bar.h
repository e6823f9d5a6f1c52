// 进度条EX: a flat bar filled to its position, which is held within 0 to 100.
#pragma once

#include <QWidget>

#include "kit/kit.h"

namespace kit {

class ProgressBar : public QWidget, public Control {
  public:
    ProgressBar(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int position_ = 0;
};

}  // namespace kit
