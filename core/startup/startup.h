#pragma once

#include "core/shop/basket_store.h"

#include <QString>
#include <QStringList>
#include <functional>

class TDataModule11;

// What the start-up sequence does to the main window. The main window implements it; tests
// use a recording fake.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    // Status bar panel 1: "Доступ администратора" or "Доступ пользователя".
    virtual void SetAccessText(const QString& text) = 0;
    // Purchase-price column of both goods grids hidden, window 1026 x 596, ColsWidth applied.
    virtual void ApplyStartLayout() = 0;
    // The refresh command: group tree and goods name list (the goods grid stays empty).
    virtual void RefreshGoods() = 0;
    // "Все склады" followed by these names; the first entry selected.
    virtual void FillWarehouses(const QStringList& names) = 0;
    virtual void DisableCardButton() = 0;
    virtual void Maximise() = 0;
    virtual void LoadNoPhoto() = 0;
    // The basket saved at the last exit back into the basket panel, then the focus to search.
    virtual void RestoreBasket() = 0;
    virtual void FocusSearch() = 0;
};

// Hooks that windows of later subsystems fill in from app/ (the markup window loads its
// settings and tables at start-up; the basket window restores and saves its lines).
struct StartupHooks {
    std::function<void()> loadMarkup;
    // The basket's current lines, saved at exit; unset, the basket is empty.
    std::function<std::vector<BasketLine>()> basketLines;
};
StartupHooks& GetStartupHooks();

enum class StartupResult {
    Ready,     // the main window is connected and usable
    Terminated // the program must end now (login closed, no connection, refused fallback,
               // settings missing, unwritable or naming no start case, an unreadable database)
};

// The start-up sequence, run by the main window's show event. D is the current directory.
StartupResult RunStartup(StartupHost& host, TDataModule11& dm);

// Asked: the exit command; asks "Завершить работу с программой?" first.
// SessionEnd: the desktop session is ending; nobody is there to answer, so nothing is asked or
// shown, and what fails is passed over.
enum class ShutdownKind { Asked, SessionEnd };

// Saves the basket, archives the database when set (never one the start-up could not read),
// disconnects and returns true (the caller ends the program); false when the clerk chose to
// stay. Other workstations still attached are named in a warning before the copy, except at
// the session's end.
bool RunShutdown(TDataModule11& dm, ShutdownKind kind = ShutdownKind::Asked);
