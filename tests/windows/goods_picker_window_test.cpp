#include "clerk.h"
#include "core/shop/goods_picker.h"
#include "core/windows/goods_picker_window.h"
#include "main_window_fixture.h"
#include "tests/shop/goods_line_stand_in.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QTest>
#include <ostream>
#include <string>

namespace {

// A window the picker writes into, registered in Forms as the receipt, document or tag window.
class StandInWindow : public QWidget, public GoodsLineStandIn {};

class GoodsPickerWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        picker = std::make_unique<TForm17>();
        Forms::Add(17, picker.get());
    }
    void TearDown() override {
        picker.reset();
        MainWindowTest::TearDown();
    }

    // The picker's list as IDs, every row fetched.
    QStringList PickerIds() const {
        while (picker->IBQuery3->canFetchMore())
            picker->IBQuery3->fetchMore();
        QStringList ids;
        for (int row = 0; row < picker->IBQuery3->fetchedRows(); ++row)
            ids << picker->IBQuery3->rowAt(row)["ID"].toText();
        return ids;
    }
    // Shows the picker in a mode as its opener does, active, the name field holding the cursor.
    void Open(int mode) {
        picker->SetFormMode(mode);
        picker->show();
        Clerk::Settle();
        ASSERT_TRUE(picker->isVisible());
    }
    // A double click on the row of this ID.
    void DoubleClick(const QString& id) {
        const int row = int(PickerIds().indexOf(id));
        ASSERT_GE(row, 0) << id.toStdString();
        Clerk::DoubleClickCell(picker->DBGrid1, row, 1);
    }

    std::unique_ptr<TForm17> picker;
};

TEST_F(GoodsPickerWindowTest, ShowsEveryItemAndNarrowsByTheBeginningOfNameOrCode) {
    QAbstractItemModelTester tester(picker->GoodsColumns,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    picker->Edit1->setText("старое");
    Open(PickerMode::Receipt);
    EXPECT_EQ(picker->windowTitle(), "Поиск товара");
    EXPECT_EQ(picker->Edit1->text(), "");
    EXPECT_EQ(PickerIds().size(), 5);
    EXPECT_EQ(picker->GoodsColumns->headerData(0, Qt::Horizontal).toString(), "Артикул");
    EXPECT_EQ(picker->GoodsColumns->headerData(8, Qt::Horizontal).toString(), "Склад");

    EXPECT_EQ(Clerk::Focus(), picker->Edit1);
    Clerk::Type("фил");
    QStringList filters = PickerIds();
    filters.sort();
    EXPECT_EQ(filters, QStringList({"1", "2", "3"}));
    // Emptying the input leaves the list as it was.
    Clerk::Retype(picker->Edit1, "");
    ASSERT_EQ(picker->Edit1->text(), "");
    EXPECT_EQ(PickerIds().size(), 3);

    Clerk::Click(picker->Edit2);
    Clerk::Type("w7");
    filters = PickerIds();
    filters.sort();
    EXPECT_EQ(filters, QStringList({"2", "3"}));
    Clerk::Type("x");
    EXPECT_EQ(PickerIds(), QStringList());

    // Nothing to choose: Enter moves into the empty list, and Enter there says so.
    MessageRecorder messages;
    messages.expectError("Ошибка", "Выберите товар из списка!");
    Clerk::Key(Qt::Key_Return);
    EXPECT_EQ(Clerk::Focus(), picker->DBGrid1);
    Clerk::Key(Qt::Key_Return);
    EXPECT_TRUE(picker->isVisible());
}

// A clerk without the mouse: the name typed, Enter into the list, Down to the next item, and
// Enter chooses it.
TEST_F(GoodsPickerWindowTest, EnterMovesIntoTheListAndChooses) {
    StandInWindow receipt;
    Forms::Add(62, &receipt);
    Open(PickerMode::SalesReceipt);
    Clerk::Type("свеча");
    ASSERT_EQ(PickerIds(), QStringList({"5"}));
    Clerk::Key(Qt::Key_Return);
    EXPECT_EQ(Clerk::Focus(), picker->DBGrid1);
    Clerk::Key(Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(receipt.Current(5), QStringList({"Свеча зажигания", "SP77", "шт.", "1", "40", "40"}));

    // The whole list by name: "Колодки тормозные", then "Свеча зажигания".
    Open(PickerMode::SalesReceipt);
    Clerk::Key(Qt::Key_Return);
    Clerk::Key(Qt::Key_Down);
    Clerk::Key(Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(receipt.Current(1), QStringList({"Свеча зажигания", "SP77"}));
    Forms::Remove(62);
}

// Every mode through a stand-in of its window: the item with stock is written; the item without
// stock (ID 2) is refused where goods leave stock, and the picker stays open then.
struct WindowCase {
    int mode;
    bool refusesZeroStock;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << "mode " << c.mode;
}

class GoodsPickerModeTest : public GoodsPickerWindowTest,
                            public ::testing::WithParamInterface<WindowCase> {};

TEST_P(GoodsPickerModeTest, WritesIntoTheOpenersLine) {
    const WindowCase& c = GetParam();
    StandInWindow target;
    target.grid[1][0] = "Свеча";
    target.grid[1][5] = "40";
    target.currentRow = 2;
    Forms::Add(PickerTargetForm(c.mode), &target);

    Open(c.mode);
    {
        MessageRecorder messages;
        if (c.refusesZeroStock)
            messages.expectError("Ошибка", "Товара нет, выбор запрещен!");
        DoubleClick("2");
    }
    EXPECT_EQ(picker->isVisible(), c.refusesZeroStock);
    if (c.refusesZeroStock) {
        EXPECT_EQ(target.Current(14), QStringList(15));
        DoubleClick("1");
        EXPECT_FALSE(picker->isVisible());
    }
    // W712 is priced 10 $ (17,5 Лей each): documents and tags take 175 Лей, the goods receipt the
    // price as stored.
    const QString code = c.refusesZeroStock ? "OC90" : "W712";
    switch (c.mode) {
    case PickerMode::Receipt:
        EXPECT_EQ(target.Current(14),
                  QStringList({"W712", "Фильтр масляный", "Mann", "OC90,", "A2", "1", "10", "10",
                               "10", "", "", "", "Главный склад", "0", "Фильтры#Масляные"}));
        EXPECT_EQ(target.markups, 1);
        break;
    case PickerMode::PriceTags:
        EXPECT_EQ(target.lines,
                  (std::vector<QStringList>{{"Фильтр масляный", "Mann", "W712", "A2", "175", ""}}));
        break;
    default: {
        const QString price = c.refusesZeroStock ? "120" : "175";
        EXPECT_EQ(target.Current(5),
                  QStringList({"Фильтр масляный", code, "шт.", "1", price, price}));
        EXPECT_EQ(target.total,
                  "Общая сумма: " + QString(c.refusesZeroStock ? "160" : "215") + " Лей");
        break;
    }
    }
    Forms::Remove(PickerTargetForm(c.mode));
}

INSTANTIATE_TEST_SUITE_P(Modes, GoodsPickerModeTest,
                         ::testing::Values(WindowCase{PickerMode::Receipt, false},
                                           WindowCase{PickerMode::Invoice, true},
                                           WindowCase{PickerMode::Waybill, true},
                                           WindowCase{PickerMode::ReturnWaybill, false},
                                           WindowCase{PickerMode::SalesReceipt, true},
                                           WindowCase{PickerMode::PriceTags, false}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

TEST_F(GoodsPickerWindowTest, ReceiptGetsThePicturesOfTheItem) {
    StandInWindow receipt;
    Forms::Add(2, &receipt);
    Open(PickerMode::Receipt);
    DoubleClick("1");
    EXPECT_EQ(receipt.pictures[0], JpegOf(Qt::red));
    EXPECT_TRUE(receipt.pictures[1].isEmpty());
    EXPECT_EQ(receipt.CellText(1, 0), "OC90");
}

// The way a document window opens the picker: the mode through FormMode, then ShowModal.
TEST_F(GoodsPickerWindowTest, OpenerShowsThePickerModallyInItsMode) {
    StandInWindow waybill;
    Forms::Add(56, &waybill);
    ModalDriver driver([&](QWidget* shown) {
        ASSERT_EQ(shown, picker.get());
        DoubleClick("4");
    });
    FormMode* modes = FormModeOf(Forms::Get(17));
    ASSERT_NE(modes, nullptr);
    modes->SetFormMode(PickerMode::Waybill);
    EXPECT_EQ(ShowModal(Forms::Get(17)), QDialog::Accepted);
    EXPECT_EQ(waybill.Current(5),
              QStringList({"Колодки тормозные", "BP10", "шт.", "1", "300", "300"}));
    EXPECT_EQ(waybill.total, "Общая сумма: 300 Лей");
}

// An opener may hand its own target instead of its registered window, for one showing.
TEST_F(GoodsPickerWindowTest, TargetHandedByTheOpenerServesOneShowing) {
    StandInWindow registered;
    Forms::Add(68, &registered);
    GoodsLineStandIn handed;
    picker->SetGoodsLineTarget(&handed);
    Open(PickerMode::PriceTags);
    DoubleClick("5");
    EXPECT_EQ(handed.lines.size(), 1u);
    EXPECT_TRUE(registered.lines.empty());
    Open(PickerMode::PriceTags);
    DoubleClick("5");
    EXPECT_EQ(handed.lines.size(), 1u);
    EXPECT_EQ(registered.lines.size(), 1u);
}

} // namespace
