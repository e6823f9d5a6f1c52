// 窗口EX: governs the window it is created on. It paints the face below every other
// control: the window's background picture at its own size from the top-left corner, never
// stretched, and the kit's face colour where the picture does not reach. It lets the
// window's own mouse events through and draws the title-bar buttons its look asks for.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "kit/kit.h"

namespace kit {

class WindowFace : public QWidget, public Control {
  public:
    WindowFace(const StoredLook& look, QWidget* window);

    // The face always covers its window: writing its place or size changes nothing.
    void set_property(int number, const QVariant& value) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow_window_size();

    QByteArray background_bytes_;
    QImage background_;  // decoded and premultiplied at the first paint
    bool background_decoded_ = false;
    std::vector<QWidget*> title_buttons_;  // children of the window, right to left
};

}  // namespace kit
