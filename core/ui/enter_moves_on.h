#pragma once

#include <QList>
#include <functional>

class QWidget;

// The keyboard of a card a clerk fills from top to bottom: Enter in one of `fields` moves the
// focus to the next, and Enter in the last one runs `done` (save, choose). The handling belongs to
// the first field and ends with it.
void EnterMovesOn(const QList<QWidget*>& fields, std::function<void()> done);
