#pragma once

#include "core/db/app_error.h"

#include <QStringList>
#include <QtGlobal>
#include <stdexcept>

class Database;

// The database already holds data, so a demonstration catalogue would mix with a shop's own.
class DemoCatalogueError : public AppError {
public:
    using AppError::AppError;
};

// Fills an empty shop database with a believable catalogue of auto parts, for trying the program
// out and for measuring it on data like a shop's:
//  - `goods` rows of MAINLIST: goods names as parts shops write them (the part, its kind or
//    place, its size, the car model and engine it fits: tens of thousands of distinct names at a
//    million goods, fewer on small catalogues), in hundreds of groups (DemoCatalogueGroups);
//    makers with article codes in their own style (some short: a letter or two and digits),
//    13-digit barcodes, shelves, notes naming the cars a part fits ("Применимость: ..."); every
//    item in "Главный склад", some also in three other warehouses; a few with zero stock; prices
//    mostly in "Лей", some in "$" and "Euro"; items of one name from different makers list each
//    other's codes, and often the car maker's own number, as analogues;
//  - the receipt lines (PRIHOD) that booked them, grouped in invoices of the suppliers;
//  - sales (SALES) over the last six months, a few on credit;
//  - the reference books: warehouses, suppliers, sellers, clients, payment forms ("Наличные",
//    "Безналичные", "Долг"), brands, goods names, car models, expense items, and the rates in
//    KURS.
// Everything goes through the tables' write procedures in one transaction, so a failure leaves
// the database as it was. The same seed (and the same today, see core/base/clock.h) gives the same
// rows. Only the database is written.
//
// Throws DemoCatalogueError when any of these tables already holds a row, std::invalid_argument
// for a negative `goods`, DbError when the database refuses a write.
void GenerateDemoCatalogue(Database& db, int goods, quint32 seed);

// Every "group#subgroup" the catalogue's goods rows may carry, each once: 391 groups and 1 301
// pairs, as a shop selling for two dozen car makes keeps its catalogue. A part for a car stands
// under its system for the car's make, with the part's kind as the subgroup ("Фильтры
// Toyota#Масляные", "Тормозная система VW#Колодки"); body parts, lights and interior parts under
// the system for the make with the car's model as the subgroup ("Оптика Toyota#Corolla E150");
// parts for no car under their system alone ("Масла и жидкости#Моторные масла"). The goods
// rows of a catalogue of 2 000 goods (seed 2025) carry 236 of the groups in 414 pairs, those of
// 100 000 goods all of them.
QStringList DemoCatalogueGroups();

// Changes whenever the same seed starts giving other rows, so that databases kept between runs
// (the benchmarks' cache) are made again instead of measuring an older catalogue.
constexpr int DemoCatalogueVersion = 3;
