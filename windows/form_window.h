// The top-level widget of a loaded window. It reports what the window itself raises (a
// left press on its face, losing the activation) and turns a close request from the
// desktop or a kit title-bar button into the run time's destroy, so that every way a
// window goes runs its will_be_destroyed event.
#pragma once

#include <QWidget>
#include <functional>

class FormWindow : public QWidget {
  public:
    explicit FormWindow(QWidget* owner);

    std::function<void()> on_close_requested;
    std::function<void()> on_deactivated;
    std::function<void(int x, int y)> on_left_press;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
