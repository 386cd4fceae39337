#include "modal_driver.h"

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
    form->show();
    if (drive_)
        drive_(form);
    if (!guard) {
        results_.push_back(0);
        return 0;
    }
    if (form->isVisible())
        form->hide();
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
