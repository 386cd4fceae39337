#pragma once

#include <QString>

// Every message box of the program goes through these functions, so that tests can see and answer
// them. They show a box on the active window: the title, the text, the icon of its kind, and the
// buttons "OK" (or "Да"/"Нет" for a question).
void ShowError(const QString& title, const QString& text);
void ShowWarning(const QString& title, const QString& text);
void ShowInfo(const QString& title, const QString& text);
// A Yes/No question; true for "Да". `defaultYes` picks the button that Enter presses; questions
// that delete, clear or exit leave it on "Нет".
bool AskYesNo(const QString& title, const QString& text, bool defaultYes = false);

enum class MessageIcon { Error, Warning, Information, Question };

// Name of the icon for test output ("Error", ...).
const char* MessageIconName(MessageIcon icon);

// Receives every message box. The desktop one shows a QMessageBox; tests install a recorder.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    // A box with one "OK" button; `icon` is never Question.
    virtual void show(MessageIcon icon, const QString& title, const QString& text) = 0;
    virtual bool ask(const QString& title, const QString& text, bool defaultYes) = 0;
};

// Installs `handler` (not owned); nullptr puts the desktop message boxes back.
void SetMessageHandler(MessageHandler* handler);
// The handler in use: the installed one, or the desktop one.
MessageHandler& CurrentMessageHandler();
// The installed handler, nullptr when the desktop one is in use; for scopes that restore it.
MessageHandler* InstalledMessageHandler();
