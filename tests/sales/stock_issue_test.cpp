/*
 * Exercises the stock issue journal's functions directly on a real database filled by
 * FillIssueShop, without windows. It covers barcode scans that pick a master or add issue lines,
 * the SQL built for day lists and searches, deletion, the print list, and the line card's checks,
 * sum and save. StockIssueTest supplies Scan, which defaults to one fixed day, and Column, which
 * reads one field of every TRASHOD line by ID. StockIssueListTest adds five fixed lines and
 * Listed, which also checks sort order. The caller passes the current master into each scan, so a
 * part scanned with no master writes nothing.
 */
#include "core/base/number_text.h"
#include "core/db/db_error.h"
#include "db_fixture.h"
#include "qt_printers.h"
#include "sales/stock_issue.h"
#include "sales/stock_issue_scan.h"
#include "stock_issue_fixture.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The scan, the journal's statements and the line card on a real database, without windows.

const QDate Day(2024, 3, 15);

// Every test starts from the same shop of four goods, four sellers and two warehouses.
class StockIssueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        FillIssueShop(db);
    }

    // The master is whatever the caller last got back from a card scan; this helper keeps no state
    // of its own.
    ScanResult Scan(const QString& master, const char* barcode, QDate day = Day) {
        return ScanIssueBarcode(db, master, barcode, day);
    }
    // One column of every stored line, by ID.
    QStringList Column(const char* column) {
        QStringList texts;
        for (const Row& line : IssueLines(db))
            texts << line[column].toText();
        return texts;
    }
};

TEST_F(StockIssueTest, MasterThenTheSamePartThreeTimesGiveOneLineOfThree) {
    const QStringList goods = GoodsRows(db);
    // With no master yet, a seller's card number yields the Master outcome and that seller's name.
    const ScanResult card = Scan("", "2000001");
    EXPECT_EQ(card.outcome, ScanOutcome::Master);
    EXPECT_EQ(card.master, "Петров");

    const ScanResult first = Scan("Петров", "4009026");
    EXPECT_EQ(first.outcome, ScanOutcome::NewLine);
    EXPECT_EQ(AmountToText(first.quantity), "1");
    // Repeated scans for the same master, part and day add a piece to the existing line instead of
    // writing a new one.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Scan("Петров", "4009026").outcome, ScanOutcome::AddedPiece);

    std::vector<Row> lines = IssueLines(db);
    ASSERT_EQ(lines.size(), 1u);
    const Row& line = lines[0];
    EXPECT_EQ(line["ID"].toInt(), first.line);
    // The line copies the goods row's name, brand, code, analogues, car, prices, currency, note
    // and warehouse. It stores the scanned barcode as SCODE and the scan day as RDATA. Sum: 3 ×
    // 12,5 = 37,5.
    const std::pair<const char*, const char*> expected[] = {{"ZNAMES", "Фильтр масляный"},
                                                            {"ZBRAND", "Knecht"},
                                                            {"ZCODE", "OC90"},
                                                            {"ZANALOGI", "W712"},
                                                            {"ZAUTO", "A1"},
                                                            {"ZCOUNT", "3"},
                                                            {"ZAKCENA", "8"},
                                                            {"PRODCENA", "12,5"},
                                                            {"ZSUMMA", "37,5"},
                                                            {"EDOPLATI", "Лей"},
                                                            {"SCODE", "4009026"},
                                                            {"RDATA", "15.03.2024"},
                                                            {"MASTER", "Петров"},
                                                            {"PRIMECHANIE", "полка 3"},
                                                            {"ZSKLAD", "Главный склад"}};
    for (const auto& [column, text] : expected)
        EXPECT_EQ(line[column].toText(), text) << column;

    // The next day the same scans start a line of their own.
    const QDate next = Day.addDays(1);
    // A new day starts a new line, whose sum after two pieces is 2 × 12,5 = 25. The first line
    // keeps its count of 3.
    EXPECT_EQ(Scan("Петров", "4009026", next).outcome, ScanOutcome::NewLine);
    EXPECT_EQ(Scan("Петров", "4009026", next).outcome, ScanOutcome::AddedPiece);
    lines = IssueLines(db);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ZCOUNT"].toText(), "3");
    EXPECT_EQ(lines[1]["RDATA"].toDate(), next);
    EXPECT_EQ(lines[1]["ZCOUNT"].toText(), "2");
    EXPECT_EQ(lines[1]["ZSUMMA"].toText(), "25");

    // Comparing every goods row as text shows that scanning leaves MAINLIST unchanged, stock count
    // included.
    EXPECT_EQ(GoodsRows(db), goods) << "issuing changes no goods row";
}

TEST_F(StockIssueTest, ScansThatFindNoMasterOrNoPartWriteNothing) {
    struct Case {
        const char* name;
        const char* master;
        const char* barcode;
        ScanOutcome outcome;
    };
    const Case cases[] = {
        {"a part before any master card", "", "4009026", ScanOutcome::NoMaster},
        {"an unknown barcode", "Петров", "0000000", ScanOutcome::UnknownBarcode},
        {"an empty field", "Петров", "", ScanOutcome::Nothing},
        {"blanks only", "Петров", "   ", ScanOutcome::Nothing},
        {"a master no longer among the sellers", "Уволенный", "4009026", ScanOutcome::MasterGone},
    };
    const QStringList goods = GoodsRows(db);
    // Each case must leave the journal empty; an unknown barcode, an empty or blank field, or a
    // former seller does not write a partial line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.master, c.barcode).outcome, c.outcome);
        EXPECT_TRUE(IssueLines(db).empty());
    }
    EXPECT_EQ(GoodsRows(db), goods);
}

TEST_F(StockIssueTest, AnEmptyFieldIsNoCardOfASellerWithoutOne) {
    // Кузнецов's card text is empty: Enter on an empty field must not make him the master.
    EXPECT_EQ(Scan("", "").outcome, ScanOutcome::Nothing);
    // The master stays empty, so a seller whose card text is empty cannot be chosen by an empty
    // scan.
    EXPECT_EQ(Scan("", "").master, "");
}

TEST_F(StockIssueTest, ACardIsFoundWhateverItsLetterCaseAndWinsOverAGoodsBarcode) {
    struct Case {
        const char* barcode;
        const char* master;
    };
    // 7777 is Сидоров's card and the barcode of the brake pads.
    for (const Case& c : {Case{"7777", "Сидоров"}, Case{"ABC12", "Иванов"}, Case{"abc12", "Иванов"},
                          Case{" 2000001 ", "Петров"}}) {
        SCOPED_TRACE(c.barcode);
        // Even with a master already set, a card scan switches master rather than issuing a part.
        // Surrounding blanks and letter case are ignored.
        const ScanResult scan = Scan("Петров", c.barcode);
        EXPECT_EQ(scan.outcome, ScanOutcome::Master);
        EXPECT_EQ(scan.master, c.master);
    }
    EXPECT_TRUE(IssueLines(db).empty());
}

TEST_F(StockIssueTest, AFractionalStoredQuantityGrowsByOnePiece) {
    AddIssueLine(db,
                 {7, Day, "Петров", "Фильтр масляный", "Knecht", "OC90", "2,5", "12,5", "31,25"});
    // The master is matched without regard to case, yet the stored MASTER keeps its original
    // spelling. Worked: 2,5 + 1 = 3,5 pieces, and 3,5 × 12,5 = 43,75.
    const ScanResult scan = Scan("петров", "4009026");
    EXPECT_EQ(scan.outcome, ScanOutcome::AddedPiece);
    EXPECT_EQ(scan.line, 7);
    EXPECT_EQ(AmountToText(scan.quantity), "3,5");
    EXPECT_EQ(Column("ZCOUNT"), QStringList{"3,5"});
    EXPECT_EQ(Column("ZSUMMA"), QStringList{"43,75"});
    EXPECT_EQ(Column("MASTER"), QStringList{"Петров"}) << "the line keeps its own values";

    // A sum past two decimals is cut, as the line card shows it: 3,5 x 0,33 = 1,155.
    AddIssueLine(db, {8, Day, "Петров", "Свеча зажигания", "NGK", "SP77", "2,5", "0,33", "0,82"});
    Scan("Петров", "5901234");
    EXPECT_EQ(Column("ZSUMMA"), (QStringList{"43,75", "1,15"}));
    EXPECT_EQ(IssueLineSumText("0,33", "3,5"), "1,15");
}

TEST_F(StockIssueTest, EachMasterPartAndDayHasALineOfItsOwn) {
    // Хомут has no brand: its line is found again all the same.
    const std::pair<const char*, const char*> scans[] = {
        {"Петров", "4009026"},  {"Петров", "5901234"}, {"Сидоров", "4009026"},
        {"Петров", "1111"},     {"Петров", "1111"},    {"Петров", "4009026"},
        {"Сидоров", "5901234"}, {"Петров", "5901234"}};
    // Lines appear in the order of their first scan. The first master's oil filter and spark plug
    // each reach 2 (25 = 2 × 12,5, 80 = 2 × 40). The clamp reaches 2, giving 5 = 2 × 2,5, even
    // though its brand is NULL and reads back as empty text. The second master's two parts stay at
    // 1.
    for (const auto& [master, barcode] : scans)
        Scan(master, barcode);
    EXPECT_EQ(Column("MASTER"), (QStringList{"Петров", "Петров", "Сидоров", "Петров", "Сидоров"}));
    EXPECT_EQ(Column("ZCODE"), (QStringList{"OC90", "SP77", "OC90", "X1", "SP77"}));
    EXPECT_EQ(Column("ZCOUNT"), (QStringList{"2", "2", "1", "2", "1"}));
    EXPECT_EQ(Column("ZBRAND"), (QStringList{"Knecht", "NGK", "Knecht", "", "NGK"}));
    EXPECT_EQ(Column("ZSUMMA"), (QStringList{"25", "80", "12,5", "5", "40"}));
}

TEST_F(StockIssueTest, AScanKeptWaitingTooLongByAnotherWorkstationWritesNothing) {
    // Another workstation changes the master's entry and does not finish.
    Database other;
    other.connect(dbPath);
    Transaction holding(other);
    Query(other, "update PRODAVCI set ADRESS = 'занят' where ID = 1").execute(&holding);

    // A short lock timeout makes the scan give up instead of waiting for the other transaction.
    db.setStockLockTimeout(1);
    try {
        Scan("Петров", "4009026");
        FAIL() << "the scan went past a locked master";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
    // The failed scan leaves no line behind. Once the other side rolls back, the same scan
    // succeeds as a new line.
    EXPECT_TRUE(IssueLines(db).empty());
    holding.rollback();
    EXPECT_EQ(Scan("Петров", "4009026").outcome, ScanOutcome::NewLine);
}

// --- The lists ------------------------------------------------------------------------------

// Five lines over three days; "Петрова Анна" is found by a search for "Петров".
class StockIssueListTest : public StockIssueTest {
protected:
    void SetUp() override {
        StockIssueTest::SetUp();
        // Lines fall on the day before, the fixed day and the day after. Three of them share the
        // fixed day, so each sort must order tied and untied rows.
        const QDate d1 = Day.addDays(-1), d3 = Day.addDays(1);
        AddIssueLine(db, {1, d1, "Петров", "Фильтр масляный", "Knecht", "OC90"});
        AddIssueLine(db, {2, Day, "Петров", "Свеча зажигания", "NGK", "SP77"});
        AddIssueLine(db, {3, Day, "Сидоров", "Фильтр воздушный", "Mann", "C27"});
        AddIssueLine(db, {4, Day, "Петрова Анна", "Амортизатор", "Kayaba", "K33"});
        AddIssueLine(db, {5, d3, "Сидоров", "Фильтр масляный", "Bosch", "OC90X"});
    }

    // The IDs a statement lists, after checking that its rows come in the order of the sort's
    // column (rows tied on it may come in any order, so the IDs are sorted).
    std::vector<qint64> Listed(const QString& sql, IssueSort sort, const Params& params) {
        // Columns are indexed by the IssueSort value, so the enum must keep the order date,
        // master, name, brand.
        const char* columns[] = {"RDATA", "MASTER", "ZNAMES", "ZBRAND"};
        const char* column = columns[int(sort)];
        std::vector<qint64> ids;
        QString previous;
        // A default QDate and an empty QString start below any real value, so the first row always
        // passes the order check.
        QDate previousDate;
        Query q(db, sql);
        q.setParams(params);
        for (q.open(); q.next();) {
            const Row& row = q.row();
            ids.push_back(row["ID"].toInt());
            if (sort == IssueSort::ByDate) {
                EXPECT_LE(previousDate, row[column].toDate()) << sql.toStdString();
                previousDate = row[column].toDate();
            } else {
                EXPECT_LE(previous, row[column].toText()) << sql.toStdString();
                previous = row[column].toText();
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(StockIssueListTest, TheDayListHoldsTheChosenDayInEachSort) {
    for (int sort = 0; sort < 4; ++sort) {
        SCOPED_TRACE(IssueSortNames()[sort].toStdString());
        EXPECT_EQ(Listed(IssueDayListSql(IssueSort(sort)), IssueSort(sort), {{"Name_param1", Day}}),
                  (std::vector<qint64>{2, 3, 4}));
    }
}

TEST_F(StockIssueListTest, SearchesInEachModeWithAndWithoutTheDateInEachSort) {
    struct Case {
        IssueSearchMode mode;
        const char* text;
        bool withDate;
        std::vector<qint64> ids;
    };
    // Searches match part of the text, ignoring case, so a master search also finds "Петрова
    // Анна". The date narrows to the fixed day, which is why "масляный" and "OC90" find nothing
    // there: the oil filters lie on the other two days.
    const Case cases[] = {
        {IssueSearchMode::Master, "Петров", false, {1, 2, 4}},
        {IssueSearchMode::Master, "петров", true, {2, 4}},
        {IssueSearchMode::Master, "Козлов", false, {}},
        {IssueSearchMode::Name, "фильтр", false, {1, 3, 5}},
        {IssueSearchMode::Name, "ФИЛЬТР", true, {3}},
        {IssueSearchMode::Name, "масляный", true, {}},
        {IssueSearchMode::Code, "oc90", false, {1, 5}},
        {IssueSearchMode::Code, "SP", true, {2}},
        {IssueSearchMode::Code, "OC90", true, {}},
    };
    for (const Case& c : cases) {
        for (int sort = 0; sort < 4; ++sort) {
            const QString sql = IssueSearchSql(c.mode, c.withDate, IssueSort(sort));
            SCOPED_TRACE(sql.toStdString());
            SCOPED_TRACE(c.text);
            Params params = {{"Name_param1", c.text}};
            // The second parameter is bound only when the statement has a date condition.
            if (c.withDate)
                params.push_back({"Name_param2", Day});
            EXPECT_EQ(Listed(sql, IssueSort(sort), params), c.ids);
        }
    }
}

// The texts are compared character for character, spacing included, so any reformatting of the
// statement builders fails here.
TEST(StockIssueStatements, TheSearchStatementsAreWrittenAsTheJournalHasThem) {
    EXPECT_EQ(IssueSearchSql(IssueSearchMode::Master, false, IssueSort::ByDate),
              "SELECT * FROM TRASHOD WHERE  MASTER CONTAINING :Name_param1 order by RDATA");
    EXPECT_EQ(IssueSearchSql(IssueSearchMode::Master, false, IssueSort::ByMaker),
              "SELECT * FROM TRASHOD WHERE MASTER CONTAINING :Name_param1 order by ZBRAND");
    EXPECT_EQ(IssueSearchSql(IssueSearchMode::Code, true, IssueSort::ByName),
              "SELECT * FROM TRASHOD WHERE (ZCODE CONTAINING :Name_param1) and "
              "(:Name_param2=RDATA) order by ZNAMES");
    EXPECT_EQ(IssueDayListSql(IssueSort::ByMaster),
              "SELECT * FROM TRASHOD WHERE :Name_param1=RDATA order by MASTER");
}

TEST_F(StockIssueListTest, TheDeletedLineIsGoneAndTheOthersStay) {
    const std::vector<Row> lines = IssueLines(db);
    // lines[1] is ID 2. The question shows the name in lower case, followed by brand and code as
    // stored.
    EXPECT_EQ(IssueDeleteQuestion(lines[1]), "Удалить свеча зажигания NGK SP77?");
    DeleteIssueLine(db, 2);
    EXPECT_EQ(Column("ID"), (QStringList{"1", "3", "4", "5"}));
}

TEST_F(StockIssueListTest, ThePrintListCarriesTheLinesFieldsInOrder) {
    db.execute("update TRASHOD set ZANALOGI = 'W712', ZAUTO = 'A1', SCODE = '4009026', "
               "ZCOUNT = 2.5, ZSUMMA = 25 where ID = 1");
    const StockIssuePrint list = IssuePrintList(IssueLines(db));
    ASSERT_EQ(list.entries.size(), 5u);
    // The entry order is date, master, name, brand, code, analogues, car, quantity, purchase, sale
    // price, sum, currency, barcode. The sum printed is the stored 25, not recomputed as 2,5 × 10.
    EXPECT_EQ(list.entries[0],
              (QStringList{"14.03.2024", "Петров", "Фильтр масляный", "Knecht", "OC90", "W712",
                           "A1", "2,5", "1", "10", "25", "Лей", "4009026"}));
    EXPECT_EQ(list.entries[3].value(StockIssuePrint::Seller), "Петрова Анна");
}

// --- The line card --------------------------------------------------------------------------

IssueLineCard FullCard() {
    // Every field is filled and the sum matches 4 × 11 = 44, so the card passes every check. A
    // save of it can then be compared field by field.
    IssueLineCard card;
    card.date = QDate(2024, 3, 16);
    card.master = "Сидоров";
    card.name = "Фильтр";
    card.brand = "Mann";
    card.code = "W712";
    card.analogues = "OC90";
    card.car = "B2";
    card.quantity = "4";
    card.purchasePrice = "7,5";
    card.salePrice = "11";
    card.sum = "44";
    card.currency = "$";
    card.barcode = "123";
    card.note = "замена";
    card.warehouse = "Склад №2";
    return card;
}

TEST(StockIssueCard, ChecksTheWarehouseThenTheMasterThenTheQuantity) {
    struct Case {
        const char* name;
        void (*change)(IssueLineCard&);
        std::optional<IssueCardField> field;
        const char* message;
    };
    // The first failing check wins in the order warehouse, master, quantity. A field of blanks
    // counts as missing, and a quantity of 0 is refused like an empty one.
    const Case cases[] = {
        {"complete", [](IssueLineCard&) {}, std::nullopt, ""},
        {"no warehouse", [](IssueLineCard& c) { c.warehouse = ""; }, IssueCardField::Warehouse,
         "Укажите склад!"},
        {"a blank warehouse", [](IssueLineCard& c) { c.warehouse = " "; },
         IssueCardField::Warehouse, "Укажите склад!"},
        {"no master", [](IssueLineCard& c) { c.master = ""; }, IssueCardField::Master,
         "Укажите мастера!"},
        {"a blank master", [](IssueLineCard& c) { c.master = " "; }, IssueCardField::Master,
         "Укажите мастера!"},
        {"no quantity", [](IssueLineCard& c) { c.quantity = ""; }, IssueCardField::Quantity,
         "Укажите количество товара!"},
        {"a quantity of nothing", [](IssueLineCard& c) { c.quantity = "0"; },
         IssueCardField::Quantity, "Укажите количество товара!"},
        {"everything missing", [](IssueLineCard& c) { c.quantity = c.master = c.warehouse = ""; },
         IssueCardField::Warehouse, "Укажите склад!"},
        {"master and quantity missing", [](IssueLineCard& c) { c.quantity = c.master = ""; },
         IssueCardField::Master, "Укажите мастера!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IssueLineCard card = FullCard();
        c.change(card);
        const std::optional<IssueCardRefusal> refusal = CheckIssueLineCard(card);
        ASSERT_EQ(refusal.has_value(), c.field.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->field, *c.field);
            EXPECT_EQ(refusal->message, c.message);
        }
    }
}

TEST(StockIssueCard, TheSumIsPriceTimesQuantityCutAfterTwoDecimals) {
    struct Case {
        const char* price;
        const char* quantity;
        const char* sum;
    };
    // The sum is cut, not rounded: 0,333 × 3 = 0,999 gives 0,99. A dot decimal mark is accepted
    // too (4.35 × 100 = 435). An empty price or quantity gives 0, and a product too large to hold
    // gives empty text.
    for (const Case& c : {Case{"12,5", "3", "37,5"}, Case{"0,333", "3", "0,99"},
                          Case{"4.35", "100", "435"}, Case{"", "3", "0"}, Case{"10", "", "0"},
                          Case{"99999999999999999999", "99999999999999999999", ""}}) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(IssueLineSumText(c.price, c.quantity), c.sum);
    }
}

TEST_F(StockIssueTest, TheCardOverwritesEveryValueOfItsLine) {
    AddIssueLine(db, {9, Day, "Петров", "Фильтр масляный", "Knecht", "OC90"});
    SaveIssueLine(db, 9, FullCard());
    const std::vector<Row> lines = IssueLines(db);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ID"].toInt(), 9);
    const IssueLineCard stored = IssueLineCardOf(lines[0]);
    const IssueLineCard typed = FullCard();
    EXPECT_EQ(stored.date, typed.date);
    const QStringList storedTexts = {
        stored.master,   stored.name,     stored.brand,         stored.code,      stored.analogues,
        stored.car,      stored.quantity, stored.purchasePrice, stored.salePrice, stored.sum,
        stored.currency, stored.barcode,  stored.note,          stored.warehouse};
    const QStringList typedTexts = {
        typed.master,   typed.name,     typed.brand,         typed.code,      typed.analogues,
        typed.car,      typed.quantity, typed.purchasePrice, typed.salePrice, typed.sum,
        typed.currency, typed.barcode,  typed.note,          typed.warehouse};
    EXPECT_EQ(storedTexts, typedTexts);
}

TEST_F(StockIssueTest, ACardOfALineDeletedMeanwhileStoresNothing) {
    AddIssueLine(db, {9, Day, "Петров", "Фильтр масляный", "Knecht", "OC90"});
    DeleteIssueLine(db, 9);
    try {
        // Saving a card whose line was deleted throws AppError and does not insert the line again.
        SaveIssueLine(db, 9, FullCard());
        FAIL() << "a deleted line was saved";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Строка расхода удалена на другом рабочем месте.");
    }
    EXPECT_TRUE(IssueLines(db).empty());
}

} // namespace
