/*
 * Checks the till receipt's text and its file: TillReceiptText gives fixed head lines, then for
 * each sale line its name pieces, maker and code, count and the given amount, and a blank line,
 * then the total and cash lines. The amount and total are printed as passed in, not worked out.
 * ReceiptNamePieces cuts names into pieces of at most 32 characters, and WriteTillReceipt replaces
 * the file, ending every line with CRLF.
 */
#include "qt_printers.h"
#include "sales/till_receipt.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

const QDateTime When(QDate(2026, 12, 12), QTime(14, 5, 9));
const TillReceiptHead Head{"ООО Автозапчасти", "г. Кишинёв", "тел. 22-33-44"};

// The nine lines every receipt starts with: the head's three lines, the greeting between blank
// lines, the time as day, month, year and seconds, and the sale heading.
QStringList HeadLines() {
    return {"ООО Автозапчасти",
            "г. Кишинёв",
            "тел. 22-33-44",
            " ",
            "        \"СПАСИБО ЗА ПОКУПКУ!\"",
            " ",
            "12.12.2026 14:05:09",
            "ПРОДАЖА",
            " "};
}

TEST(TillReceipt, SingleSaleIsLaidOutLineByLine) {
    QStringList expected = HeadLines();
    expected << "Фильтр масляный"
             << "Knecht OC90"
             << "3шт. - 9,5 Лей"
             << " "
             << "ИТОГ: 28,5 Лей"
             << "Наличными: 28,5 Лей";
    EXPECT_EQ(
        TillReceiptText(Head, When, {{"Фильтр масляный", "Knecht", "OC90", "3", "9,5"}}, "28,5"),
        expected);
}

TEST(TillReceipt, BasketSaleListsEveryLineWithItsSum) {
    QStringList expected = HeadLines();
    expected << "Фильтр масляный"
             << "Knecht OC90"
             << "2шт. - 240 Лей"
             << " "
             << "Свеча зажигания"
             << "NGK SP77"
             << "1шт. - 40 Лей"
             << " "
             << "ИТОГ: 280 Лей"
             << "Наличными: 280 Лей";
    EXPECT_EQ(TillReceiptText(Head, When,
                              {{"Фильтр масляный", "Knecht", "OC90", "2", "240"},
                               {"Свеча зажигания", "NGK", "SP77", "1", "40"}},
                              "280"),
              expected);
}

// An empty name still gives one piece; 33 characters give two; at 97 characters or more the name
// yields nothing at all.
TEST(TillReceipt, NamesAreCutInPiecesOf32AndTooLongOnesLeftOut) {
    struct Case {
        int length;
        int pieces;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{32, 1}, Case{33, 2}, Case{64, 2}, Case{65, 3},
                         Case{96, 3}, Case{97, 0}, Case{300, 0}}) {
        QString name;
        for (int i = 0; i < c.length; ++i)
            name += QChar(u'А' + i % 32);
        const QStringList pieces = ReceiptNamePieces(name);
        EXPECT_EQ(pieces.size(), c.pieces) << c.length;
        EXPECT_EQ(pieces.join(QString()), c.pieces ? name : QString()) << c.length;
        for (const QString& piece : pieces)
            EXPECT_LE(piece.size(), 32);
    }
}

TEST(TillReceipt, A97CharacterNamePrintsNoNameLine) {
    const QString name(97, QChar(u'Ж'));
    QStringList expected = HeadLines();
    expected << "Bosch BP10"
             << "1шт. - 300 Лей"
             << " "
             << "ИТОГ: 300 Лей"
             << "Наличными: 300 Лей";
    EXPECT_EQ(TillReceiptText(Head, When, {{name, "Bosch", "BP10", "1", "300"}}, "300"), expected);
}

TEST(TillReceipt, FileIsReplacedWholeAndReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("check.prn");
    ASSERT_TRUE(WriteTillReceipt(path, {"старый", "чек", "длиннее"}));
    // The second, shorter write leaves none of the first, and into a missing folder it returns
    // false.
    ASSERT_TRUE(WriteTillReceipt(path, {"ИТОГ: 5 Лей", " "}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "ИТОГ: 5 Лей\r\n \r\n");
    EXPECT_FALSE(WriteTillReceipt(dir.filePath("missing/check.prn"), {"x"}));
}

} // namespace
