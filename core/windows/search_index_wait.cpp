/*
 * Calls ready() and returns true at once unless the index is catching up; otherwise it waits,
 * cancellably, until the catch-up ends or the clerk stops.
 */
#include "search_index_wait.h"

#include "core/shop/goods_search_service.h"
#include "core/ui/cancellable_wait.h"

#include <QString>

bool WaitForSearchIndex(QWidget* parent, GoodsSearchService& search) {
    search.ready();
    if (!search.catchingUp())
        return true;
    bool abandoned = false;
    return WaitCancellable(
        parent, QStringLiteral("Поиск"), QStringLiteral("Обновление индекса поиска..."),
        [&] { return abandoned || !search.catchingUp(); }, [&] { abandoned = true; });
}
