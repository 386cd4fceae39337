/*
 * Drives the goods list, price list and tag windows as a clerk would, on the shop that
 * PriceWindowsTest sets up. Clerk sends clicks, keys and text, ModalDriver handles each modal
 * window a click opens, and MessageRecorder checks message boxes in order and gives scripted
 * answers. Exports reach PlatformRecorder as opened documents, which ReadXlsx reads back. The
 * tests cover tag entry and editing, filling tags from sources and the picker, printing tags on
 * each sheet, a client's discount on the price list, export in dollars, and printing and exporting
 * one group of goods.
 */
#include "documents/goods_selection_box.h"
#include "price_windows_fixture.h"
#include "report/report_preview.h"
#include "tests/spreadsheet/xlsx_readback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Field order matches the literal rows the tests expect.
QStringList TagTexts(const PriceTag& tag) {
    return {tag.name, tag.brand, tag.code, tag.shelf, tag.price, tag.barcode};
}

std::vector<QStringList> TagRows(const TForm68& window) {
    std::vector<QStringList> rows;
    for (const PriceTag& tag : window.Tags())
        rows.push_back(TagTexts(tag));
    return rows;
}

// The pages of the print preview a click opens.
std::vector<Page> PreviewPages(QWidget* button) {
    std::vector<Page> pages;
    ModalDriver driver([&](QWidget* shown) {
        auto* preview = qobject_cast<ReportPreview*>(shown);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), ReportPreviewTitle);
        pages = preview->report().pages;
        // Escape closes the preview so the click can return. The count then shows that exactly one
        // modal window opened.
        Clerk::Key(Qt::Key_Escape);
    });
    Clerk::Click(button);
    EXPECT_EQ(driver.count(), 1u);
    return pages;
}

// The tag entry typed by the clerk: the code, Enter to find the item, Enter on to the price,
// Enter to save.
TEST_F(PriceWindowsTest, TagEntryFindsTheItemByCodeAtItsLeiPrice) {
    Open(tags.get());
    MessageRecorder messages;
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, entry.get());
        EXPECT_EQ(entry->windowTitle(), "Добавить товар");
        EXPECT_EQ(Clerk::Focus(), entry->ComboBox1);
        // Four items share three names, the two filters having the same one.
        EXPECT_EQ(entry->ComboBox1->count(), 3); // the goods names
        Clerk::Click(entry->Edit1);
        // Lower-case input still finds W712, and its shelf A2 is filled in from the item.
        Clerk::Type("w712");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(entry->ComboBox1->currentText(), "Фильтр масляный");
        EXPECT_EQ(entry->ComboBox2->currentText(), "Mann");
        EXPECT_EQ(entry->Edit2->text(), "175"); // 10 $ at 17,5
        EXPECT_EQ(Clerk::Focus(), entry->ComboBox3);
        // After the lookup the focus is on ComboBox3. One Enter moves to the price and the next
        // one saves, which closes the entry.
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Clerk::Focus(), entry->Edit2);
        Clerk::Key(Qt::Key_Return);
    });
    Clerk::Click(tags->SpeedButton1);
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(TagRows(*tags),
              (std::vector<QStringList>{{"Фильтр масляный", "Mann", "W712", "A2", "175", ""}}));
}

TEST_F(PriceWindowsTest, TagEntryRefusesAnUnknownCodeAndEmptyInputsInOrder) {
    Open(tags.get());
    MessageRecorder messages;
    // Each refusal names the first empty field. Filling one field per click therefore steps
    // through the messages in exactly this order.
    messages.expectWarning("Внимание", "Код товара не найден")
        .expectError("Ошибка", "Укажите наименование!")
        .expectError("Ошибка", "Укажите производителя!")
        .expectError("Ошибка", "Укажите код товара!")
        .expectError("Ошибка", "Укажите цену товара!");
    ModalDriver driver([&](QWidget*) {
        Clerk::Retype(entry->Edit1, "XX1");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(entry->ComboBox1->currentText(), "");
        EXPECT_EQ(Clerk::Focus(), entry->Edit1);
        Clerk::Retype(entry->Edit1, "");
        Clerk::Click(entry->BitBtn1);
        EXPECT_EQ(Clerk::Focus(), entry->ComboBox1);
        Clerk::Type("Лампа");
        Clerk::Click(entry->BitBtn1);
        Clerk::Retype(entry->ComboBox2->lineEdit(), "Osram");
        Clerk::Click(entry->BitBtn1);
        EXPECT_EQ(Clerk::Focus(), entry->Edit1);
        Clerk::Type("H7");
        Clerk::Click(entry->BitBtn1);
        EXPECT_EQ(Clerk::Focus(), entry->Edit2);
        // Typed with a point but stored as "12,5".
        Clerk::Type("12.5");
        Clerk::Click(entry->BitBtn1);
    });
    Clerk::Click(tags->SpeedButton1);
    messages.verify();
    EXPECT_EQ(TagRows(*tags), (std::vector<QStringList>{{"Лампа", "Osram", "H7", "", "12,5", ""}}));
}

// Change (also a double click), delete and clear, each asking first where the list is touched.
TEST_F(PriceWindowsTest, TagsAreChangedDeletedAndCleared) {
    Open(tags.get());
    tags->AddTag({"Фильтр масляный", "Knecht", "OC90", "A1", "120", "4006381333931"});
    tags->AddTag({"Свеча зажигания", "NGK", "SP77", "D1", "40", ""});
    // With nothing selected, the change button refuses with an error.
    tags->ListView1->clearSelection();
    MessageRecorder messages;
    messages.expectError("Ошибка", "Выберите товар из списка!");
    Clerk::Click(tags->SpeedButton2);
    messages.verify();

    ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(entry->windowTitle(), "Изменить товар");
        EXPECT_EQ(entry->Edit1->text(), "OC90");
        EXPECT_EQ(entry->Edit2->text(), "120");
        Clerk::Retype(entry->Edit2, "99,9");
        Clerk::Key(Qt::Key_Return);
    });
    Clerk::DoubleClickCell(tags->ListView1, 0, 0);
    ASSERT_EQ(driver.count(), 1u);
    EXPECT_EQ(TagRows(*tags)[0],
              QStringList({"Фильтр масляный", "Knecht", "OC90", "A1", "99,9", "4006381333931"}));

    Clerk::ClickCell(tags->ListView1, 1, 0);
    // The name in the question is in lower case. Answering No, which is also the default button,
    // keeps both tags.
    messages.answer("Внимание", "Удалить свеча зажигания NGK SP77?", false,
                    MessageRecorder::Default::No);
    Clerk::Click(tags->SpeedButton3);
    EXPECT_EQ(tags->Tags().size(), 2u);
    messages.answer("Внимание", "Удалить свеча зажигания NGK SP77?", true);
    Clerk::Click(tags->SpeedButton3);
    EXPECT_EQ(tags->Tags().size(), 1u);
    messages.answer("Внимание", "Очистить список ценников?", true);
    Clerk::Click(tags->SpeedButton5);
    messages.verify();
    EXPECT_TRUE(tags->Tags().empty());
}

// A source chosen fills the list: in stock only, prices in lei, rounded when asked; the goods
// picker in its price-tag mode adds the item chosen there.
TEST_F(PriceWindowsTest, SourcesAndThePickerFillTheTagList) {
    Open(tags.get());
    // This source lists only the main warehouse's goods in stock, by name: the pads before the
    // filter. W712 has zero stock and SP77 is in the other warehouse.
    Clerk::Click(tags->Selection->RadioButton1);
    EXPECT_EQ(TagRows(*tags),
              (std::vector<QStringList>{
                  {"Колодки тормозные", "Bosch", "BP10", "C1", "300", ""},
                  {"Фильтр масляный", "Knecht", "OC90", "A1", "120", "4006381333931"}}));
    Clerk::Click(tags->CheckBox1); // zero stock too
    EXPECT_EQ(tags->Tags().size(), 3u);
    // Choosing a name switches the source to the group and keeps the two filters. W712's 10 $
    // shows as 175 Лей.
    Clerk::ChooseFromList(tags->Selection->ComboBox2, "Фильтр масляный");
    EXPECT_TRUE(tags->Selection->RadioButton2->isChecked());
    ASSERT_EQ(tags->Tags().size(), 2u);
    EXPECT_EQ(tags->Tags()[0].brand, "Knecht"); // by maker
    EXPECT_EQ(tags->Tags()[1].price, "175");

    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, picker.get());
        Clerk::Type("Свеча");
        Clerk::Key(Qt::Key_Return);
        Clerk::Key(Qt::Key_Return);
    });
    // The item chosen in the picker is added at the end of the list.
    Clerk::Click(tags->SpeedButton4);
    ASSERT_EQ(driver.count(), 1u);
    ASSERT_EQ(tags->Tags().size(), 3u);
    EXPECT_EQ(TagTexts(tags->Tags()[2]),
              QStringList({"Свеча зажигания", "NGK", "SP77", "D1", "40", ""}));
}

// Printing: the chosen sheet in the preview, with or without barcodes (the switch kept in
// config.ini), the 10-tag heading the settings window's own until one is saved.
TEST_F(PriceWindowsTest, TagsPrintOnTheChosenSheet) {
    Open(tags.get());
    EXPECT_TRUE(tags->CheckBox3->isChecked()); // barcodes on when never set
    for (int i = 0; i < 12; ++i)
        tags->AddTag({QString("Товар %1").arg(i), "Bosch", "A1", "", "10", "4006381333931"});
    std::vector<Page> pages = PreviewPages(tags->SpeedButton6);
    ASSERT_EQ(pages.size(), 1u);
    // The default sheet puts all 12 tags on one page, one frame each.
    EXPECT_EQ(pages[0].itemsOf(ItemKind::Frame).size(), 12u);
    EXPECT_FALSE(pages[0].itemsOf(ItemKind::Barcode).empty());

    // The 10-tag sheet needs two pages for 12 tags. Unticking the barcodes writes "0" to the
    // config at once.
    Clerk::Click(tags->RadioButton5);
    Clerk::Click(tags->CheckBox3);
    EXPECT_EQ(ReadConfig("CennikBarcode"), "0");
    // Never saved: the heading the settings window shows.
    pages = PreviewPages(tags->SpeedButton6);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].itemsOf(ItemKind::Barcode).empty());
    EXPECT_TRUE(pages[1].texts().contains("Ценник"));
    ASSERT_TRUE(WriteConfig("Cennik1Row", "Автомагазин"));
    pages = PreviewPages(tags->SpeedButton6);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].texts().contains("Автомагазин"));
    EXPECT_TRUE(pages[1].texts().contains("Дата: 14.03.2026"));
    tags->hide();
    // Reopening the window reads the saved switch back, leaving the box unticked.
    Open(tags.get());
    EXPECT_FALSE(tags->CheckBox3->isChecked());
}

// The client's discount goes into the percentage; ticked, it lowers every printed price.
TEST_F(PriceWindowsTest, PriceListForAClientCarriesTheDiscount) {
    Open(priceList.get());
    // Defaults on opening: the third radio button, 5 %, and no client chosen.
    EXPECT_TRUE(priceList->RadioButton3->isChecked());
    EXPECT_EQ(priceList->Edit1->value(), 5);
    EXPECT_EQ(priceList->ComboBox3->currentIndex(), -1);
    Clerk::ChooseFromList(priceList->ComboBox3, "Иванов");
    EXPECT_EQ(priceList->Edit1->value(), 7);
    Clerk::Click(priceList->CheckBox2);
    Clerk::Click(priceList->CheckBox1);
    const std::vector<Page> pages = PreviewPages(priceList->SpeedButton1);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList texts = pages[0].texts();
    EXPECT_TRUE(texts.contains("111,6")) << texts.join("|").toStdString(); // 120 less 7 %
    EXPECT_TRUE(texts.contains("279"));                                    // 300 less 7 %
    // W712, whose stock is zero, is missing, and the window's own list shows the same two rows.
    EXPECT_FALSE(texts.contains("W712"));
    EXPECT_EQ(priceList->ListView1->topLevelItemCount(), 2);
}

// The price list exported in dollars, read back by an independent reader.
TEST_F(PriceWindowsTest, PriceListExportsInTheChosenCurrency) {
    Open(priceList.get());
    Clerk::Click(priceList->RadioButton4);
    Clerk::Click(priceList->SpeedButton2);
    ASSERT_EQ(platform.openedDocuments().size(), 1);
    const XlsxSheet sheet = ReadXlsx(platform.openedDocuments()[0]);
    EXPECT_EQ(sheet.cell("B1").value.toString(), "Прайс товара на 14.03.2026г.");
    QStringList headings;
    for (int c = 0; c < 10; ++c)
        headings << sheet.cell(ColumnLetter(c) + "2").value.toString();
    EXPECT_EQ(headings,
              QStringList({"Код товара", "Наименование", "Аналоги", "Автомобиль", "Производитель",
                           "Кол.", "Цена", "Ед.оплаты", "Склад", "Штрих-код"}));
    // One title row, one heading row and three goods make five rows.
    EXPECT_EQ(sheet.maxRow(), 5);
    // By name: the brake pads, then the two filters (as stored within a name).
    EXPECT_EQ(sheet.cell("A3").value.toString(), "BP10");
    // 300 / 17,5 = 17,142..., cut to 17,14. For OC90, 120 / 17,5 = 6,857... is cut to 6,85, not
    // rounded.
    EXPECT_EQ(sheet.cell("G3").value.toDouble(), 17.14); // 300 / 17,5
    EXPECT_EQ(sheet.cell("G3").type, "n");
    EXPECT_EQ(sheet.cell("H3").value.toString(), "$");
    for (int row = 4; row <= 5; ++row) {
        const QString code = sheet.cell("A" + QString::number(row)).value.toString();
        const double price = sheet.cell("G" + QString::number(row)).value.toDouble();
        EXPECT_EQ(price, code == "W712" ? 10 : 6.85) << code.toStdString();
        if (code == "OC90") {
            EXPECT_EQ(sheet.cell("J" + QString::number(row)).value.toString(), "4006381333931");
            // The barcode is stored as a string, so its digits are not turned into a number.
            EXPECT_EQ(sheet.cell("J" + QString::number(row)).type, "s");
        }
    }
}

// The goods list of one name: printed as stored with each price's own currency, exported with
// every column from the code to the barcode, text kept as text.
TEST_F(PriceWindowsTest, GoodsListPrintsAndExportsOneGroup) {
    Open(goodsList.get());
    Clerk::Click(goodsList->Selection->RadioButton2);
    MessageRecorder messages;
    messages.expectError("Ошибка", "Выберите группу товаров!");
    // In group mode with no group chosen, the export refuses and opens no document.
    Clerk::Click(goodsList->SpeedButton2);
    messages.verify();
    EXPECT_TRUE(platform.openedDocuments().isEmpty());
    Clerk::ChooseFromList(goodsList->Selection->ComboBox2, "Фильтр масляный");
    const std::vector<Page> pages = PreviewPages(goodsList->SpeedButton1);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList texts = pages[0].texts();
    EXPECT_TRUE(texts.contains("Список товаров"));
    EXPECT_TRUE(texts.contains("$"));
    EXPECT_FALSE(texts.contains("BP10"));

    Clerk::Click(goodsList->SpeedButton2);
    ASSERT_EQ(platform.openedDocuments().size(), 1);
    const XlsxSheet sheet = ReadXlsx(platform.openedDocuments()[0]);
    EXPECT_EQ(sheet.cell("B1").value.toString(),
              "Список товара по группе: Фильтр масляный, на 14.03.2026г.");
    EXPECT_EQ(sheet.cell("A2").value.toString(), "Код товара");
    // Title, headings and the two filters make four rows. Column R, the 18th, holds the barcode.
    EXPECT_EQ(sheet.maxRow(), 4);
    EXPECT_EQ(sheet.maxColumn(), 18);
    // The order of the two filters within their name is not fixed, so the row holding OC90 is
    // found first.
    const QString oc90 = sheet.cell("A3").value.toString() == "OC90" ? "3" : "4";
    EXPECT_EQ(sheet.cell("A" + oc90).value.toString(), "OC90");
    EXPECT_EQ(sheet.cell("R" + oc90).value.toString(), "4006381333931");
    EXPECT_EQ(sheet.cell("R" + oc90).type, "s");
}

} // namespace
