#pragma once

class QueryModel;
class Database;

// The display conversion of prices in the goods grids and the sales journal:
//  - Goods: "ZODOPLATI" shows "Лей" whenever it is not empty; "ZPRODCENA" and "ZZAKCENA" of 0
//    or more show AmountToText(value x rate) for "$" and "Euro", the stored text for "Лей",
//    nothing for any other currency and for negative values.
//  - Analogues: "ZODOPLATI" shows "Лей" for "$", "Euro" and "Лей", nothing otherwise; the two
//    prices only when greater than 0, converted as above.
//  - SalesJournal: "ZPRODCENA" and "ZSUMA" show nothing.
// The rates are read once per fill of the grid, not once per cell.
enum class PriceGrid { Goods, Analogues, SalesJournal };
void InstallPriceDisplay(QueryModel& model, Database& db, PriceGrid grid);

// Re-reads the rates for every open grid InstallPriceDisplay serves and repaints its prices, so
// a rate saved in the rates window shows at once, without reopening the lists (which would move
// the clerk off the current row). Throws DbError when the rates cannot be read.
void RefreshPriceDisplays();
