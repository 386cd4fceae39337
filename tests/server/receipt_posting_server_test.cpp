#include "core/db/query.h"
#include "db_fixture.h"
#include "loopback_server.h"
#include "stock/receipt_posting.h"

#include <QStringList>
#include <barrier>
#include <future>
#include <thread>

namespace {

// Two workstations post a receipt of the same goods item at the same moment, round after
// round: neither receipt may be lost, whichever of them waits for the other's lock.

constexpr int ReceiptRounds = 6;

ReceiptHeader ReceiptHeaderFor(const QString& invoice) {
    ReceiptHeader h;
    h.invoiceNumber = invoice;
    h.date = QDate(2026, 12, 10);
    h.supplier = "Автодеталь";
    h.paymentForm = "Долг";
    h.currency = "Лей";
    h.toWarehouse = false;
    h.warehouse = "Главный";
    return h;
}

ReceiptLine ReceiptLineOf(const QString& quantity) {
    ReceiptLine line;
    line[ColCode] = "0986452041";
    line[ColName] = "Фильтр масляный";
    line[ColBrand] = "Bosch";
    line[ColQuantity] = quantity;
    line[ColPurchasePrice] = "10";
    line[ColWarehouse] = "Склад1";
    return line;
}

TEST(TwoWorkstationsReceiving, BothReceiptsOfTheSameItemCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    {
        Database db;
        db.connect(path);
        ASSERT_FALSE(db.usedEmbeddedFallback());
        db.execute("insert into MAINLIST (ID, ZCODE, ZBRAND, ZSKLAD, ZCOUNT) values "
                   "(gen_id(GEN_MAINLIST_ID, 1), '0986452041', 'Bosch', 'Склад1', 10)");
        // Known beforehand, so the two first receipts do not both add it.
        db.execute("insert into POSTAVKA (ID, ZPOSTAVKA) values (1, 'Автодеталь')");
    }

    std::barrier start(2);
    auto workstation = [&](const QString& quantity, const QString& prefix) {
        // Each Database is used from the thread that made it.
        Database db;
        db.connect(path);
        db.setStockLockTimeout(10);
        try {
            for (int round = 0; round < ReceiptRounds; ++round) {
                start.arrive_and_wait();
                PostReceipt(db, ReceiptHeaderFor(prefix + QString::number(round)),
                            {ReceiptLineOf(quantity)});
            }
        } catch (...) {
            // The other workstation goes on alone instead of waiting for this one forever.
            start.arrive_and_drop();
            throw;
        }
    };
    auto first = std::async(std::launch::async, workstation, QString("1,5"), QString("A-"));
    auto second = std::async(std::launch::async, workstation, QString("2"), QString("B-"));
    ASSERT_EQ(first.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    for (auto* done : {&first, &second}) {
        try {
            done->get();
        } catch (const AppError& e) {
            FAIL() << e.message().toStdString();
        }
    }

    Database db;
    db.connect(path);
    const std::vector<Row> items = Query(db, "select ZCOUNT from MAINLIST").fetchAll();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["ZCOUNT"].toText(), "31") // 10 + 6 x (1,5 + 2)
        << "a receipt was lost";
    QStringList invoices;
    for (const Row& row : Query(db, "select NUMNKL from PRIHOD order by NUMNKL").fetchAll())
        invoices << row["NUMNKL"].toText();
    QStringList expected;
    for (const char* prefix : {"A-", "B-"})
        for (int round = 0; round < ReceiptRounds; ++round)
            expected << prefix + QString::number(round);
    expected.sort();
    EXPECT_EQ(invoices, expected);
}

// The other workstation holds the item past the stock lock timeout: the receipt is refused with
// the updating step's caption and its line, and none of its lines is stored.
TEST(TwoWorkstationsReceiving, AReceiptThatCannotGetTheRowStoresNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database holder;
    holder.connect(path);
    ASSERT_FALSE(holder.usedEmbeddedFallback());
    holder.execute("insert into MAINLIST (ID, ZCODE, ZBRAND, ZSKLAD, ZCOUNT) values "
                   "(gen_id(GEN_MAINLIST_ID, 1), '0986452041', 'Bosch', 'Склад1', 10)");
    Transaction selling(holder);
    Query sell(holder, "update MAINLIST set ZCOUNT = ZCOUNT - 1 where ZCODE = '0986452041'");
    sell.execute(&selling);

    Database clerk;
    clerk.connect(path);
    clerk.setStockLockTimeout(1);
    ReceiptLine other = ReceiptLineOf("3");
    other[ColCode] = "W712";
    try {
        PostReceipt(clerk, ReceiptHeaderFor("В-1"), {other, ReceiptLineOf("2")});
        FAIL() << "posted over a held row";
    } catch (const PostingError& e) {
        EXPECT_EQ(e.caption(), "Ошибка обновления данных");
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.message().contains("lock", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    selling.rollback();
    EXPECT_EQ(Query(clerk, "select count(*) from MAINLIST").first().value()[0].toInt(), 1);
    EXPECT_EQ(Query(clerk, "select ZCOUNT from MAINLIST").first().value()[0].toText(), "10");
    EXPECT_EQ(Query(clerk, "select count(*) from PRIHOD").first().value()[0].toInt(), 0);
    EXPECT_EQ(Query(clerk, "select count(*) from POSTAVKA").first().value()[0].toInt(), 0);
}

// Another workstation moves the item to another warehouse while the receipt runs: the receipt
// found it under its old warehouse, then waits for its row; the row it gets is no longer the
// line's item, so the line adds a new item instead of pulling the moved one back with its stock.
TEST(TwoWorkstationsReceiving, AnItemMovedMeanwhileIsNotRaised) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database holder;
    holder.connect(path);
    ASSERT_FALSE(holder.usedEmbeddedFallback());
    holder.execute("insert into MAINLIST (ID, ZCODE, ZBRAND, ZSKLAD, ZCOUNT) values "
                   "(gen_id(GEN_MAINLIST_ID, 1), '0986452041', 'Bosch', 'Склад1', 10)");
    Transaction moving(holder);
    Query move(holder, "update MAINLIST set ZSKLAD = 'Склад2' where ZCODE = '0986452041'");
    move.execute(&moving);

    auto clerk = std::async(std::launch::async, [&path] {
        Database db;
        db.connect(path);
        db.setStockLockTimeout(20);
        return PostReceipt(db, ReceiptHeaderFor("М-1"), {ReceiptLineOf("2")});
    });
    // The receipt looks the item up under the committed warehouse and then waits for the row.
    EXPECT_EQ(clerk.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    moving.commit();
    ASSERT_EQ(clerk.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    ReceiptPostingResult result;
    try {
        result = clerk.get();
    } catch (const AppError& e) {
        FAIL() << e.message().toStdString();
    }
    EXPECT_EQ(result.itemsRaised, 0);
    EXPECT_EQ(result.itemsAdded, 1);
    QStringList items;
    for (const Row& row :
         Query(holder, "select ZSKLAD, ZCOUNT from MAINLIST order by ZSKLAD").fetchAll())
        items << row["ZSKLAD"].toText() + "=" + row["ZCOUNT"].toText();
    EXPECT_EQ(items, QStringList({"Склад1=2", "Склад2=10"}));
}

} // namespace
