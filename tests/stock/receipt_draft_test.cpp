/*
 * Tests the receipt draft text. ReceiptDraftText writes ten header lines and then one line per
 * grid row, with cells ended by "|" and lines ended by CRLF. ParseReceiptDraft reads such text
 * back, or gives nothing when it is not a draft. DecodeDraftBytes turns file bytes into text as
 * UTF-8 or Windows-1251. SaveReceiptDraft and LoadReceiptDraft work on the file and move an
 * unreadable one aside. LineOf and SampleDraft build the shared draft that most tests write and
 * read back.
 */
#include "stock/receipt_draft.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Cells not named in `cells` keep their default value, so a line can be given by its filled
// columns alone.
ReceiptLine LineOf(std::initializer_list<std::pair<int, QString>> cells) {
    ReceiptLine line;
    for (const auto& [column, text] : cells)
        line[size_t(column)] = text;
    return line;
}

ReceiptDraft SampleDraft() {
    ReceiptDraft draft;
    draft.invoiceNumber = "НК-5";
    draft.date = "03.11.2026";
    draft.supplier = "Автодеталь";
    draft.paymentForm = "Оплачено";
    draft.currency = "$";
    draft.autoMarkup = true;
    draft.carList = true;
    draft.lines = {LineOf({{ColCode, "A1"}, {ColName, "Фильтр"}, {ColQuantity, "2,5"}}),
                   LineOf({{ColCode, "B2"}, {ColGroup, "Фильтры#Масляные"}})};
    return draft;
}

// Bytes of a text in Windows-1251: Latin as it is, Cyrillic letters and "№" by their codes.
QByteArray Cp1251(const QString& text) {
    QByteArray bytes;
    // A code with no branch is reported but does not stop the test, so the remaining characters
    // are still converted.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            bytes += char(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            bytes += char(0xA8);
        else if (u == 0x0451)
            bytes += char(0xB8);
        else if (u == 0x2116)
            bytes += char(0xB9);
        else
            ADD_FAILURE() << "no Windows-1251 code in this test for U+" << std::hex << int(u);
    }
    return bytes;
}

TEST(ReceiptDraft, TextHasTheHeaderFlagsAndLinesEndedByCrLf) {
    const QString text = ReceiptDraftText(SampleDraft());
    const QStringList lines = text.split("\r\n");
    // The header is invoice number, date, supplier, payment form, currency, the fixed text
    // "ComboBox1", the two flags as "1" and two more flags as "0". Every grid cell is followed by
    // "|", 15 per line in both lines here.
    ASSERT_EQ(lines.size(), 13); // ten header lines, two grid lines, the empty rest
    EXPECT_EQ(lines.mid(0, 10), QStringList({"НК-5", "03.11.2026", "Автодеталь", "Оплачено", "$",
                                             "ComboBox1", "1", "1", "0", "0"}));
    EXPECT_EQ(lines[10], "A1|Фильтр||||2,5|" + QString(9, '|'));
    EXPECT_EQ(lines[11], "B2|" + QString(13, '|') + "Фильтры#Масляные|");
    EXPECT_EQ(lines[12], "");
}

TEST(ReceiptDraft, RoundTripKeepsEveryField) {
    const ReceiptDraft draft = SampleDraft();
    const std::optional<ReceiptDraft> back = ParseReceiptDraft(ReceiptDraftText(draft));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, draft);
}

// A "|" typed into a cell splits it when the draft is read back: the stored files rely on it.
TEST(ReceiptDraft, APipeInACellSplitsItOnReading) {
    ReceiptDraft draft = SampleDraft();
    draft.lines = {LineOf({{ColCode, "A1"}, {ColNote, "левый|правый"}, {ColBarcode, "77"}})};
    const std::optional<ReceiptDraft> back = ParseReceiptDraft(ReceiptDraftText(draft));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->lines.size(), 1u);
    EXPECT_EQ(back->lines[0][ColNote], "левый");
    EXPECT_EQ(back->lines[0][ColFiles], "правый");
    // The split of the note cell moves every later cell one column further, so the barcode text
    // lands in the warehouse column.
    EXPECT_EQ(back->lines[0][ColBarcode], ""); // the old column 10, now one place further
    EXPECT_EQ(back->lines[0][ColWarehouse], "77");
}

// "да" and "1 " with its trailing blank both read as off, while the tenth header line "1" sets
// flag10. No grid lines after the header gives an empty list.
TEST(ReceiptDraft, FlagsOtherThanOneReadAsOff) {
    const std::optional<ReceiptDraft> draft = ParseReceiptDraft(
        "1\r\n01.01.2026\r\nП\r\nДолг\r\nЛей\r\nComboBox1\r\nда\r\n1 \r\n0\r\n1\r\n");
    ASSERT_TRUE(draft);
    EXPECT_FALSE(draft->autoMarkup);
    EXPECT_FALSE(draft->carList);
    EXPECT_TRUE(draft->flag10);
    EXPECT_TRUE(draft->lines.empty());
}

TEST(ReceiptDraft, TextAfterTheLastPipeIsDroppedAndLinesEndingInPipeCount) {
    // Bare LF line breaks are accepted. An empty line becomes a grid line with every cell empty,
    // and "C|" fills only the code.
    const std::optional<ReceiptDraft> draft =
        ParseReceiptDraft("1\n2\n3\n4\n5\n6\n0\n0\n0\n0\nA|B|\n\nC|\n");
    ASSERT_TRUE(draft);
    ASSERT_EQ(draft->lines.size(), 3u); // an empty line keeps its place
    EXPECT_EQ(draft->lines[0][ColName], "B");
    EXPECT_EQ(draft->lines[1][ColCode], "");
    EXPECT_EQ(draft->lines[2][ColCode], "C");
}

TEST(ReceiptDraft, TextsThatAreNoDraft) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", ""},
        {"header cut short", "НК-5\r\n03.11.2026\r\nАвтодеталь\r\n"},
        {"grid line cut short", ReceiptDraftText(SampleDraft()).chopped(9)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseReceiptDraft(c.text)) << c.name;
}

TEST(ReceiptDraft, BytesAreUtf8OrWindows1251OrNoText) {
    const QString text = "Поставщик №1: Ёлка, ёж";
    // The same text must come back from both its UTF-8 and its Windows-1251 bytes.
    EXPECT_EQ(DecodeDraftBytes(text.toUtf8()), text);
    EXPECT_EQ(DecodeDraftBytes(Cp1251(text)), text);
    EXPECT_EQ(DecodeWindows1251(QByteArray("\x80\x88\xA5\xB4\xAA\xBA\xAF\xBF", 8)),
              QString::fromUtf8("Ђ€ҐґЄєЇї"));
    // Bytes that do not make text give no result, while a tab and CRLF still count as text.
    EXPECT_FALSE(DecodeDraftBytes(QByteArray("1\r\n\0\x01\x02", 6)));
    EXPECT_TRUE(DecodeDraftBytes("a\tb\r\n"));
}

class DraftFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("savedata.txt"); }
    // An ASSERT here only leaves this helper; the caller goes on with whatever was written.
    void write(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(DraftFileTest, SavedAsUtf8AndLoadedBack) {
    ASSERT_TRUE(SaveReceiptDraft(path(), SampleDraft()));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds exactly the UTF-8 of ReceiptDraftText, with no byte-order mark or other
    // additions.
    EXPECT_EQ(f.readAll(), ReceiptDraftText(SampleDraft()).toUtf8());
    f.close();
    const DraftLoad load = LoadReceiptDraft(path());
    EXPECT_EQ(load.state, DraftLoad::State::Loaded);
    EXPECT_EQ(load.draft, SampleDraft());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"savedata.txt"}));
}

TEST_F(DraftFileTest, AWindows1251DraftOfAnOlderCopyIsRead) {
    write(Cp1251(ReceiptDraftText(SampleDraft())));
    const DraftLoad load = LoadReceiptDraft(path());
    ASSERT_EQ(load.state, DraftLoad::State::Loaded);
    EXPECT_EQ(load.draft, SampleDraft());
}

TEST_F(DraftFileTest, MissingFileIsNoDraft) {
    EXPECT_EQ(LoadReceiptDraft(path()).state, DraftLoad::State::Missing);
}

// A draft that cannot be read is moved aside under a free name and never read or overwritten
// again; a second bad draft takes the next name.
TEST_F(DraftFileTest, AnUnreadableDraftIsMovedAside) {
    const QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // The first 40 bytes are the first three header lines, without the line break after the third,
    // so the header is cut short.
    const QByteArray truncated = ReceiptDraftText(SampleDraft()).toUtf8().left(40);
    const struct {
        QByteArray bytes;
        const char* keptAs;
    } cases[] = {{binary, "savedata.bad.txt"}, {truncated, "savedata.bad2.txt"}};
    // The cases run in order in the same directory: the first bad file takes "savedata.bad.txt",
    // so the second takes "savedata.bad2.txt". Each time the message names both files, the
    // original path is gone and the kept file holds the exact bytes.
    for (const auto& c : cases) {
        write(c.bytes);
        const DraftLoad load = LoadReceiptDraft(path());
        EXPECT_EQ(load.state, DraftLoad::State::Unreadable);
        EXPECT_EQ(QFileInfo(load.keptAs).fileName(), c.keptAs);
        EXPECT_TRUE(load.message.contains("savedata.txt")) << load.message.toStdString();
        EXPECT_TRUE(load.message.contains(c.keptAs)) << load.message.toStdString();
        EXPECT_FALSE(QFile::exists(path()));
        QFile kept(dir.filePath(c.keptAs));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
    }
}

} // namespace
