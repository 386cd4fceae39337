// The stock issue journal reached as the clerk reaches it in the whole program: "Товар" →
// "Расход товара" on the menu bar, a master's card and parts scanned as a keyboard stream.
#include "clerk.h"
#include "core/db/query.h"
#include "program_fixture.h"
#include "sales/stock_issue_window.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Every goods row's stock, by ID.
QStringList Stock(Database& db) {
    // Each entry is "ID:ZCOUNT" in ID order, so two snapshots are equal only when every goods row
    // keeps its count.
    QStringList stock;
    for (const Row& row : Query(db, "select ID, ZCOUNT from MAINLIST order by ID").fetchAll())
        stock << row[0].toText() + ":" + row[1].toText();
    return stock;
}

TEST_F(ProgramTest, TheGoodsMenuOpensTheStockIssueJournalWhereScannedPartsAreIssued) {
    // The master's PRIMECHANIE holds the card code scanned first below; the journal is expected to
    // show this master's name once that code is read.
    db.execute("insert into PRODAVCI (ID, PRODAVEC, PRIMECHANIE) values (900, 'Мастер Тест', "
               "'2990000000011')");
    // Takes the lowest-ID goods row with a non-empty barcode. value() expects the fixture database
    // to hold at least one.
    const Row part = Query(db, "select first 1 ZNAME, ZSHTRIHCODE from MAINLIST where "
                               "ZSHTRIHCODE > '' order by ID")
                         .first()
                         .value();
    const QString barcode = part["ZSHTRIHCODE"].toText();
    const QStringList stock = Stock(db);

    // Form 83 is the stock issue journal; the menu below must show this same instance.
    auto* journal = Forms::As<TForm83>(83);
    ASSERT_NE(journal, nullptr);
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, journal);
        EXPECT_EQ(Clerk::Focus(), journal->Edit1);
        // Card, then the same part twice, each ended by Return as a scanner sends it. Two scans of
        // one part must make one line with a count of 2.
        for (const QString& code : {QString("2990000000011"), barcode, barcode}) {
            Clerk::Type(code);
            Clerk::Key(Qt::Key_Return);
        }
        EXPECT_EQ(journal->Label1->text(), "Мастер Тест");
        EXPECT_EQ(journal->Edit1->text(), "");
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(journal->isVisible());
    });
    // The driver's callback runs while the journal is shown modally. A count of 1 shows it opened
    // exactly once.
    Clerk::ChooseMenu(Main().menuBar(), {"Товар", "Расход товара"});
    ASSERT_EQ(driver.count(), 1u);

    const std::vector<Row> lines =
        Query(db, "select MASTER, ZNAMES, ZCOUNT from TRASHOD").fetchAll();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["MASTER"].toText(), "Мастер Тест");
    EXPECT_EQ(lines[0]["ZNAMES"].toText(), part["ZNAME"].toText());
    EXPECT_EQ(lines[0]["ZCOUNT"].toText(), "2");
    // The journal only records the issue line, so every goods row keeps the stock it had before.
    EXPECT_EQ(Stock(db), stock) << "issuing changes no stock";
}

} // namespace
