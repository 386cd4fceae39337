#pragma once

#include "core/db/app_error.h"
#include "core/db/database.h"
#include "core/shop/data_module.h"
#include "core/ui/busy_cursor.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"

#include <optional>
#include <utility>

// How every statistics window reads its figures: `compute` run on the data module's database
// with the hourglass showing; a failure (the database's message, an amount too large) is shown
// under "Ошибка чтения данных" and gives nothing.
template <class Compute>
auto ReadFigures(Compute compute) -> std::optional<decltype(compute(std::declval<Database&>()))> {
    BusyCursor busy;
    try {
        return compute(Forms::DataModule().IBDatabase1);
    } catch (const AppError& e) {
        busy.restore();
        ShowError("Ошибка чтения данных", e.message());
        return std::nullopt;
    }
}
