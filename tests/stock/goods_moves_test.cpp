/*
 * Tests posting transfers between warehouses, sale returns and warehouse cards against a database
 * fixture. GoodsMovesTest fills MAINLIST with four items whose codes, brands and warehouses differ
 * in ways the matching rules must tell apart, and it builds requests with a fixed note and date.
 * GoodsReturnTest adds one sale row to return from. Each test posts a request, then reads back the
 * goods, the journal table, and the result or the thrown StockMoveError or WarehouseError.
 * Refusals and failed steps are checked to leave the goods, the sale and the journals unchanged.
 */
#include "core/base/number_text.h"
#include "core/db/query.h"
#include "db_fixture.h"
#include "stock/goods_return.h"
#include "stock/goods_transfer.h"
#include "stock/stock_move_error.h"
#include "stock/warehouse_store.h"

#include <gtest/gtest.h>

namespace {

// Goods in two warehouses:
//  ID ZCODE ZBRAND ZSKLAD         ZCOUNT
//  1  OC90  Knecht Главный склад  10      (a picture, a note)
//  2  OC90  Mann   Склад №2       4       same code, another brand
//  3  W712  Mann   Главный склад  3
//  4  w712  MANN   склад №2       1       the same item as 3 written in other letters
class GoodsMovesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Add(1, "OC90", "Knecht", "Главный склад", "10");
        Add(2, "OC90", "Mann", "Склад №2", "4");
        Add(3, "W712", "Mann", "Главный склад", "3");
        Add(4, "w712", "MANN", "склад №2", "1");
        // Only item 1 gets a picture and a note, so the transfer tests can check what a new target
        // item copies.
        db.execute("update MAINLIST set PHOTO1 = 'jpeg', ZPRIMECHANIE = 'на полке' where ID = 1");
        // New items get IDs from 100, so ordering by ID lists them after the four fixture rows, as
        // the expected lists assume.
        db.execute("alter sequence GEN_MAINLIST_ID restart with 100");
    }

    void Add(int id, const char* code, const char* brand, const char* warehouse,
             const char* count) {
        // All four items share name, supplier, prices and group text; only ID, code, brand,
        // warehouse and count vary.
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZAUTO, ZBRAND, ZPOSTAVKA, ZDATE, "
                    "ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, ZPHOTOS, ZNAMEPHOTOS, "
                    "ZNUMNKL, ZSKLAD, ZSHTRIHCODE) values (:id, :code, 'Фильтр', 'A1', :brand, "
                    "'Поставщик', '2025-03-01', :count, 100, 120, 0, 'Лей', 'да', "
                    "'Фильтры#Масляные', '17', :warehouse, '4009026')");
        q.setParams({{"id", id},
                     {"code", code},
                     {"brand", brand},
                     {"warehouse", warehouse},
                     {"count", *Decimal::parse(count)}});
        q.execute();
    }

    // "ZCODE/ZBRAND/ZSKLAD=ZCOUNT" of every goods row, by ID.
    QStringList Goods() {
        QStringList rows;
        for (const Row& r : Query(db, "select * from MAINLIST order by ID").fetchAll())
            rows << r["ZCODE"].toText() + "/" + r["ZBRAND"].toText() + "/" + r["ZSKLAD"].toText() +
                        "=" + r["ZCOUNT"].toText();
        return rows;
    }
    int Count(const char* table) {
        // The table name is formatted into the SQL, so only fixed names from the tests are passed.
        return int(
            Query(db, QString("select count(*) from %1").arg(table)).first().value()[0].toInt());
    }

    TransferRequest Transfer(qint64 id, const char* target, const char* quantity) {
        TransferRequest t;
        t.goodsId = id;
        t.target = target;
        // The quantity text goes through ParseNumberText, so the cases write it with a decimal
        // comma.
        t.quantity = ParseNumberText(quantity);
        t.note = "перемещение";
        t.date = QDate(2026, 12, 12);
        return t;
    }
};

TEST_F(GoodsMovesTest, TransfersAsTheItemsOfBothWarehousesRequire) {
    struct Case {
        const char* name;
        qint64 id;
        const char* target;
        const char* quantity;
        QStringList goods; // afterwards
        bool deleted;
        bool created;
    };
    // The target item matches on code, brand and warehouse regardless of case. So OC90 Knecht sent
    // into Склад №2 creates a new item beside Mann's, while W712 tops up w712 MANN. For "1,239"
    // the quantity is cut to 1,23: item 3 goes from 3 to 1,77 and item 4 from 1 to 2,23.
    const Case cases[] = {
        {"the whole stock moves and deletes the source",
         1,
         "Склад №3",
         "10",
         {"OC90/Mann/Склад №2=4", "W712/Mann/Главный склад=3", "w712/MANN/склад №2=1",
          "OC90/Knecht/Склад №3=10"},
         true,
         true},
        {"2,5 of 10 leaves 7,5",
         1,
         "Склад №3",
         "2,5",
         {"OC90/Knecht/Главный склад=7,5", "OC90/Mann/Склад №2=4", "W712/Mann/Главный склад=3",
          "w712/MANN/склад №2=1", "OC90/Knecht/Склад №3=2,5"},
         false,
         true},
        {"the same code of another brand there is another item",
         1,
         "Склад №2",
         "1",
         {"OC90/Knecht/Главный склад=9", "OC90/Mann/Склад №2=4", "W712/Mann/Главный склад=3",
          "w712/MANN/склад №2=1", "OC90/Knecht/Склад №2=1"},
         false,
         true},
        {"the same item there, in other letters, is topped up",
         3,
         "Склад №2",
         "2",
         {"OC90/Knecht/Главный склад=10", "OC90/Mann/Склад №2=4", "W712/Mann/Главный склад=1",
          "w712/MANN/склад №2=3"},
         false,
         false},
        {"quantities are cut to two decimals",
         3,
         "Склад №2",
         "1,239",
         {"OC90/Knecht/Главный склад=10", "OC90/Mann/Склад №2=4", "W712/Mann/Главный склад=1,77",
          "w712/MANN/склад №2=2,23"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts the fixture so it begins from the same four items.
        TearDown();
        SetUp();
        const TransferResult result = PostTransfer(db, Transfer(c.id, c.target, c.quantity));
        EXPECT_EQ(Goods(), c.goods);
        EXPECT_EQ(result.sourceDeleted, c.deleted);
        EXPECT_EQ(result.targetCreated, c.created);
        const std::vector<Row> moves = Query(db, "select * from MOVES").fetchAll();
        // Each transfer writes exactly one MOVES row, carrying the request's date, note and target
        // and the item's name.
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0]["ZDATE"].toDate(), QDate(2026, 12, 12));
        EXPECT_EQ(moves[0]["ZNAMES"].toText(), "Фильтр");
        EXPECT_EQ(moves[0]["ZCOUNT"].toText(), AmountToText(ParseNumberText(c.quantity)));
        EXPECT_EQ(moves[0]["KSKLAD"].toText(), c.target);
        EXPECT_EQ(moves[0]["PRIMECHANIE"].toText(), "перемещение");
    }
}

TEST_F(GoodsMovesTest, ANewItemInTheTargetTakesTheSourceValuesButNotItsPictures) {
    // Moving 4 of 10 leaves the source at 6 and creates a target item, since Склад №3 holds none.
    PostTransfer(db, Transfer(1, "Склад №3", "4"));
    const Row source = *Query(db, "select * from MAINLIST where ID = 1").first();
    const Row target = *Query(db, "select * from MAINLIST where ZSKLAD = 'Склад №3'").first();
    for (const char* column :
         {"ZCODE", "ZNAME", "ZAUTO", "ZBRAND", "ZPOSTAVKA", "ZDATE", "ZZAKCENA", "ZPRODCENA",
          "ZODOPLATI", "ZPRIMECHANIE", "ZPHOTOS", "ZNAMEPHOTOS", "ZNUMNKL", "ZSHTRIHCODE"})
        EXPECT_EQ(target[column].toText(), source[column].toText()) << column;
    // The picture is left out although every listed column is copied.
    EXPECT_TRUE(target["PHOTO1"].isNull());
    EXPECT_EQ(source["PHOTO1"].toBlob(), QByteArray("jpeg")) << "the source keeps its picture";
    EXPECT_EQ(source["ZCOUNT"].toText(), "6");
}

TEST_F(GoodsMovesTest, RefusedTransfersWriteNothing) {
    struct Case {
        const char* name;
        qint64 id;
        const char* target;
        const char* quantity;
        const char* text;
        std::optional<Decimal> available;
    };
    // A lone comma cannot be parsed and counts as no quantity. A target equal to the source in
    // other letters counts as no target. 10,01 exceeds the stock of 10, which comes back as
    // available. A missing item gives a default Decimal there.
    const Case cases[] = {
        {"nothing to move", 1, "Склад №2", "0", "Укажите количество!", std::nullopt},
        {"an unreadable quantity", 1, "Склад №2", ",", "Укажите количество!", std::nullopt},
        {"no target", 1, "  ", "1", "Укажите конечный склад!", std::nullopt},
        {"the source itself in other letters", 1, "ГЛАВНЫЙ СКЛАД", "1", "Укажите конечный склад!",
         std::nullopt},
        {"more than the stock", 1, "Склад №2", "10,01", "Превышено количество! Автокорректировка",
         Decimal(10)},
        {"an item gone meanwhile", 99, "Склад №2", "1", "Товара нет, перемещение запрещено!",
         Decimal()},
    };
    // Taken once: each case must leave the goods as they were and MOVES empty.
    const QStringList before = Goods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            PostTransfer(db, Transfer(c.id, c.target, c.quantity));
            ADD_FAILURE() << "moved";
        } catch (const StockMoveError& e) {
            EXPECT_TRUE(e.isRefusal());
            EXPECT_EQ(e.caption(), "Ошибка");
            EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
            EXPECT_EQ(e.available(), c.available);
        }
        EXPECT_EQ(Goods(), before);
        EXPECT_EQ(Count("MOVES"), 0);
    }
}

TEST_F(GoodsMovesTest, AFailedStepStoresNothingAndNamesItself) {
    const QStringList before = Goods();
    // The whole stock is moved, so a success would delete the source; the failure must still leave
    // it in place.
    TransferRequest t = Transfer(1, "Склад №3", "10");
    t.note = QString(301, QChar('x')); // wider than MOVES.PRIMECHANIE
    try {
        PostTransfer(db, t);
        ADD_FAILURE() << "moved";
    } catch (const StockMoveError& e) {
        // A failed step is not a refusal, and its caption names the step that failed.
        EXPECT_FALSE(e.isRefusal());
        EXPECT_EQ(e.caption(), "Ошибка добавления в журнал перемещений");
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(Goods(), before) << "neither the source lowered or deleted nor the target added";
    EXPECT_EQ(Count("MOVES"), 0);

    // A 201-character target name fails at another step, with its own caption, and also stores
    // nothing.
    t = Transfer(3, QString(201, QChar('W')).toUtf8().constData(), "1");
    try {
        PostTransfer(db, t);
        ADD_FAILURE() << "moved";
    } catch (const StockMoveError& e) {
        EXPECT_EQ(e.caption(), "Ошибка перемещения 2");
    }
    EXPECT_EQ(Goods(), before);
}

// An older database may hold a negative stock: what comes in adds up to it, sign and all.
TEST_F(GoodsMovesTest, AGoodsRowWithANegativeStockIsToppedUpBySign) {
    db.execute("update MAINLIST set ZCOUNT = -3 where ID = 4");
    // One unit from item 3 joins item 4: -3 + 1 = -2.
    PostTransfer(db, Transfer(3, "Склад №2", "1"));
    EXPECT_EQ(Goods()[3], "w712/MANN/склад №2=-2");
}

// --- Returns ---------------------------------------------------------------------------------

class GoodsReturnTest : public GoodsMovesTest {
protected:
    // A sale of 3 W712 Mann from "Главный склад" at 120 each, 330 after a discount.
    qint64 AddSale(const char* warehouse = "Главный склад", const char* count = "3") {
        // The sum 330 is below 3 × 120, so the tests can tell the sale's sum from the request's.
        Query q(db, "insert into SALES (ID, ZDATE, ZNAMES, ZCODE, ZBRAND, ZCOUNT, ZZAKCENA, "
                    "ZPRODCENA, ZSUMA, ZODOPLATI, CLIENT, FORMA, PRODAVEC, SKLAD, DOLG, PCENA, "
                    "RENT, PRIMECHANIE) values (50, '2026-12-01', 'Фильтр', 'W712', 'Mann', "
                    ":count, 80, 120, 330, 'Лей', 'Иванов', 'Наличными', 'Петров', :warehouse, "
                    "0, 120, '37', 'скидка')");
        q.setParams({{"count", *Decimal::parse(count)}, {"warehouse", warehouse}});
        q.execute();
        // Returns the fixed ID that Return and Sale rely on.
        return 50;
    }
    ReturnRequest Return(const char* quantity) {
        ReturnRequest r;
        r.saleId = 50;
        r.quantity = ParseNumberText(quantity);
        r.price = 120;
        // The request's sum is price times quantity, for example 3 × 120 = 360.
        r.sum = 120 * r.quantity;
        r.reason = "Брак";
        r.date = QDate(2026, 12, 12);
        return r;
    }
    std::optional<Row> Sale() { return Query(db, "select * from SALES where ID = 50").first(); }
};

TEST_F(GoodsReturnTest, AFullReturnDeletesTheSaleAndRaisesTheStock) {
    AddSale();
    const ReturnResult result = PostReturn(db, Return("3"));
    EXPECT_EQ(AmountToText(result.soldBefore), "3");
    // Returning all 3 deletes the sale row and raises item 3 from 3 to 6.
    EXPECT_TRUE(result.soldAfter.isZero());
    EXPECT_FALSE(result.goodsCreated);
    EXPECT_FALSE(Sale());
    EXPECT_EQ(Goods()[2], "W712/Mann/Главный склад=6");
    const std::vector<Row> rows = Query(db, "select * from VOZVRATS").fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    const Row& r = rows[0];
    EXPECT_EQ(r["VDATE"].toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(r["VCLIENT"].toText(), "Иванов");
    EXPECT_EQ(r["ZNAMES"].toText(), "Фильтр");
    EXPECT_EQ(r["ZBRAND"].toText(), "Mann");
    EXPECT_EQ(r["ZCODE"].toText(), "W712");
    EXPECT_EQ(r["PRICHINA"].toText(), "Брак");
    EXPECT_EQ(r["ZCOUNT"].toText(), "3");
    EXPECT_EQ(r["ZPRODCENA"].toText(), "120");
    // The journal takes the request's sum, 360, not the sale's 330.
    EXPECT_EQ(r["SUMA"].toText(), "360");
    EXPECT_EQ(r["ODOPLATI"].toText(), "Лей");
    EXPECT_EQ(r["SKLAD"].toText(), "Главный склад");
}

TEST_F(GoodsReturnTest, APartialReturnLowersTheSaleAndKeepsItsSum) {
    AddSale();
    const ReturnResult result = PostReturn(db, Return("1,5"));
    EXPECT_EQ(AmountToText(result.soldAfter), "1,5");
    const std::optional<Row> sale = Sale();
    ASSERT_TRUE(sale);
    EXPECT_EQ((*sale)["ZCOUNT"].toText(), "1,5");
    // Returning 1,5 of 3 leaves 1,5 on the sale, but its sum stays 330; item 3 goes from 3 to 4,5.
    EXPECT_EQ((*sale)["ZSUMA"].toText(), "330");
    for (const char* column : {"ZDATE", "ZNAMES", "CLIENT", "FORMA", "PRODAVEC", "RENT",
                               "PRIMECHANIE", "PCENA", "ZZAKCENA"})
        EXPECT_FALSE((*sale)[column].toText().isEmpty()) << column << " kept";
    EXPECT_EQ((*sale)["RENT"].toText(), "37");
    EXPECT_EQ(Goods()[2], "W712/Mann/Главный склад=4,5");
    EXPECT_EQ(Count("VOZVRATS"), 1);
}

TEST_F(GoodsReturnTest, GoodsNoLongerInTheWarehouseComeBackAsANewItem) {
    // No W712 Mann item exists in Склад №5, so the return creates one. It gets count 2, the sale's
    // prices, a sum of 2 × 120 = 240, and fixed supplier and picture fields.
    AddSale("Склад №5");
    PostReturn(db, Return("2"));
    const Row item = *Query(db, "select * from MAINLIST where ZSKLAD = 'Склад №5'").first();
    EXPECT_EQ(item["ZCODE"].toText(), "W712");
    EXPECT_EQ(item["ZNAME"].toText(), "Фильтр");
    EXPECT_EQ(item["ZBRAND"].toText(), "Mann");
    EXPECT_EQ(item["ZPOSTAVKA"].toText(), "Возврат");
    EXPECT_EQ(item["ZCOUNT"].toText(), "2");
    EXPECT_EQ(item["ZZAKCENA"].toText(), "80");
    EXPECT_EQ(item["ZPRODCENA"].toText(), "120");
    EXPECT_EQ(item["ZSUMA"].toText(), "240");
    EXPECT_EQ(item["ZODOPLATI"].toText(), "Лей");
    EXPECT_EQ(item["ZPHOTOS"].toText(), "нет");
    EXPECT_EQ(item["ZNAMEPHOTOS"].toText(), "****");
    EXPECT_EQ(item["ZNUMNKL"].toText(), "1");
    EXPECT_EQ((*Sale())["ZCOUNT"].toText(), "1");
}

TEST_F(GoodsReturnTest, AReturnOntoANegativeStockAddsUpBySign) {
    AddSale();
    db.execute("update MAINLIST set ZCOUNT = -3 where ID = 3");
    // -3 + 1 = -2, as for transfers.
    PostReturn(db, Return("1"));
    EXPECT_EQ(Goods()[2], "W712/Mann/Главный склад=-2");
}

TEST_F(GoodsReturnTest, RefusedAndFailedReturnsWriteNothing) {
    struct Case {
        const char* name;
        bool saleThere;
        const char* quantity;
        const char* reason;
        const char* caption;
        bool refusal;
        std::optional<Decimal> available;
    };
    // Returning 3,01 of 3 is refused with 3 available, and a missing sale row gives a default
    // Decimal. A null reason here means a 301-character reason, which the journal rejects as a
    // failure rather than a refusal.
    const Case cases[] = {
        {"nothing to return", true, "0", "Брак", "Ошибка", true, std::nullopt},
        {"more than the sale holds", true, "3,01", "Брак", "Ошибка", true, Decimal(3)},
        {"a sale row deleted by another workstation", false, "1", "Брак", "Ошибка", true,
         Decimal()},
        {"the journal refuses the row", true, "1", nullptr, "Ошибка добавления в журнал возвратов",
         false, std::nullopt},
    };
    const QStringList goods = Goods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty SALES table and adds the sale only where the case has
        // one.
        db.execute("delete from SALES");
        if (c.saleThere)
            AddSale();
        ReturnRequest r = Return(c.quantity);
        r.reason = c.reason ? QString::fromUtf8(c.reason) : QString(301, QChar('x'));
        try {
            PostReturn(db, r);
            ADD_FAILURE() << "returned";
        } catch (const StockMoveError& e) {
            EXPECT_EQ(e.caption(), QString::fromUtf8(c.caption));
            EXPECT_EQ(e.isRefusal(), c.refusal);
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_EQ(e.available(), c.available);
        }
        EXPECT_EQ(Goods(), goods);
        EXPECT_EQ(Count("VOZVRATS"), 0);
        if (c.saleThere) {
            // A refused or failed return leaves the sale's count at 3.
            EXPECT_EQ((*Sale())["ZCOUNT"].toText(), "3");
        }
    }
}

// --- Warehouses ------------------------------------------------------------------------------

class WarehouseStoreTest : public DbTest {
protected:
    QStringList Names() {
        QStringList names;
        // The names in the order WarehouseListSql gives them.
        for (const Row& r : Query(db, WarehouseListSql).fetchAll())
            names << r["SKLAD"].toText();
        return names;
    }
    qint64 IdOf(const char* name) {
        Query q(db, "select ID from SKLADS where SKLAD = :name");
        q.setParam("name", name);
        return q.first().value()[0].toInt();
    }
};

TEST_F(WarehouseStoreTest, AddsChangesAndRefusesEmptyOrTakenNames) {
    // Both warehouses are added with no id. The card fields land in the ADRESS, MANAGER and
    // CONTACTS columns.
    SaveWarehouse(db, std::nullopt, {"Главный склад", "ул. Ленина, 1", "Иванов", "555", ""});
    SaveWarehouse(db, std::nullopt, {"Склад №2", "", "", "", ""});
    const Row card = *Query(db, "select * from SKLADS where SKLAD = 'Главный склад'").first();
    EXPECT_EQ(card["ADRESS"].toText(), "ул. Ленина, 1");
    EXPECT_EQ(card["MANAGER"].toText(), "Иванов");
    EXPECT_EQ(card["CONTACTS"].toText(), "555");

    struct Case {
        const char* name;
        const char* id; // the warehouse changed, nullptr adds
        const char* text;
        const char* caption;
    };
    // Empty or blank names are refused. A name taken by another warehouse is refused regardless of
    // case, both when adding and when renaming. A 301-character note fails with the add caption,
    // and its text is not checked.
    const Case refused[] = {
        {"", nullptr, "Укажите склад!", "Ошибка"},
        {"   ", "Склад №2", "Укажите склад!", "Ошибка"},
        {"ГЛАВНЫЙ СКЛАД", nullptr, "Такой склад уже есть!", "Ошибка"},
        {"главный склад", "Склад №2", "Такой склад уже есть!", "Ошибка"},
        {"Склад №3", nullptr, nullptr, "Ошибка добавления склада"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::optional<qint64> id;
        if (c.id)
            id = IdOf(c.id);
        WarehouseCard card{c.name, "", "", "", ""};
        if (!c.text)
            card.note = QString(301, QChar('x'));
        try {
            SaveWarehouse(db, id, card);
            ADD_FAILURE() << "saved";
        } catch (const WarehouseError& e) {
            EXPECT_EQ(e.caption(), QString::fromUtf8(c.caption));
            if (c.text) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
            }
        }
        // Neither the refusals nor the failure change the list.
        EXPECT_EQ(Names(), QStringList({"Главный склад", "Склад №2"}));
    }
    // A warehouse may change the letters of its own name.
    SaveWarehouse(db, IdOf("Склад №2"), {"СКЛАД №2", "", "", "", ""});
    EXPECT_EQ(Names(), QStringList({"Главный склад", "СКЛАД №2"}));
}

TEST_F(WarehouseStoreTest, TheLastWarehouseStaysAndGoodsKeepTheNameOfADeletedOne) {
    SaveWarehouse(db, std::nullopt, {"Главный склад", "", "", "", ""});
    SaveWarehouse(db, std::nullopt, {"Склад №2", "", "", "", ""});
    db.execute(
        "insert into MAINLIST (ID, ZCODE, ZSKLAD, ZCOUNT) values (1, 'OC90', 'Склад №2', 1)");
    // Deleting a warehouse leaves its name on its goods rows.
    DeleteWarehouse(db, IdOf("Склад №2"));
    EXPECT_EQ(Names(), QStringList({"Главный склад"}));
    EXPECT_EQ(Query(db, "select ZSKLAD from MAINLIST").first().value()[0].toText(), "Склад №2");
    try {
        // The only remaining warehouse cannot be deleted.
        DeleteWarehouse(db, IdOf("Главный склад"));
        ADD_FAILURE() << "deleted";
    } catch (const WarehouseError& e) {
        EXPECT_EQ(e.caption(), "Ошибка");
        EXPECT_EQ(e.message(), "Нельзя удалять единственный склад!");
    }
    EXPECT_EQ(Names(), QStringList({"Главный склад"}));
}

} // namespace
