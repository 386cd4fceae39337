#pragma once

#include <functional>

class QDialog;
class QWidget;

// Every window that opens another window modally does it through ShowModal, so that tests can take
// the form, drive it and close it instead of running a nested event loop nobody would end.
//
// Two kinds of forms are shown:
//  - a QDialog runs its own exec() and returns its result (QDialog::Accepted, Rejected, or the
//    value given to done());
//  - any other window widget is shown application-modal with a local event loop that ends when the
//    widget is hidden (closed, hide(), or SetModalResult); it returns the value of the last
//    SetModalResult, 0 (QDialog::Rejected) when none was set.
// The result is cleared before the form is shown, so a form shown twice never returns the result
// of its previous showing.
int ShowModal(QDialog* form);
int ShowModal(QWidget* form);

// Ends the modal showing of `form` with `result`: done(result) for a dialog, otherwise the result
// is kept and the form hidden.
void SetModalResult(QWidget* form, int result);
// The result of the form's last modal showing so far.
int ModalResult(const QWidget* form);

// Takes every ShowModal call instead of the real showing; returns what ShowModal returns. The form
// arrives hidden and with a cleared result.
using ModalHandler = std::function<int(QWidget* form)>;

// Installs `handler`; an empty one restores the real showing.
void SetModalHandler(ModalHandler handler);
// The installed handler (empty when the real showing is in use); for scopes that restore it.
const ModalHandler& InstalledModalHandler();
