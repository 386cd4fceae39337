#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class TDataModule11;

// One stored basket line (a row of KORZINA).
struct BasketLine {
    QString code;     // ZCODE
    QString name;     // ZNAMES
    QString brand;    // ZBRAND
    Decimal count;    // ZCOUNT
    Decimal purchase; // ZAKCENA
    Decimal price;    // PRODCENA
    Decimal sum;      // PRODSUMMA, the line amount
    QString sklad;    // SKLAD
    QString barcode;  // SCODE
    QString client;   // CLIENT
    QString payment;  // OPLATA
    QString seller;   // PRODAVEC
    QDate date;       // ZDATE
    Decimal debt;     // DOLG
    QString note;     // PRIMECHANIE
    QString goodsId;  // SID: the MAINLIST identifier as text
};

// The basket saved at exit and restored at start-up. Each workstation keeps its own basket:
// lines carry the workstation's name (ComputerName()), and saving replaces only this
// workstation's lines, in one transaction, so a failure leaves the stored basket as it was.
// Throws DbError with the database's message.
void SaveBasket(TDataModule11& dm, const std::vector<BasketLine>& lines);
std::vector<BasketLine> LoadBasket(TDataModule11& dm);
