// 分组框EX: a panel that holds controls; hiding it hides them all. Its framed skin and
// title are drawn as opaque as its transparency says, not at all at 0.
#pragma once

#include <QWidget>

#include "kit/kit.h"

namespace kit {

class Panel : public QWidget, public Control {
  public:
    Panel(const StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
    int transparency_;
};

}  // namespace kit
