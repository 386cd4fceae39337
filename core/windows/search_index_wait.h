#pragma once

class GoodsSearchService;
class QWidget;

// Before a search: the search index reads a few changes of other workstations at once, and many
// (after a day away, an import) in the background, on a connection of its own. The search waits
// for such a catch-up under the cancellable wait (the status line shows how far it is), since
// reading every goods row instead would take longer. True when the index is up to date, cannot be
// used, or is being built; false when the clerk stopped waiting (the search is not made; the
// catch-up goes on).
bool WaitForSearchIndex(QWidget* parent, GoodsSearchService& search);
