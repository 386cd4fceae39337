/*
 * A test base class that writes rows into the SALES, PRIHOD, RASHODI, MAINLIST and ZAKAZ tables of
 * the DbTest database. Each insert draws its ID from that table's generator, fixes some columns to
 * constants, and binds the rest as named parameters. Helpers that take a Transaction pass it to
 * execute, so a test can write rows inside its own transaction.
 */
#pragma once

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "db_fixture.h"
#include "qt_printers.h"

#include <QDate>
#include <QString>

// A fresh database with the rows the statistics read, written as the shop's operations leave
// them. Each helper takes Values, so a test may leave any column NULL (Value()). Rows of one
// table get rising IDs in the order they are added.
class StatisticsDbTest : public DbTest {
protected:
    // Dereferences the parse result, so the text must be a number that Decimal can parse.
    static Value Money(const char* text) { return *Decimal::parse(text); }

    void AddSale(const Value& date, const Value& code, const Value& name, const Value& count,
                 const Value& purchase, const Value& price, const Value& sum,
                 Transaction* tx = nullptr) {
        // ZODOPLATI is fixed to 'Лей', so every sale written here is in that currency.
        Query q(db, "insert into SALES (ID, ZDATE, ZCODE, ZNAMES, ZCOUNT, ZZAKCENA, ZPRODCENA, "
                    "ZSUMA, ZODOPLATI) values (gen_id(GEN_SALES_ID, 1), :D, :C, :N, :Q, :P, :S, "
                    ":T, 'Лей')");
        q.setParams({{"D", date},
                     {"C", code},
                     {"N", name},
                     {"Q", count},
                     {"P", purchase},
                     {"S", price},
                     {"T", sum}});
        q.execute(tx);
    }
    // A sale of one piece at `sum`, bought at nothing.
    void AddSale(const QDate& date, const QString& code, const QString& name, const char* sum) {
        // Calls the full overload with count 1 and price equal to sum: AddSale(d, "OC90",
        // "Фильтр", "120") writes ZPRODCENA 120 and ZSUMA 120.
        AddSale(date, code, name, Decimal(1), Decimal(), Money(sum), Money(sum));
    }

    void AddPurchase(const Value& date, const Value& sum, const Value& supplier = "Автоимпорт",
                     const Value& code = "OC90", const Value& name = "Фильтр масляный",
                     const Value& currency = "Лей", Transaction* tx = nullptr) {
        // NUMNKL '1' and FORMA 'Оплачено' are the same on every row; with all defaults, the row is
        // an OC90 purchase from Автоимпорт in Лей.
        Query q(db, "insert into PRIHOD (ID, NUMNKL, ZDATE, ZSUMA, ZPOSTAVKA, ZCODE, ZNAMES, "
                    "ZODOPLATI, FORMA) values (gen_id(GEN_PRIHOD_ID, 1), '1', :D, :T, :P, :C, :N, "
                    ":O, 'Оплачено')");
        q.setParams(
            {{"D", date}, {"T", sum}, {"P", supplier}, {"C", code}, {"N", name}, {"O", currency}});
        q.execute(tx);
    }

    void AddExpense(const Value& date, const Value& sum, const Value& currency = "Лей",
                    Transaction* tx = nullptr) {
        // Every expense gets the article 'Аренда'; only the date, sum and currency vary.
        Query q(db, "insert into RASHODI (ID, ZDATE, STATTJA, ZSUMA, ODOPLATI) values "
                    "(gen_id(GEN_RASHODI_ID, 1), :D, 'Аренда', :T, :O)");
        q.setParams({{"D", date}, {"T", sum}, {"O", currency}});
        q.execute(tx);
    }

    void AddGoods(const Value& name, const Value& count, const Value& purchase, const Value& price,
                  const Value& currency, Transaction* tx = nullptr) {
        // ZCODE 'X' and the warehouse are fixed, so goods rows differ only in name, count, prices
        // and currency.
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZCOUNT, ZZAKCENA, ZPRODCENA, "
                    "ZODOPLATI, ZSKLAD) values (gen_id(GEN_MAINLIST_ID, 1), 'X', :N, :Q, :P, :S, "
                    ":O, 'Главный склад')");
        q.setParams({{"N", name}, {"Q", count}, {"P", purchase}, {"S", price}, {"O", currency}});
        q.execute(tx);
    }

    void AddOrder(const Value& sum, Transaction* tx = nullptr) {
        // Every order is for OC90 in Лей, dated 2025-01-01; only SUMA is bound.
        Query q(db, "insert into ZAKAZ (ID, ZCODE, SUMA, ODOPLATI, ZDATE) values "
                    "(gen_id(GEN_ZAKAZ_ID, 1), 'OC90', :T, 'Лей', '2025-01-01')");
        q.setParam("T", sum);
        q.execute(tx);
    }

    // One dollar 17,5 Лей, one euro 19.
    void StoreRates() { db.execute("execute procedure PROCKURS(1, 17.5, 19)"); }
};
