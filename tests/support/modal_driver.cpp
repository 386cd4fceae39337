#include "modal_driver.h"

#include "clerk.h"

#include <QApplication>
#include <gtest/gtest.h>

ModalDriver::ModalDriver(Drive drive)
    : drive_(std::move(drive)), previous_(InstalledModalHandler()) {
    SetModalHandler([this](QWidget* form) { return showModal(form); });
}

ModalDriver::~ModalDriver() {
    SetModalHandler(previous_);
}

int ModalDriver::showModal(QWidget* form) {
    shown_.emplace_back(form);
    const QPointer<QWidget> guard(form);
    // Modal as the real showing makes it: the windows under it take no clicks and no keys, and it
    // is the active window, holding the keyboard focus.
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window, true);
    const Qt::WindowModality modality = form->windowModality();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->activateWindow();
    Clerk::Settle();
    if (drive_ && guard)
        drive_(form);
    if (!guard) {
        results_.push_back(0);
        return 0;
    }
    if (form->isVisible())
        form->hide();
    form->setWindowModality(modality);
    const int result = ModalResult(form);
    results_.push_back(result);
    return result;
}

void InstallModalTrap() {
    SetModalHandler([](QWidget* form) {
        ADD_FAILURE() << "modal form with no ModalDriver installed: "
                      << form->metaObject()->className() << " \""
                      << form->windowTitle().toStdString() << "\"";
        return 0;
    });
}
