#pragma once

#include "core/db/app_error.h"
#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;

// The header of the basket window when it is sold.
struct BasketSaleHeader {
    QString client;
    QString paymentForm;
    QString seller;
    QDate date;
    Decimal debt; // the same on every journal row of the sale
    QString note;
};

// One line of the basket as sold.
struct BasketSaleLine {
    QString code;
    QString name;
    QString brand;
    QString warehouse;
    Decimal quantity;
    Decimal purchasePrice;
    Decimal price;
    Decimal sum;
};

// Which header field a refusal is about, for the window to put the focus there.
enum class BasketField { None, PaymentForm, Client, Seller };

// A basket sale that stored nothing. caption() titles the box; line() is the basket line
// (1-based) it is about, 0 for the header; field() the header field to focus.
class BasketSaleError : public AppError {
public:
    BasketSaleError(const QString& caption, const QString& message, int line,
                    BasketField field = BasketField::None)
        : AppError(message), caption_(caption), line_(line), field_(field) {}
    const QString& caption() const { return caption_; }
    int line() const { return line_; }
    BasketField field() const { return field_; }

private:
    QString caption_;
    int line_;
    BasketField field_;
};

// Refuses a header without payment form, client or seller ("Внимание!").
void CheckBasketHeader(const BasketSaleHeader& header);

// Sells the basket as one stock movement (core/shop/stock_movement.h): every line's goods row
// (code, brand, warehouse) is found and locked, rows in the order of their identifiers so that two
// baskets sharing items in opposite orders wait for each other instead of deadlocking; every line
// is checked against the stock read there (lines of one item together) before anything is
// written; then the stock of each item falls, each line gets its SALES row, and this
// workstation's stored basket is emptied. Any failure stores nothing and names the line; a line
// whose profitability does not fit SALES.RENT is refused before anything is read.
void SellBasket(Database& db, const BasketSaleHeader& header,
                const std::vector<BasketSaleLine>& lines, const QString& workstation);
