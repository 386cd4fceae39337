#pragma once

#include "core/ui/modal.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// Takes every ShowModal call for its scope and puts the previous handler back after.
//
// Each form is shown application-modal and active, as the real showing leaves it, so its show
// logic runs as it would for the user and the windows under it take no input; but no event loop
// of its own runs: the form is handed to `drive` instead, which works it with the clerk's hands
// (support/clerk.h) and closes it the way the user would: a button that ends the form, Esc, or
// the window's close. A form `drive` leaves open is hidden afterwards, like the window's close
// button. ShowModal then returns the form's result.
//
//     ModalDriver driver([](QWidget* form) {
//         auto* picker = qobject_cast<TForm17*>(form);
//         ASSERT_NE(picker, nullptr);
//         Clerk::Type("Фильтр");
//         Clerk::DoubleClickCell(picker->DBGrid1, 0, 0);
//     });
//
// A form the code under test opens from inside `drive` comes to `drive` as well.
class ModalDriver {
public:
    using Drive = std::function<void(QWidget* form)>;

    // Without `drive` each form is shown and closed at once.
    explicit ModalDriver(Drive drive = {});
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Every form shown so far, in order (null where a form was destroyed since).
    const std::vector<QPointer<QWidget>>& shown() const { return shown_; }
    std::size_t count() const { return shown_.size(); }
    // The results ShowModal returned, in the same order.
    const std::vector<int>& results() const { return results_; }

private:
    int showModal(QWidget* form);

    Drive drive_;
    ModalHandler previous_;
    std::vector<QPointer<QWidget>> shown_;
    std::vector<int> results_;
};

// For the test program's start: a form shown modally while no driver is installed fails the test
// and returns 0 instead of waiting in an event loop nobody ends.
void InstallModalTrap();
