#pragma once

#include "core/db/app_error.h"
#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// One sale as the sale window holds it when "Продать" is pressed.
struct SaleRequest {
    qint64 goodsId = 0; // MAINLIST.ID of the goods row
    QString code;
    QString name;
    QString brand;
    QString warehouse;
    Decimal quantity;
    Decimal price; // unit sale price, as typed
    Decimal sum;   // the sum field, as typed or computed
    Decimal purchasePrice;
    Decimal listPrice; // ZPRODCENA as it was when the window opened
    Decimal debt;
    QDate date;
    QString client;
    QString paymentForm;
    QString seller;
    QString note;
};

// A sale that was not stored. A refusal (no stock left, too many pieces) is a warning titled
// "Внимание!"; a database failure is an error titled after its step ("Ошибка продажи",
// "Ошибка добавления продажи") with the database's own message.
class SaleError : public AppError {
public:
    SaleError(const QString& caption, const QString& message, bool refusal,
              std::optional<Decimal> stock = std::nullopt)
        : AppError(message), caption_(caption), refusal_(refusal), stock_(stock) {}
    const QString& caption() const { return caption_; }
    bool isRefusal() const { return refusal_; }
    // The stock read on the locked row, when the sale got that far.
    const std::optional<Decimal>& stock() const { return stock_; }

private:
    QString caption_;
    bool refusal_;
    std::optional<Decimal> stock_;
};

struct SaleResult {
    Decimal stockBefore; // read on the locked row
    Decimal stockAfter;
};

// Sells, as one stock movement (core/shop/stock_movement.h): the goods row is read with its lock,
// the quantity is checked against that stock, the stock is lowered and the SALES row written;
// then commit. Another workstation selling the same item waits for this one (up to the stock lock
// timeout) and then sees the lowered stock, so two clerks can never both sell the last piece. On
// any failure nothing is stored and SaleError says why; a sale whose profitability does not fit
// SALES.RENT is refused before anything is read (RentRefusal). A cancelled statement ends with
// StockMovementCancelled.
SaleResult PostSale(Database& db, const SaleRequest& sale);
