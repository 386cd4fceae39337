/*
 * Runs one set of window tests on three directories, clients, suppliers and sellers, each
 * described by a DirectoryCase and its DirectoryTable. SetUp picks the list and card window
 * classes from the table's list form number and registers both. Store writes entries straight
 * through SaveDirectoryEntry, and the helpers read back either the stored table by SQL or the
 * names the list grid shows. The tests click buttons or menu items while ModalDriver drives the
 * card and MessageRecorder answers or expects the dialogs. Each result is compared against the
 * table's own captions, messages and columns.
 */
#include "core/db/transaction.h"
#include "directories_fixture.h"
#include "sales/clients_window.h"
#include "sales/directory_store.h"
#include "sales/sellers_window.h"
#include "sales/suppliers_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <map>
#include <memory>

namespace {

// One directory and the entries its cases use. `fragment` is part of `searched`, a column the
// search reads besides the name; `unsearched` names a column it does not read, empty where the
// search reads every column.
struct DirectoryCase {
    // Printed by PrintTo and used as the suffix of each instance's test name.
    const char* label;
    // Returns the directory's description: its table, columns, captions, messages, required fields
    // and form numbers.
    const DirectoryTable& (*table)();
    // Must contain the table's name column, since name() reads it with at.
    std::map<QString, QString> entry; // a card that may be saved
    // Its first three letters must occur in no column of the entry that the search reads, because
    // the Enter search expects this name alone.
    QString otherName;                // a second entry, listed before the first
    // Absent from the entry, so the column starts empty and setting "изменено" always changes it.
    QString changedColumn;            // a column changed on the card
    QString searched;
    // Only the main entry has this text, because Values leaves the searched column empty for any
    // other name.
    QString fragment;
    QString unsearched;
};

// Lets GoogleTest print a case as its label in failure messages instead of its raw bytes.
void PrintTo(const DirectoryCase& c, std::ostream* out) {
    *out << c.label;
}

// The sellers case leaves unsearched empty, so the search test skips its check of an unread column
// there.
const DirectoryCase Cases[] = {
    {"clients",
     ClientsTable,
     {{"CLIENT", "Петров Иван"},
      {"FIRMA", "Автолюкс"},
      {"MOBPHONE1", "+373 69 123456"},
      {"DISKONTKA", "D-0042"},
      {"SKIDKA", "5"}},
     "Андреев Олег",
     "ADRESS",
     "DISKONTKA",
     "0042",
     "FIRMA"},
    {"suppliers",
     SuppliersTable,
     {{"ZPOSTAVKA", "Автодеталь"},
      {"FAKS", "022-55-66"},
      {"REKVIZITI", "IBAN MD24AG000225100013104168"},
      {"ZNIGKA", "2,5"},
      {"ODOPLATI", "Euro"}},
     "Авангард",
     "MOBPHONE1",
     "REKVIZITI",
     "MD24AG",
     "FAKS"},
    {"sellers",
     SellersTable,
     {{"PRODAVEC", "Сидоренко Анна"}, {"MOBPHONE", "069111222"}, {"PRIMECHANIE", "2000000001"}},
     "Бойко Юрий",
     "EMAIL",
     "PRIMECHANIE",
     "000000",
     ""},
};

// Parameterised over Cases. table().listForm chooses the window pair: 33 gives TForm33 and
// TForm34, 72 gives TForm72 and TForm74, and any other value gives TForm73 and TForm75. Both
// windows are registered under the table's list and card form numbers.
class DirectoryWindowsTest : public DirectoryDbTest,
                             public ::testing::WithParamInterface<DirectoryCase> {
protected:
    void SetUp() override {
        DirectoryDbTest::SetUp();
        const DirectoryTable& t = table();
        switch (t.listForm) {
        case 33:
            list = std::make_unique<TForm33>();
            card = std::make_unique<TForm34>();
            break;
        case 72:
            list = std::make_unique<TForm72>();
            card = std::make_unique<TForm74>();
            break;
        default:
            list = std::make_unique<TForm73>();
            card = std::make_unique<TForm75>();
        }
        Forms::Add(t.listForm, list.get());
        Forms::Add(t.cardForm, card.get());
    }
    void TearDown() override {
        // Both windows are released before the base tear-down clears Forms and disconnects the
        // data module.
        list.reset();
        card.reset();
        DirectoryDbTest::TearDown();
    }

    const DirectoryTable& table() const { return GetParam().table(); }
    // Throws if a case's entry lacks the table's name column.
    QString name() const { return GetParam().entry.at(table().nameColumn); }

    // The case's entry in column order under another name; of any other entry only what the
    // card requires, so that the search tells the two apart.
    QStringList Values(const QString& entryName) const {
        // Gives one value per column, in table().columns() order. For the case's own name every
        // column of the entry is kept; for another name only the required ones are. The clients'
        // other entry therefore gets no DISKONTKA "D-0042", so the search for "0042" cannot match
        // it.
        QStringList values;
        for (const QString& column : table().columns()) {
            const auto it = GetParam().entry.find(column);
            bool required = false;
            // A column counts as required when any rule in table().required names it.
            for (const RequiredField& field : table().required)
                required = required || field.column == column;
            const bool keep = entryName == name() || required;
            values << (it == GetParam().entry.end() || !keep ? QString() : it->second);
        }
        // fieldIndex gives the name column's place in the same order, so whatever the loop put
        // there is replaced by entryName.
        values[table().fieldIndex(table().nameColumn)] = entryName;
        return values;
    }
    void Store(const QString& entryName) {
        // Called with std::nullopt and always adds a row, as the tests count two rows after two
        // calls.
        SaveDirectoryEntry(db, table(), std::nullopt, Values(entryName));
    }
    QStringList StoredNames() {
        // Ordered by ID, so names come back in the order they were stored.
        return Texts("select " + table().nameColumn + " from " + table().table + " order by ID");
    }
    QString Stored(const QString& column, const QString& entryName) {
        // The name is pasted between quotes into the SQL, which holds only while names have no
        // quote; value(0) gives an empty string when no row matches.
        const QStringList texts = Texts("select " + column + " from " + table().table + " where " +
                                        table().nameColumn + " = '" + entryName + "'");
        return texts.value(0);
    }
    // The names the grid shows, fetching every row.
    QStringList ShownNames() {
        // fetchAll runs before counting, so the loop covers every row and not only those fetched
        // so far.
        list->IBQuery->fetchAll();
        QStringList names;
        for (int row = 0; row < list->IBQuery->fetchedRows(); ++row)
            names << list->IBQuery->rowAt(row)[table().nameColumn].toText();
        return names;
    }
    QString CurrentName() {
        const std::optional<Row> row = list->CurrentRow();
        return row ? (*row)[table().nameColumn].toText() : QString();
    }
    void SelectName(const QString& entryName) {
        const int row = int(ShownNames().indexOf(entryName));
        ASSERT_GE(row, 0) << entryName.toStdString();
        // Column 1 is used because column 0 holds the hidden ID, as the titles test checks.
        list->DBGrid1->setCurrentIndex(list->IBQuery->index(row, 1));
    }
    // Fills the card with the case's entry as a clerk types it.
    void FillCard() {
        for (const auto& [column, text] : GetParam().entry)
            card->SetFieldText(column, text);
    }
    QAction* MenuItem(const QString& caption) {
        for (QAction* action : list->PopupMenu1->actions())
            if (action->text() == caption)
                return action;
        // The test is marked failed but goes on, and the caller receives nullptr.
        ADD_FAILURE() << "no menu item " << caption.toStdString();
        return nullptr;
    }
    void ClearCommand() {
        // Tables with clearButton offer the clear as SpeedButton5; for the others that button must
        // be absent, and the clear runs through the menu's "Удалить всех".
        if (table().clearButton) {
            ASSERT_NE(list->SpeedButton5, nullptr);
            list->SpeedButton5->click();
        } else {
            EXPECT_EQ(list->SpeedButton5, nullptr) << "offered only in the menu";
            MenuItem("Удалить всех")->trigger();
        }
    }

    std::unique_ptr<DirectoryListWindow> list;
    std::unique_ptr<DirectoryCardWindow> card;
};

// With two entries stored, the grid lists the other one first, by its lower ID, and stands on it.
// Each field's column is its fieldIndex plus one, because the hidden ID comes first.
TEST_P(DirectoryWindowsTest, TheListShowsItsTitlesAndCommands) {
    Store(name());
    Store(GetParam().otherName);
    list->show();
    EXPECT_EQ(list->windowTitle(), table().listCaption);
    EXPECT_EQ(list->Edit1->text(), "Поиск...");
    EXPECT_EQ(list->SpeedButton2->text(), table().addCommand);
    EXPECT_EQ(list->SpeedButton4->text(), table().deleteCommand);
    EXPECT_EQ(ShownNames(), (QStringList{GetParam().otherName, name()}));
    for (const DirectoryField& field : table().fields) {
        const int column = list->IBQuery->columnIndex(field.column);
        ASSERT_GE(column, 0) << field.column.toStdString();
        EXPECT_EQ(list->IBQuery->headerData(column, Qt::Horizontal).toString(), field.title);
        EXPECT_EQ(column, table().fieldIndex(field.column) + 1) << "in procedure order after ID";
    }
    EXPECT_TRUE(list->DBGrid1->isColumnHidden(list->IBQuery->columnIndex("ID")));
    EXPECT_EQ(CurrentName(), GetParam().otherName);
}

// Adds through the card and expects the stored row to equal the entry column by column, with the
// list standing on it. Changing reopens the card filled with the same values and keeps the ID.
// Deleting asks first: "no" keeps both rows, and "yes" leaves only the other entry, in the table
// and in the grid.
TEST_P(DirectoryWindowsTest, AddChangeAndDeleteAnEntry) {
    Store(GetParam().otherName);
    list->show();

    ModalDriver adding([&](QWidget* shown) {
        ASSERT_EQ(shown, card.get());
        EXPECT_EQ(card->windowTitle(), table().addCommand);
        EXPECT_EQ(card->SpeedButton1->toolTip(), table().saveHint);
        FillCard();
        card->SpeedButton1->click();
    });
    list->SpeedButton2->click();
    ASSERT_EQ(adding.results(), std::vector<int>{QDialog::Accepted});
    EXPECT_EQ(StoredNames(), (QStringList{GetParam().otherName, name()}));
    for (const auto& [column, text] : GetParam().entry)
        EXPECT_EQ(Stored(column, name()), text) << column.toStdString();
    EXPECT_EQ(CurrentName(), name()) << "the list stands on the saved entry";

    const QString id = Stored("ID", name());
    ModalDriver changing([&](QWidget*) {
        EXPECT_EQ(card->windowTitle(), table().changeCaption);
        for (const auto& [column, text] : GetParam().entry)
            EXPECT_EQ(card->FieldText(column), text) << column.toStdString();
        card->SetFieldText(GetParam().changedColumn, "изменено");
        card->SpeedButton1->click();
    });
    list->SpeedButton3->click();
    ASSERT_EQ(changing.results(), std::vector<int>{QDialog::Accepted});
    EXPECT_EQ(Stored("ID", name()), id) << "overwritten, not added";
    EXPECT_EQ(Stored(GetParam().changedColumn, name()), "изменено");
    EXPECT_EQ(StoredNames().size(), 2);
    EXPECT_EQ(CurrentName(), name());

    {
        MessageRecorder messages;
        // The question holds the name in lower case, e.g. "Удалить петров иван?" for the clients
        // case.
        messages.answer("Удаление", "Удалить " + name().toLower() + "?", false,
                        MessageRecorder::Default::No);
        list->SpeedButton4->click();
    }
    EXPECT_EQ(StoredNames().size(), 2) << "answered no";
    {
        MessageRecorder messages;
        messages.answer("Удаление", "Удалить " + name().toLower() + "?", true);
        list->SpeedButton4->click();
    }
    EXPECT_EQ(StoredNames(), QStringList{GetParam().otherName});
    EXPECT_EQ(ShownNames(), QStringList{GetParam().otherName});
}

// The grid's context menu has every command of the list; deleting through it asks as the button
// does.
TEST_P(DirectoryWindowsTest, TheContextMenuHasTheListCommands) {
    // The menu is read before any entry is stored; its captions mix fixed texts with the table's
    // own add and delete commands.
    QStringList captions;
    for (QAction* action : list->PopupMenu1->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Поиск", table().addCommand, "Изменить данные",
                                     table().deleteCommand, "Удалить всех", "Показать всех"}));
    Store(name());
    list->show();
    MessageRecorder messages;
    messages.answer("Удаление", "Удалить " + name().toLower() + "?", true);
    MenuItem(table().deleteCommand)->trigger();
    EXPECT_TRUE(StoredNames().isEmpty());
}

// A double click on the grid changes the entry under it, as "Изменить данные" does.
TEST_P(DirectoryWindowsTest, ADoubleClickOpensTheCardOfTheEntry) {
    Store(GetParam().otherName);
    Store(name());
    list->show();
    SelectName(name());
    ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(card->FieldText(table().nameColumn), name());
        card->reject();
    });
    // The signal is emitted by hand with the current index, so no mouse event is needed to open
    // the card.
    emit list->DBGrid1->doubleClicked(list->DBGrid1->currentIndex());
    EXPECT_EQ(driver.count(), 1u);
}

// Changing or deleting with no entry in the list is refused before anything opens or goes.
TEST_P(DirectoryWindowsTest, AnEmptyListRefusesChangeAndDelete) {
    // With nothing listed, both buttons show the table's choose message and the driver sees no
    // modal window.
    list->show();
    ModalDriver driver;
    MessageRecorder messages;
    messages.expectError("Ошибка", table().chooseMessage);
    messages.expectError("Ошибка", table().chooseMessage);
    list->SpeedButton3->click();
    list->SpeedButton4->click();
    EXPECT_EQ(driver.count(), 0u);
}

TEST_P(DirectoryWindowsTest, SearchFindsByAnotherColumnAndShowAllComesBack) {
    Store(GetParam().otherName);
    Store(name());
    list->show();

    // Only the main entry holds the fragment, so the search must show it alone.
    list->Edit1->setText(GetParam().fragment);
    list->SpeedButton1->click();
    EXPECT_EQ(ShownNames(), QStringList{name()});

    // Enter in the field searches too.
    list->Edit1->setText(GetParam().otherName.left(3));
    QTest::keyClick(list->Edit1, Qt::Key_Return);
    EXPECT_EQ(ShownNames(), QStringList{GetParam().otherName});

    // Typing the entry's own value of a column the search does not read finds nothing and reports
    // "Ничего не найдено". The sellers case skips this because its search reads every column.
    if (!GetParam().unsearched.isEmpty()) {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Ничего не найдено");
        list->Edit1->setText(GetParam().entry.at(GetParam().unsearched));
        list->SpeedButton1->click();
        EXPECT_TRUE(ShownNames().isEmpty());
    }
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Ничего не найдено");
        list->Edit1->setText("нет такого");
        list->SpeedButton1->click();
    }
    // The placeholder "Поиск..." and an empty field are refused with the same error.
    for (const QString& text : {QString("Поиск..."), QString()}) {
        MessageRecorder messages;
        messages.expectError("Ошибка", "Укажите данные для поиска!");
        list->Edit1->setText(text);
        list->SpeedButton1->click();
    }
    // SpeedButton6 must bring back both entries in ID order.
    list->SpeedButton6->click();
    EXPECT_EQ(ShownNames(), (QStringList{GetParam().otherName, name()}));
}

TEST_P(DirectoryWindowsTest, DeleteAllAsksFirstAndEmptiesTheDirectory) {
    Store(GetParam().otherName);
    Store(name());
    list->show();
    {
        MessageRecorder messages;
        // The first answer is no, and both rows must remain.
        messages.answer("Внимание!", table().clearQuestion, false, MessageRecorder::Default::No);
        ClearCommand();
    }
    EXPECT_EQ(StoredNames().size(), 2);
    {
        MessageRecorder messages;
        messages.answer("Внимание!", table().clearQuestion, true);
        ClearCommand();
    }
    EXPECT_TRUE(StoredNames().isEmpty());
    EXPECT_TRUE(ShownNames().isEmpty());
}

// Another workstation holds one entry: the whole clear is refused with the database's text and
// no entry goes, not the ones before the held one.
TEST_P(DirectoryWindowsTest, DeleteAllRefusedByAHeldEntryDeletesNothing) {
    Store(GetParam().otherName);
    Store(name());
    list->show();
    // The second transaction sets the name column of one row to itself, which changes no value but
    // keeps that row locked until the rollback.
    Transaction other(db);
    Query hold(db, "update " + table().table + " set " + table().nameColumn + " = " +
                       table().nameColumn + " where " + table().nameColumn + " = '" + name() + "'");
    hold.execute(&other);
    {
        MessageRecorder messages;
        messages.answer("Внимание!", table().clearQuestion, true);
        // Only the caption is fixed, to the table's delete error; the text must come from the
        // database, so the test checks only that it is not empty.
        messages.expectError(table().deleteError);
        ClearCommand();
        ASSERT_EQ(messages.messages().size(), 2u);
        EXPECT_FALSE(messages.messages()[1].text.isEmpty()) << "the database's own text";
    }
    other.rollback();
    // After the rollback both rows still exist, so the clear removed neither entry, not even the
    // one stored before the held row.
    EXPECT_EQ(StoredNames().size(), 2);
}

// A card with only what it requires: the numbers are stored as 0 (an empty supplier discount
// becomes "0" first) and a currency as the first of its list.
TEST_P(DirectoryWindowsTest, ACardWithOnlyTheRequiredFieldsStoresNoughtAndTheFirstCurrency) {
    // Only the required fields are set. Number and percent fields must read back as "0", and
    // currency fields as "Лей".
    list->show();
    ModalDriver driver([&](QWidget*) {
        for (const RequiredField& field : table().required)
            card->SetFieldText(field.column, GetParam().entry.at(field.column));
        card->SpeedButton1->click();
    });
    list->SpeedButton2->click();
    ASSERT_EQ(driver.results(), std::vector<int>{QDialog::Accepted});
    for (const DirectoryField& field : table().fields) {
        SCOPED_TRACE(field.column.toStdString());
        const QString stored = Stored(field.column, name());
        if (field.kind == DirectoryFieldKind::Percent || field.kind == DirectoryFieldKind::Number) {
            EXPECT_EQ(stored, "0");
        } else if (field.kind == DirectoryFieldKind::Currency) {
            EXPECT_EQ(stored, "Лей");
        }
    }
}

// Enter in a field of the card moves on to the next field, as the clerk fills it top down.
TEST_P(DirectoryWindowsTest, EnterMovesToTheNextField) {
    list->show();
    ModalDriver driver([&](QWidget*) {
        card->activateWindow();
        // The card must be the active window before focus and key events reach its fields.
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
        // Fields[0] and Fields[1] are the card's first two editors, in their on-screen order.
        card->Fields[0]->setFocus();
        QTest::keyClick(card->Fields[0], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), card->Fields[1]);
        EXPECT_TRUE(card->isVisible()) << "Enter saves nothing and closes nothing";
        card->reject();
    });
    list->SpeedButton2->click();
    EXPECT_TRUE(StoredNames().isEmpty());
}

// Each card refuses an entry without a name, focusing the field; nothing is stored.
TEST_P(DirectoryWindowsTest, ACardWithoutANameIsRefused) {
    list->show();
    // Relies on the name rule being the last of table().required; the assert stops the test if it
    // is not.
    const RequiredField& nameRule = table().required.back();
    ASSERT_EQ(nameRule.column, table().nameColumn);
    ModalDriver driver([&](QWidget*) {
        FillCard();
        card->SetFieldText(table().nameColumn, "");
        card->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
        MessageRecorder messages;
        messages.expectError("Ошибка", nameRule.message);
        card->SpeedButton1->click();
        // Checked inside the callback while the card is still open, since the recorder ends with
        // this scope.
        messages.verify();
        EXPECT_TRUE(card->isVisible()) << "the card stays open";
        EXPECT_EQ(QApplication::focusWidget(), card->Field(table().nameColumn));
        card->reject();
    });
    list->SpeedButton2->click();
    EXPECT_TRUE(StoredNames().isEmpty());
}

// A name longer than its column: the engine's refusal under the caption of the failed action,
// the card open with what was typed, nothing stored.
TEST_P(DirectoryWindowsTest, AFailedAddShowsTheDatabaseText) {
    list->show();
    // 400 characters, more than the name column takes, so the engine refuses the insert.
    const QString tooLong(400, QChar(u'Ж'));
    ModalDriver driver([&](QWidget*) {
        FillCard();
        card->SetFieldText(table().nameColumn, tooLong);
        MessageRecorder messages;
        messages.expectError(table().addError);
        card->SpeedButton1->click();
        messages.verify();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_FALSE(messages.messages()[0].text.isEmpty());
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->FieldText(table().nameColumn), tooLong);
        card->reject();
    });
    list->SpeedButton2->click();
    EXPECT_TRUE(StoredNames().isEmpty());
}

// The hold updates every row, so saving the changed column hits a locked row. The card must report
// the table's save error and stay open, and after the rollback the stored value must be unchanged.
TEST_P(DirectoryWindowsTest, AFailedChangeShowsTheDatabaseText) {
    Store(name());
    list->show();
    Transaction other(db);
    Query hold(db, "update " + table().table + " set " + table().nameColumn + " = " +
                       table().nameColumn);
    hold.execute(&other);
    ModalDriver driver([&](QWidget*) {
        card->SetFieldText(GetParam().changedColumn, "изменено");
        MessageRecorder messages;
        messages.expectError(table().saveError);
        card->SpeedButton1->click();
        messages.verify();
        EXPECT_TRUE(card->isVisible());
        card->reject();
    });
    list->SpeedButton3->click();
    other.rollback();
    EXPECT_NE(Stored(GetParam().changedColumn, name()), "изменено");
}

// Names each instance by its case's label, e.g.
// Directories/DirectoryWindowsTest.AddChangeAndDeleteAnEntry/clients.
INSTANTIATE_TEST_SUITE_P(Directories, DirectoryWindowsTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
