#include "modal.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <utility>

namespace {

ModalHandler installedHandler;

// Where a form that is not a dialog keeps the result of its modal showing.
constexpr const char* ResultProperty = "korvexModalResult";

void ClearModalResult(QWidget* form) {
    if (auto* dialog = qobject_cast<QDialog*>(form))
        dialog->setResult(0);
    else
        form->setProperty(ResultProperty, 0);
}

// Ends the local loop when the form is hidden by the program or the user. Hide events that come
// from the window system (minimising) leave the form open.
class HideWatcher final : public QObject {
public:
    HideWatcher(QWidget* form, QEventLoop* loop) : form_(form), loop_(loop) {
        form_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::Hide && !event->spontaneous())
            loop_->quit();
        return false;
    }

private:
    QWidget* form_;
    QEventLoop* loop_;
};

int RunWidgetModal(QWidget* form) {
    if (form->isVisible())
        form->hide(); // modality takes effect only when the window is shown
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window, true);
    const Qt::WindowModality oldModality = form->windowModality();
    form->setWindowModality(Qt::ApplicationModal);

    QPointer<QWidget> guard(form);
    QEventLoop loop;
    HideWatcher watcher(form, &loop);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return 0;
    form->removeEventFilter(&watcher);
    form->setWindowModality(oldModality);
    return ModalResult(form);
}

} // namespace

int ShowModal(QWidget* form) {
    Q_ASSERT(form);
    ClearModalResult(form);
    if (installedHandler) {
        // A copy, so a handler that installs another one while it runs stays alive.
        const ModalHandler handler = installedHandler;
        return handler(form);
    }
    if (auto* dialog = qobject_cast<QDialog*>(form))
        return dialog->exec();
    return RunWidgetModal(form);
}

int ShowModal(QDialog* form) {
    return ShowModal(static_cast<QWidget*>(form));
}

void SetModalResult(QWidget* form, int result) {
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->done(result);
        return;
    }
    form->setProperty(ResultProperty, result);
    form->hide();
}

int ModalResult(const QWidget* form) {
    if (auto* dialog = qobject_cast<const QDialog*>(form))
        return dialog->result();
    return form->property(ResultProperty).toInt();
}

void SetModalHandler(ModalHandler handler) {
    installedHandler = std::move(handler);
}

const ModalHandler& InstalledModalHandler() {
    return installedHandler;
}
