// The waybill's own ways (the supplier's requisites kept in config.ini, the unit list over the
// grid, the VAT rate of its printout, the Enter walk) and the return waybill's printout.
#include "document_windows_fixture.h"
#include "documents/return_waybill.h"
#include "report/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

namespace {

class WaybillWindowTest : public DocumentWindowsTest {
protected:
    void CloseUnsaved(QWidget* window) {
        MessageRecorder messages;
        messages.answer("Внимание!", "Закрыть без сохранения накладной?", true);
        Clerk::Key(Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
    // A print button clicked; the texts of the preview's page (none when no preview came).
    QStringList PrintedTexts(QToolButton* print) {
        QStringList texts;
        ModalDriver driver([&](QWidget* shown) {
            auto* preview = qobject_cast<ReportPreview*>(shown);
            ASSERT_NE(preview, nullptr);
            ASSERT_EQ(preview->report().pages.size(), 1u);
            texts = preview->report().pages[0].texts();
        });
        Clerk::Click(print);
        return texts;
    }
    QStringList SupplierTexts() const {
        QStringList texts;
        for (const QLineEdit* edit : waybill->Supplier)
            texts << edit->text();
        return texts;
    }
};

const QStringList OwnRequisites = {"Veikals SIA", "Rīga, Iela 1", "Swedbank",
                                   "HABALV22",    "40003000000",  "LV00HABA0000000000000"};

TEST_F(WaybillWindowTest, ShowsItsHeaderAndCommands) {
    Open(waybill.get());
    EXPECT_EQ(waybill->windowTitle(), "Товарная накладная");
    EXPECT_TRUE(waybill->CheckBox1->isChecked());
    EXPECT_EQ(waybill->CheckBox1->toolTip(), "Учитывать НДС 20%");
    EXPECT_EQ(waybill->Edit18->text(), "21");
    EXPECT_EQ(waybill->DateTimePicker1->toolTip(), "Укажите дату выдачи");
    const QList<QToolButton*> buttons = {waybill->SpeedButton1, waybill->SpeedButton2,
                                         waybill->SpeedButton3, waybill->SpeedButton4,
                                         waybill->SpeedButton5};
    const QStringList hints = {"Поиск товара", "Сохранить накладную", "Калькулятор",
                               "Печать накладной", "Удалить выбр.товар"};
    for (int i = 0; i < hints.size(); ++i)
        EXPECT_EQ(buttons[i]->toolTip(), hints[i]);
    CloseUnsaved(waybill.get());
}

// The supplier's requisites are kept on every close, saved or not, and a new run shows them.
TEST_F(WaybillWindowTest, RequisitesSurviveAnUnsavedCloseAndARestart) {
    Open(waybill.get());
    for (int i = 0; i < OwnRequisites.size(); ++i)
        Clerk::Retype(waybill->Supplier[size_t(i)], OwnRequisites[i]);
    {
        // Kept even when the clerk then stays in the window.
        MessageRecorder messages;
        messages.answer("Внимание!", "Закрыть без сохранения накладной?", false);
        Clerk::Key(Qt::Key_Escape);
    }
    EXPECT_EQ(ReadConfig("Rkv1"), OwnRequisites[0]);
    CloseUnsaved(waybill.get());
    const QStringList keys = {"Rkv1", "Rkv2", "Rkv3", "Rkv4", "Rkv5", "Rkv6"};
    const QStringList byKey = {OwnRequisites[0], OwnRequisites[1], OwnRequisites[2],
                               OwnRequisites[4], OwnRequisites[3], OwnRequisites[5]};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(ReadConfig(keys[i]), byKey[i]) << keys[i].toStdString();

    // The program started again: a new window reads them.
    Forms::Remove(56);
    waybill = std::make_unique<TForm56>();
    Forms::Add(56, waybill.get());
    Open(waybill.get());
    EXPECT_EQ(SupplierTexts(), OwnRequisites);
    EXPECT_EQ(waybill->Recipient[0]->text(), "");
    CloseUnsaved(waybill.get());
}

// Over a cell of "Ед.изм." a list of units holds the cell's text; a unit chosen or typed goes into
// the cell when the clerk leaves the list, and Enter walks on along the line.
TEST_F(WaybillWindowTest, TheUnitListStandsOverTheUnitColumn) {
    Open(waybill.get());
    EXPECT_FALSE(waybill->ComboBox2->isVisible());
    Clerk::ClickCell(waybill->StringGrid1, 0, DocumentWindow::NameColumn);
    Clerk::Type("Фильтр");
    Clerk::Key(Qt::Key_Return);
    Clerk::Type("OC90");
    Clerk::Key(Qt::Key_Return);
    ASSERT_TRUE(waybill->ComboBox2->isVisible());
    EXPECT_TRUE(HasFocus(waybill->ComboBox2));
    QStringList units;
    for (int i = 0; i < waybill->ComboBox2->count(); ++i)
        units << waybill->ComboBox2->itemText(i);
    EXPECT_EQ(units, QStringList({"gab.", "kompl.", "L.", "M."}));
    Clerk::ChooseFromList(waybill->ComboBox2, "kompl.");
    Clerk::Key(Qt::Key_Return);
    EXPECT_FALSE(waybill->ComboBox2->isVisible());
    EXPECT_EQ(waybill->CellText(1, DocumentWindow::UnitColumn), "kompl.");
    EXPECT_EQ(waybill->StringGrid1->currentColumn(), DocumentWindow::CountColumn);

    // A typed unit, left by a click elsewhere.
    Clerk::ClickCell(waybill->StringGrid1, 1, DocumentWindow::UnitColumn);
    ASSERT_TRUE(waybill->ComboBox2->isVisible());
    EXPECT_EQ(waybill->ComboBox2->currentText(), "");
    Clerk::Type("m2");
    Clerk::ClickCell(waybill->StringGrid1, 2, DocumentWindow::NameColumn);
    EXPECT_FALSE(waybill->ComboBox2->isVisible());
    EXPECT_EQ(waybill->CellText(2, DocumentWindow::UnitColumn), "m2");
    // Back on the first line's unit: the list holds its text.
    Clerk::ClickCell(waybill->StringGrid1, 0, DocumentWindow::UnitColumn);
    EXPECT_EQ(waybill->ComboBox2->currentText(), "kompl.");
    Clerk::Key(Qt::Key_Escape);
    EXPECT_FALSE(waybill->ComboBox2->isVisible());
    CloseUnsaved(waybill.get());
}

// Enter walks every input in order and ends in the grid.
TEST_F(WaybillWindowTest, EnterWalksTheInputsIntoTheGrid) {
    Open(waybill.get());
    Clerk::Click(waybill->Edit1);
    QList<QWidget*> walk = {waybill->DateTimePicker1};
    for (QLineEdit* edit : waybill->Supplier)
        walk << edit;
    walk << waybill->ComboBox1;
    for (QLineEdit* edit : waybill->Recipient)
        walk << edit;
    walk << waybill->Edit13 << waybill->Edit14 << waybill->Edit15 << waybill->Edit16
         << waybill->Edit17 << waybill->CheckBox1 << waybill->Edit18 << waybill->StringGrid1;
    for (QWidget* next : walk) {
        Clerk::Key(Qt::Key_Return);
        EXPECT_TRUE(HasFocus(next)) << next->metaObject()->className();
    }
    CloseUnsaved(waybill.get());
}

// A rate the VAT cannot be computed at refuses the printout; without VAT no rate is needed.
TEST_F(WaybillWindowTest, ARateOutsideNoughtToAHundredRefusesThePrintout) {
    Open(waybill.get());
    TypeLine(waybill.get(), 1, {"Фильтр", "OC90", "шт.", "1", "100"});
    for (const char* rate : {"", "abc", "150"}) {
        Clerk::Retype(waybill->Edit18, rate);
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите ставку НДС от 0 до 100!");
        EXPECT_TRUE(PrintedTexts(waybill->SpeedButton4).isEmpty()) << rate;
        EXPECT_TRUE(HasFocus(waybill->Edit18));
    }
    // Without VAT the prices print as entered and the VAT as 0 at the rate shown.
    Clerk::Retype(waybill->Edit18, "21");
    Clerk::Click(waybill->CheckBox1);
    const QStringList texts = PrintedTexts(waybill->SpeedButton4);
    EXPECT_EQ(
        texts.mid(texts.indexOf("Kopējā summa:"), 6),
        QStringList({"Kopējā summa:", "100,00", "PVN 21%", "0,00", "Summa apmaksai:", "100,00"}))
        << texts.join('|').toStdString();
    CloseUnsaved(waybill.get());
}

// The rate changes the printout's net prices and VAT only: the stored lines keep the prices as
// entered.
TEST_F(WaybillWindowTest, TheRateChangesOnlyThePrintout) {
    Open(waybill.get());
    Clerk::Retype(waybill->ComboBox1, "ООО Ромашка");
    Clerk::Retype(waybill->Supplier[0], "Veikals SIA");
    TypeLine(waybill.get(), 1, {"Фильтр", "OC90", "gab.", "1", "100"});
    QStringList texts = PrintedTexts(waybill->SpeedButton4);
    EXPECT_EQ(texts.mid(texts.indexOf("OC90 Фильтр"), 5),
              QStringList({"OC90 Фильтр", "gab.", "1", "79,00", "79,00"}));
    EXPECT_EQ(
        texts.mid(texts.indexOf("Kopējā summa:"), 6),
        QStringList({"Kopējā summa:", "79,00", "PVN 21%", "21,00", "Summa apmaksai:", "100,00"}));
    EXPECT_TRUE(texts.contains("2026. gada 14. marta"));
    Clerk::Retype(waybill->Edit18, "20");
    texts = PrintedTexts(waybill->SpeedButton4);
    EXPECT_EQ(
        texts.mid(texts.indexOf("Kopējā summa:"), 6),
        QStringList({"Kopējā summa:", "80,00", "PVN 20%", "20,00", "Summa apmaksai:", "100,00"}));
    MessageRecorder messages;
    messages.answer("Сохранение", "Сохранить накладную?", true);
    messages.expectInfo("Информация", "Накладная сохранена");
    Clerk::Click(waybill->SpeedButton2);
    const StoredWaybill stored = LoadWaybill(db, {QDate(2026, 3, 14), "1", "ООО Ромашка"});
    ASSERT_EQ(stored.lines.size(), 1u);
    EXPECT_EQ(stored.lines[0].price, "100");
    EXPECT_EQ(stored.lines[0].sum, "100");
    EXPECT_EQ(stored.total, "100");
    EXPECT_EQ(stored.header.supplier.name, "Veikals SIA");
    Clerk::Key(Qt::Key_Escape);
}

TEST_F(WaybillWindowTest, TheReturnWaybillPrintsItsTotalInWords) {
    Open(returnWaybill.get());
    TypeLine(returnWaybill.get(), 1, {"Фильтр", "OC90", "шт.", "1", "1234,56"});
    const QStringList texts = PrintedTexts(returnWaybill->SpeedButton1);
    ASSERT_TRUE(texts.contains("Всего на сумму:"));
    EXPECT_EQ(texts[texts.indexOf("Всего на сумму:") + 1],
              "Одна тысяча двести тридцать четыре Гривны 56 копеек");
    CloseUnsaved(returnWaybill.get());
}

// An amount of 10^15 cannot be written in words: the printout stops with the writer's message,
// and the document is still stored as typed.
TEST_F(WaybillWindowTest, AReturnWaybillTooLargeForWordsIsNotPrinted) {
    Open(returnWaybill.get());
    Clerk::Retype(returnWaybill->Edit2, "Магазин");
    Clerk::Retype(returnWaybill->ComboBox1, "ООО Ромашка");
    TypeLine(returnWaybill.get(), 1, {"Фильтр", "OC90", "шт.", "1", "1000000000000000"});
    {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Слишком большое число для суммы прописью");
        EXPECT_TRUE(PrintedTexts(returnWaybill->SpeedButton1).isEmpty());
    }
    MessageRecorder messages;
    messages.answer("Сохранение", "Сохранить возвратную накладную?", true);
    messages.expectInfo("Информация", "Возвратная накладная сохранена");
    Clerk::Click(returnWaybill->SpeedButton4);
    const StoredReturnWaybill stored =
        LoadReturnWaybill(db, {QDate(2026, 3, 14), "1", "ООО Ромашка"});
    ASSERT_EQ(stored.lines.size(), 1u);
    EXPECT_EQ(stored.lines[0].sum, "1000000000000000");
    EXPECT_EQ(stored.header.sender, "Магазин");
    Clerk::Key(Qt::Key_Escape);
}

} // namespace
