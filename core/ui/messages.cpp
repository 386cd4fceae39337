/*
 * Sends every message box and yes/no question through one MessageHandler: the installed one if
 * set, otherwise a file-local DesktopMessages that shows a modal QMessageBox over the active
 * window. ShowError, ShowWarning, ShowInfo and AskYesNo pick the icon and forward to
 * CurrentMessageHandler(), so installing a handler redirects all of them at once. The installed
 * pointer is not owned and is read again on each call.
 */
#include "messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

// The desktop boxes. This file is the only place in the program that makes a QMessageBox, so
// every box looks the same and speaks Russian whatever the system language is.
class DesktopMessages final : public MessageHandler {
public:
    void show(MessageIcon icon, const QString& title, const QString& text) override {
        // The box lives on the stack; exec() blocks in a nested event loop until it closes.
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
        // The button text is set here rather than taken from Qt's default text for the button.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.setDefaultButton(QMessageBox::Ok);
        // Esc closes the box as if OK were pressed.
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
    }

    bool ask(const QString& title, const QString& text, bool defaultYes) override {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        // Esc and the window's close button answer "Нет", never the default.
        box.setEscapeButton(QMessageBox::No);
        // exec() returns the standard button pressed, so anything but Yes counts as No.
        return box.exec() == QMessageBox::Yes;
    }

private:
    static QMessageBox::Icon boxIcon(MessageIcon icon) {
        switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        }
        // Reached only for a value outside the enum's four named ones.
        return QMessageBox::NoIcon;
    }
};

// Static object used whenever no handler is installed; it lives for the whole program.
DesktopMessages desktopMessages;
MessageHandler* installed = nullptr;

} // namespace

const char* MessageIconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return "Error";
    case MessageIcon::Warning:
        return "Warning";
    case MessageIcon::Information:
        return "Information";
    case MessageIcon::Question:
        return "Question";
    }
    return "?";
}

void SetMessageHandler(MessageHandler* handler) {
    installed = handler;
}

MessageHandler& CurrentMessageHandler() {
    // The cast gives both branches the same base-class reference type.
    return installed ? *installed : static_cast<MessageHandler&>(desktopMessages);
}

MessageHandler* InstalledMessageHandler() {
    return installed;
}

void ShowError(const QString& title, const QString& text) {
    CurrentMessageHandler().show(MessageIcon::Error, title, text);
}

void ShowWarning(const QString& title, const QString& text) {
    CurrentMessageHandler().show(MessageIcon::Warning, title, text);
}

void ShowInfo(const QString& title, const QString& text) {
    CurrentMessageHandler().show(MessageIcon::Information, title, text);
}

// In the desktop box defaultYes only chooses the button Enter presses; an installed handler
// answers on its own terms.
bool AskYesNo(const QString& title, const QString& text, bool defaultYes) {
    return CurrentMessageHandler().ask(title, text, defaultYes);
}
