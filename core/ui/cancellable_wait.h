#pragma once

#include <QString>
#include <functional>

class QWidget;

// Waits for work running in another thread without freezing the window: the hourglass at once
// (the window keeps painting; the clerk's clicks and keys wait), and when the work takes more
// than `patienceMs`, a small modal window `title` with `text` and a button "Отмена" (shown
// through ShowModal, named "CancellableWait"; its button "CancelButton"). True when the work
// ended by itself; false when the clerk cancelled: `cancel` is then called until the work has
// ended.
bool WaitCancellable(QWidget* parent, const QString& title, const QString& text,
                     const std::function<bool()>& done, const std::function<void()>& cancel,
                     int patienceMs = 1000);
