#pragma once

#include <QString>
#include <functional>

class Database;
class QWidget;

// Runs a stock operation of a window (the sale, the basket sale, the receipt posting, the
// transfer, the return: a plain function over a Database) on a connection of its own while the
// window waits as the goods search does (core/ui/cancellable_wait.h): the hourglass at once, and
// when it takes more than a second, a small window `title` with `text` and "Отмена", which
// cancels the statement in the engine, so that nothing of the operation is stored.
//
// True when the operation ran to its end; whatever it threw is thrown here, in the window's
// thread. False when the clerk cancelled it: nothing was stored, and "Отменено: ничего не
// записано." has been shown ("Информация"). The connection is that of the data module (its
// connection string, user, password and stock lock timeout).
bool WaitStockOperation(QWidget* parent, const QString& title, const QString& text,
                        const std::function<void(Database&)>& operation);
