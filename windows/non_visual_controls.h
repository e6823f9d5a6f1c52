// The run time's controls that have no face of their own: the common dialog (通用对话框)
// and the balloon tip (气球提示框). They are hidden widgets of their window, so that they
// live and go with it like every other control.
//
// Stored-look keys. Common dialog: title, filter ("description|patterns", patterns
// separated by ";"), file_name. Balloon tip: colours (face, face end, border, highlight),
// shadow (bool), delays (fade-in and showing time in ms).
#pragma once

#include <QWidget>

#include "kit/kit.h"
#include "runtime/text.h"
#include "runtime/user_services.h"

class CommonDialogControl : public QWidget, public kit::Control {
  public:
    CommonDialogControl(const kit::StoredLook& look, QWidget* parent);

    QVariant property(int number) const override;
    void set_property(int number, const QVariant& value) override;

    // The open-file dialog through the user services; true when a file was chosen.
    bool show_open_file();

  private:
    Text title_;
    Text filter_;
    Text file_name_;
};

class BalloonTipControl : public QWidget, public kit::Control {
  public:
    BalloonTipControl(const kit::StoredLook& look, QWidget* parent);

    const BalloonLook& look() const { return look_; }

  private:
    BalloonLook look_;
};
