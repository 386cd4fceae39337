#pragma once

#include "core/db/app_error.h"
#include "core/db/decimal.h"

#include <QString>
#include <optional>

// A transfer or return that stored nothing. A refusal (a quantity the locked row cannot give,
// a row gone meanwhile, a bad input) carries the window's own caption and text; a database
// failure carries the caption of the step that failed and the database's message.
class StockMoveError : public AppError {
public:
    StockMoveError(const QString& caption, const QString& message, bool refusal,
                   std::optional<Decimal> available = std::nullopt)
        : AppError(message), caption_(caption), refusal_(refusal), available_(available) {}
    const QString& caption() const { return caption_; }
    bool isRefusal() const { return refusal_; }
    // What the locked row still holds (stock for a transfer, the sold quantity for a return),
    // when the operation got that far.
    const std::optional<Decimal>& available() const { return available_; }

private:
    QString caption_;
    bool refusal_;
    std::optional<Decimal> available_;
};
