#pragma once

#include "core/db/decimal.h"
#include "core/shop/currency_rate.h"

#include <QString>

class Database;
class Row;

// The one price rule of everything that sells goods or writes them down for money in lei: the
// sale window, the basket, the goods picker's document lines and price tags, and the invoice,
// waybill, price list and tag windows. A goods row keeps its prices in its own currency
// (ZODOPLATI); the goods grids show them in lei, and the clerk sells at what the grid showed.
//
// A price in "$" or "Euro" is worth price x rate, cut after two decimals as the grid's
// AmountToText cuts it; a price in "Лей", or in a currency the program does not know, is taken
// as stored. With no rates stored a foreign price is worth 0, as the grid shows it.
Decimal PriceInLei(Decimal price, const QString& currency, const CurrencyRates& rates);

// A goods row's purchase price (ZZAKCENA) and sale price (ZPRODCENA) in lei. A row read without
// ZODOPLATI is taken as lei.
struct LeiPrices {
    Decimal purchase;
    Decimal sale;
};
LeiPrices GoodsPricesInLei(const Row& goods, const CurrencyRates& rates);
// The same at the rates stored now; KURS is read only for a row priced in a foreign currency.
// Throws DbError.
LeiPrices GoodsPricesInLei(Database& db, const Row& goods);
