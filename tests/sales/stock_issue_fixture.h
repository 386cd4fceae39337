#pragma once

#include "core/db/database.h"
#include "core/db/query.h"

#include <QDate>
#include <QStringList>
#include <vector>

// A small shop for the stock issue journal: goods with barcodes, masters with cards.
//
// clang-format off
//  MAINLIST
//   ID ZCODE ZNAME             ZBRAND ZSHTRIHCODE ZZAKCENA ZPRODCENA ZODOPLATI ZSKLAD
//   1  OC90  Фильтр масляный   Knecht 4009026     8        12,5      Лей       Главный склад
//            (ZANALOGI W712, ZAUTO A1, ZPRIMECHANIE полка 3, ZCOUNT 5)
//   2  SP77  Свеча зажигания   NGK    5901234     30       40        Лей       Склад №2
//   3  BP10  Колодки тормозные Bosch  7777        200      300       $         Склад №2
//            (its barcode is also Сидоров's card)
//   4  X1    Хомут             NULL   1111        1        2,5       Лей       Главный склад
//  PRODAVCI: Петров (card 2000001), Сидоров (card 7777), Иванов (card abc12),
//            Кузнецов (no card: an empty text)
//  SKLADS: Главный склад, Склад №2
// clang-format on
inline void FillIssueShop(Database& db) {
    db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSHTRIHCODE, ZZAKCENA, ZPRODCENA, "
               "ZODOPLATI, ZSKLAD, ZANALOGI, ZAUTO, ZPRIMECHANIE, ZCOUNT) values (1, 'OC90', "
               "'Фильтр масляный', 'Knecht', '4009026', 8, 12.5, 'Лей', 'Главный склад', "
               "'W712', 'A1', 'полка 3', 5)");
    db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSHTRIHCODE, ZZAKCENA, ZPRODCENA, "
               "ZODOPLATI, ZSKLAD, ZCOUNT) values (2, 'SP77', 'Свеча зажигания', 'NGK', "
               "'5901234', 30, 40, 'Лей', 'Склад №2', 8)");
    db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSHTRIHCODE, ZZAKCENA, ZPRODCENA, "
               "ZODOPLATI, ZSKLAD, ZCOUNT) values (3, 'BP10', 'Колодки тормозные', 'Bosch', "
               "'7777', 200, 300, '$', 'Склад №2', 2)");
    db.execute("insert into MAINLIST (ID, ZCODE, ZNAME, ZSHTRIHCODE, ZZAKCENA, ZPRODCENA, "
               "ZODOPLATI, ZSKLAD, ZCOUNT) values (4, 'X1', 'Хомут', '1111', 1, 2.5, 'Лей', "
               "'Главный склад', 40)");
    db.execute("insert into PRODAVCI (ID, PRODAVEC, PRIMECHANIE) values (1, 'Петров', "
               "'2000001')");
    db.execute("insert into PRODAVCI (ID, PRODAVEC, PRIMECHANIE) values (2, 'Сидоров', '7777')");
    db.execute("insert into PRODAVCI (ID, PRODAVEC, PRIMECHANIE) values (3, 'Иванов', 'abc12')");
    db.execute("insert into PRODAVCI (ID, PRODAVEC, PRIMECHANIE) values (4, 'Кузнецов', '')");
    db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
    db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Склад №2')");
}

// A journal line written directly, as another program version or workstation may have left it.
struct IssueLineRow {
    int id;
    QDate date;
    const char* master;
    const char* name;
    const char* brand;
    const char* code;
    const char* quantity = "1";
    const char* price = "10";
    const char* sum = "10";
};

inline void AddIssueLine(Database& db, const IssueLineRow& line) {
    db.execute("insert into TRASHOD (ID, RDATA, MASTER, ZNAMES, ZBRAND, ZCODE, ZCOUNT, ZAKCENA, "
               "PRODCENA, ZSUMMA, EDOPLATI, SCODE, ZSKLAD) values (:id, :date, :master, :name, "
               ":brand, :code, :quantity, 1, :price, :sum, 'Лей', '', 'Главный склад')",
               {{"id", line.id},
                {"date", line.date},
                {"master", line.master},
                {"name", line.name},
                {"brand", line.brand},
                {"code", line.code},
                {"quantity", *Decimal::parse(line.quantity)},
                {"price", *Decimal::parse(line.price)},
                {"sum", *Decimal::parse(line.sum)}});
}

// Every stored line, by ID.
inline std::vector<Row> IssueLines(Database& db) {
    return Query(db, "select * from TRASHOD order by ID").fetchAll();
}

// Every goods row, whole (each value as text), by ID: what issuing must leave as it was.
inline QStringList GoodsRows(Database& db) {
    QStringList rows;
    for (const Row& row : Query(db, "select * from MAINLIST order by ID").fetchAll()) {
        QStringList values;
        for (const Value& value : row.values())
            values << value.toText();
        rows << values.join('|');
    }
    return rows;
}
