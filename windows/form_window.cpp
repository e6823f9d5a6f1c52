/*
 * Forwards the window's own events to the callbacks the run time sets, doing nothing for an unset
 * one.
 */
#include "windows/form_window.h"

#include <QCloseEvent>
#include <QMouseEvent>

FormWindow::FormWindow(QWidget* owner) : QWidget(owner, Qt::Window) {}

bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && on_deactivated) on_deactivated();
    return QWidget::event(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt never closes the window itself; closing is left to the callback.
    event->ignore();
    if (on_close_requested) on_close_requested();
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && on_left_press) {
        const QPoint at = event->position().toPoint();
        on_left_press(at.x(), at.y());
    }
}
