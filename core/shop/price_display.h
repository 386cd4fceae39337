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
