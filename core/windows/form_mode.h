#pragma once

#include <QWidget>

// A window that its opener starts in one of several modes (which grid's current row it reads,
// which reference list it shows). The window implements this; the opener finds it through the
// window registry and sets the mode right before showing it, without knowing its class.
class FormMode {
public:
    virtual ~FormMode() = default;
    virtual void SetFormMode(int mode) = 0;
};

// The window's mode interface, nullptr when the window has none.
inline FormMode* FormModeOf(QWidget* form) {
    return dynamic_cast<FormMode*>(form);
}
