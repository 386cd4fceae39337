/*
 * Tests the clients list (form 33) and the client card (form 34) on the directory test database.
 * The card refuses a client without a mobile phone or with a discount outside 0 to 100. The list's
 * search matches phone fragments but not the firm, and a repeated name is stored again with the
 * list standing on the first client of that name. The card's refresh button fills the car choice
 * from AUTOLIST. Store writes rows directly through SaveDirectoryEntry, while AddThroughCard goes
 * through the card that the list's add button opens modally.
 */
#include "directories_fixture.h"
#include "sales/clients_window.h"
#include "sales/directory_store.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// What only the clients have: the phone the card requires, the discount in %, the car list.
class ClientsTest : public DirectoryDbTest {
protected:
    void SetUp() override {
        DirectoryDbTest::SetUp();
        list = std::make_unique<TForm33>();
        card = std::make_unique<TForm34>();
        Forms::Add(33, list.get());
        Forms::Add(34, card.get());
    }
    void TearDown() override {
        // Both windows go before the base fixture tears down the database connection the list's
        // query uses.
        list.reset();
        card.reset();
        DirectoryDbTest::TearDown();
    }

    void Store(const QString& name, const QString& phone, const QString& firm = QString()) {
        // Every field starts empty, and only the name, mobile phone and firm are set; no ID is
        // passed to the save.
        QStringList values(int(ClientsTable().fields.size()));
        values[ClientsTable().fieldIndex("CLIENT")] = name;
        values[ClientsTable().fieldIndex("MOBPHONE1")] = phone;
        values[ClientsTable().fieldIndex("FIRMA")] = firm;
        SaveDirectoryEntry(db, ClientsTable(), std::nullopt, values);
    }
    QStringList ShownNames() {
        // All rows are fetched first, so the count covers the whole result.
        list->IBQuery->fetchAll();
        QStringList names;
        for (int row = 0; row < list->IBQuery->fetchedRows(); ++row)
            names << list->IBQuery->rowAt(row)["CLIENT"].toText();
        return names;
    }
    // Adds a client through the card as typed; the messages the save shows go to `messages`.
    int AddThroughCard(const QString& name, const QString& phone, int discount,
                       MessageRecorder& messages) {
        ModalDriver driver([&](QWidget*) {
            EXPECT_EQ(card->FieldText("SKIDKA"), "0") << "a new client has no discount";
            card->SetFieldText("CLIENT", name);
            card->SetFieldText("MOBPHONE1", phone);
            // SKIDKA is a spin box, so the discount is set as a number rather than typed.
            static_cast<QSpinBox*>(card->Field("SKIDKA"))->setValue(discount);
            card->SpeedButton1->click();
            messages.verify();
            // A refused save leaves the card open, and rejecting it ends the modal loop.
            if (card->isVisible())
                card->reject();
        });
        list->SpeedButton2->click();
        // Gives the card's dialog result, or -1 when no card was shown.
        return driver.results().empty() ? -1 : driver.results().front();
    }

    // Made once the data module is there: the list keeps a query on its connection.
    std::unique_ptr<TForm33> list;
    std::unique_ptr<TForm34> card;
};

TEST_F(ClientsTest, AClientWithoutAMobilePhoneIsRefusedEvenWithAName) {
    list->show();
    ModalDriver driver([&](QWidget*) {
        card->SetFieldText("CLIENT", "Петров Иван");
        // A phone is filled in, but not the mobile one, which is the one the card requires.
        card->SetFieldText("ROBPHONE", "022 123456");
        card->activateWindow();
        // The card has to be the active window for the focus check after the refusal to mean
        // anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите телефон клиента!");
        card->SpeedButton1->click();
        messages.verify();
        // The refusal moves the cursor to the mobile phone field.
        EXPECT_EQ(QApplication::focusWidget(), card->Field("MOBPHONE1"));
        card->reject();
    });
    list->SpeedButton2->click();
    EXPECT_TRUE(Texts("select CLIENT from CLIENTS").isEmpty());
}

// The up-down control goes to 500, but a discount above 100 % would sell below nothing.
TEST_F(ClientsTest, TheDiscountMustLieBetweenNoneAndAHundredPercent) {
    struct Case {
        int discount;
        bool stored;
    };
    const Case cases[] = {{0, true}, {100, true}, {101, false}, {150, false}, {500, false}};
    list->show();
    // The spin box still allows up to 500, so the range check happens only when the card is saved.
    EXPECT_EQ(static_cast<QSpinBox*>(card->Field("SKIDKA"))->maximum(), 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        const QString name = "Клиент " + QString::number(c.discount);
        MessageRecorder messages;
        if (!c.stored)
            messages.expectError("Ошибка", "Скидка должна быть от 0 до 100 %!");
        const int result = AddThroughCard(name, "069000000", c.discount, messages);
        // A refused card is rejected by AddThroughCard, so its result is Rejected and not -1.
        EXPECT_EQ(result, c.stored ? QDialog::Accepted : QDialog::Rejected);
        const QStringList stored =
            Texts("select SKIDKA from CLIENTS where CLIENT = '" + name + "'");
        EXPECT_EQ(stored, c.stored ? QStringList{QString::number(c.discount)} : QStringList{});
    }
}

// The search reads the phones but not the firm.
TEST_F(ClientsTest, APhoneFragmentIsFoundAndAFirmIsNot) {
    Store("Петров Иван", "+373 69 123456", "Автолюкс");
    Store("Андреев Олег", "+373 79 555111", "Мотор");
    list->show();
    // "69 12" lies inside "+373 69 123456" but not inside the other client's phone.
    list->Edit1->setText("69 12");
    list->SpeedButton1->click();
    EXPECT_EQ(ShownNames(), QStringList{"Петров Иван"});

    MessageRecorder messages;
    messages.expectInfo("Информация", "Ничего не найдено");
    // The firm of the first client is searched and not found, so the list empties and an info
    // message appears.
    list->Edit1->setText("Автолюкс");
    list->SpeedButton1->click();
    EXPECT_TRUE(ShownNames().isEmpty());
}

// Names are no key: a second client of the same name is stored too, and after saving the list
// stands on the first client of that name.
TEST_F(ClientsTest, TwoClientsOfOneNameAreBothStoredAndTheListStandsOnTheFirst) {
    Store("Андреев Олег", "079555111");
    Store("Петров Иван", "069123456");
    Store("Яковлев Пётр", "068000000");
    list->show();
    MessageRecorder messages;
    ASSERT_EQ(AddThroughCard("Петров Иван", "060999999", 0, messages), QDialog::Accepted);
    EXPECT_EQ(Texts("select MOBPHONE1 from CLIENTS where CLIENT = 'Петров Иван' order by ID"),
              (QStringList{"069123456", "060999999"}));
    const QStringList shown = ShownNames();
    ASSERT_EQ(shown.count("Петров Иван"), 2);
    // indexOf gives the first row with that name, and that is where the list must stand.
    EXPECT_EQ(list->DBGrid1->currentIndex().row(), shown.indexOf("Петров Иван"));
}

// The car list is empty until "Обновить" reads it from the car names.
TEST_F(ClientsTest, RefreshFillsTheCarList) {
    db.execute("insert into AUTOLIST (ID, AUTONAMES) values (1, 'Opel Astra')");
    db.execute("insert into AUTOLIST (ID, AUTONAMES) values (2, 'audi A4')");
    list->show();
    ModalDriver driver([&](QWidget*) {
        auto* cars = static_cast<QComboBox*>(card->Field("AUTONAMES"));
        ASSERT_NE(card->SpeedButton2, nullptr);
        card->SpeedButton2->click();
        ASSERT_EQ(cars->count(), 2);
        // The names are listed ignoring case: byte order would put "Opel Astra" before "audi A4".
        EXPECT_EQ(cars->itemText(0), "audi A4");
        EXPECT_EQ(cars->itemText(1), "Opel Astra");
        cars->setCurrentIndex(1);
        card->SetFieldText("CLIENT", "Петров Иван");
        card->SetFieldText("MOBPHONE1", "069123456");
        card->SpeedButton1->click();
    });
    list->SpeedButton2->click();
    EXPECT_EQ(Texts("select AUTONAMES from CLIENTS"), QStringList{"Opel Astra"});
}

} // namespace
