#pragma once

#include "core/db/app_error.h"

#include <QtGlobal>
#include <stdexcept>

class Database;

// The database already holds data, so a demonstration catalogue would mix with a shop's own.
class DemoCatalogueError : public AppError {
public:
    using AppError::AppError;
};

// Fills an empty shop database with a small, believable catalogue of auto parts, for trying the
// program out and for measuring it on realistic data:
//  - `goods` rows of MAINLIST: goods names of a parts shop in groups and subgroups
//    ("Фильтры#Масляные"), brands with article codes in their own style, 13-digit barcodes,
//    shelves, notes naming the cars a part fits; most items in "Главный склад", some also in
//    "Склад №2"; a few with zero stock; prices mostly in "Лей", some in "$" and "Euro";
//    items of one name from different makers list each other's codes as analogues;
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
