#include "clerk.h"
#include "core/db/query.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_indexed_search.h"
#include "main_window_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <ostream>

// The search box and the goods-name box on a shown, active window, worked with the keyboard and
// the mouse as a clerk works them: each search or fill runs once per action of the clerk, and
// whatever refills the goods list never moves the current row to another goods item.

namespace {

class MainWindowSearchTest : public MainWindowTest {
public:
    void SetUp() override {
        MainWindowTest::SetUp();
        ShowStarted();
        // Searches go through the workstation's search index, built in the background from the
        // start-up on.
        dm.SearchIndex.waitForBackground();
        ASSERT_TRUE(dm.SearchIndex.ready()) << dm.SearchIndex.lastFailure().toStdString();
        // Every statement the goods list runs, whatever runs it.
        QObject::connect(dm.IBQuery1, &QAbstractItemModel::modelReset, [this] {
            if (dm.IBQuery1->isOpen())
                ++runs;
        });
    }

    // Types into a box, over its text, as the keyboard (or a barcode scanner) does.
    void Type(QComboBox* box, const QString& text) {
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->lineEdit()->selectAll();
        Keys(box, text);
    }
    // Letters of any alphabet, one key each.
    static void Keys(QWidget* widget, const QString& text) {
        for (QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
    }
    void Press(QComboBox* box, Qt::Key key) { QTest::keyClick(box, key); }
    // Tab away from the box: the focus goes to the next control.
    void Leave(QComboBox* box) {
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus());
    }
    // Opens the box's list and picks the entry with the keyboard.
    void Pick(QComboBox* box, const QString& entry) {
        box->setFocus();
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        const int row = box->findText(entry);
        ASSERT_GE(row, 0) << entry.toStdString();
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
    }
    // Searches once with the button, for a history to pick from.
    void Search(const QString& text) {
        form->ComboBox2->setEditText(text);
        form->SpeedButton19->click();
    }
    std::string CurrentId() const {
        const std::optional<Row> row = form->CurrentGoodsRow();
        return row ? (*row)["ID"].toText().toStdString() : "(none)";
    }

    int runs = 0;
};

struct BoxAction {
    const char* name;
    std::function<void(MainWindowSearchTest&, TForm1&)> act;
    int runs;              // statements of the goods list the action runs
    bool nothingFound;     // "Ничего не найдено" is shown, once
    const char* currentId; // the current goods row afterwards ("(none)"), null for any
};
void PrintTo(const BoxAction& a, std::ostream* out) {
    *out << a.name;
}

class MainWindowBoxActionTest : public MainWindowSearchTest,
                                public ::testing::WithParamInterface<BoxAction> {};

// The history holds "bosch" (its current entry) and "w712" before each action.
TEST_P(MainWindowBoxActionTest, RunsOncePerActionAndNeverOnLeavingTheBox) {
    const BoxAction& a = GetParam();
    Search("bosch");
    Search("w712");
    runs = 0;
    MessageRecorder messages;
    if (a.nothingFound)
        messages.expectInfo("Информация", "Ничего не найдено");
    a.act(*this, *form);
    EXPECT_EQ(runs, a.runs);
    if (a.currentId) {
        EXPECT_EQ(CurrentId(), a.currentId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, MainWindowBoxActionTest,
    ::testing::Values(BoxAction{"SearchEnterThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Type(f.ComboBox2, "ngk");
                                    t.Press(f.ComboBox2, Qt::Key_Return);
                                    t.Leave(f.ComboBox2);
                                },
                                1, false, "5"},
                      BoxAction{"SearchEnterWithoutResultThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Type(f.ComboBox2, "нет такого");
                                    t.Press(f.ComboBox2, Qt::Key_Return);
                                    t.Leave(f.ComboBox2);
                                },
                                1, true, "(none)"},
                      BoxAction{"SearchTypedAnEntryOfTheHistoryThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Type(f.ComboBox2, "w712");
                                    t.Leave(f.ComboBox2);
                                },
                                0, false, nullptr},
                      BoxAction{"SearchPickedFromTheHistoryThenTypedAnotherEntryThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Pick(f.ComboBox2, "w712");
                                    t.Type(f.ComboBox2, "bosch");
                                    t.Leave(f.ComboBox2);
                                },
                                1, false, nullptr},
                      BoxAction{"SearchButtonThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Type(f.ComboBox2, "knecht");
                                    QTest::mouseClick(f.SpeedButton19, Qt::LeftButton);
                                    t.Leave(f.ComboBox2);
                                },
                                1, false, "1"},
                      BoxAction{"ScannedBarcodesThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    QTest::mouseClick(f.CheckBox3, Qt::LeftButton);
                                    ASSERT_TRUE(f.CheckBox3->isChecked());
                                    // Focused with its old text selected: the first scan
                                    // replaces it instead of being added to it.
                                    ASSERT_TRUE(f.ComboBox2->hasFocus());
                                    for (const char* code : {"4009026", "5901234", "4009026"}) {
                                        t.Keys(f.ComboBox2, code);
                                        t.Press(f.ComboBox2, Qt::Key_Return);
                                        EXPECT_EQ(f.ComboBox2->currentText(), "")
                                            << "ready for the next";
                                    }
                                    t.Leave(f.ComboBox2);
                                },
                                3, false, "1"},
                      BoxAction{"NameTypedThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Type(f.ComboBox1, "Свеч");
                                    ASSERT_EQ(t.runs, 0) << "nothing while typing";
                                    ASSERT_TRUE(f.NameTimer->isActive());
                                    f.NameTimerTimer(); // one fill once the typing pauses
                                    t.Leave(f.ComboBox1);
                                },
                                1, false, "5"},
                      BoxAction{"NamePickedThenTab",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Pick(f.ComboBox1, "Свеча зажигания");
                                    t.Leave(f.ComboBox1);
                                },
                                1, false, "5"},
                      BoxAction{"NameEnterDoesNothing",
                                [](MainWindowSearchTest& t, TForm1& f) {
                                    t.Pick(f.ComboBox1, "Колодки тормозные");
                                    t.Press(f.ComboBox1, Qt::Key_Return);
                                    t.Leave(f.ComboBox1);
                                },
                                1, false, "4"}),
    [](const ::testing::TestParamInfo<BoxAction>& info) { return info.param.name; });

// Through the search index, one fill with the whole result. Without it (a database that does not
// keep the log the index follows), a barcode or code is shown through its index before the
// search of every column runs on a connection of its own: the grid shows the item before the
// whole result replaces it, which holds it as well.
TEST_F(MainWindowSearchTest, AnExactCodeOrBarcodeIsShownBeforeTheWholeResult) {
    struct Case {
        const char* text;
        QStringList first; // IDs of the first fill without the index; empty: no first fill
        QStringList all;   // IDs of the whole result
    };
    auto sorted = [](QStringList ids) {
        ids.sort();
        return ids;
    };
    for (bool indexed : {true, false}) {
        if (!indexed) {
            db.execute("drop trigger MAINLIST_SEARCH_LOG_AIUD");
            dm.SearchIndex.attach(dm.IBDatabase1, dir.filePath("other.index"), "SYSDBA",
                                  "tallowbox");
        }
        for (const Case& c :
             {Case{"4009026", {"1"}, {"1"}}, Case{"w712", {"2", "3"}, {"1", "2", "3"}},
              Case{"knecht", {}, {"1"}}, Case{"Свеча", {}, {"5"}}}) {
            SCOPED_TRACE(std::string(indexed ? "indexed " : "without the index ") + c.text);
            const QString text = QString::fromUtf8(c.text);
            QStringList statements;
            const QMetaObject::Connection watch =
                QObject::connect(dm.IBQuery1, &QAbstractItemModel::modelReset, [&] {
                    if (dm.IBQuery1->isOpen())
                        statements << dm.IBQuery1->sql();
                });
            Search(text);
            QObject::disconnect(watch);
            const GoodsStatement exact = ExactSearchStatement(text);
            QStringList expected;
            if (!indexed && !c.first.isEmpty())
                expected << exact.sql;
            expected << SearchByIdsSql();
            EXPECT_EQ(statements, expected);
            EXPECT_EQ(sorted(Ids()), c.all);
            EXPECT_EQ(dm.SearchIndex.ready() != nullptr, indexed);
            Query probe(db, exact.sql);
            probe.setParams(exact.params);
            QStringList first;
            for (probe.open(); probe.next();)
                first << probe.row()["ID"].toText();
            EXPECT_EQ(sorted(first), c.first);
        }
    }
}

// --- A long list scrolled by the clerk ------------------------------------------------------

class MainWindowLongListTest : public MainWindowSearchTest {
protected:
    void SetUp() override {
        MainWindowSearchTest::SetUp();
        AddSparkPlugs();
        // Batches of more rows than the grid shows, so that the grid asks for the next one only
        // as it is scrolled.
        dm.IBQuery1->setBatchSize(20);
    }

    // Scrolls the grid down until the row with this code is fetched and in view, as the clerk does
    // with the scroll bar.
    QModelIndex ScrollTo(const QString& code) {
        QScrollBar* bar = form->DBGrid1->verticalScrollBar();
        const int column = GoodsColumns().columnOf("ZCODE");
        for (int turn = 0; turn < 100; ++turn) {
            for (int row = 0; row < GoodsColumns().rowCount(); ++row) {
                const QModelIndex index = GoodsColumns().index(row, column);
                if (index.data(Qt::UserRole).toString() == code) {
                    form->DBGrid1->scrollTo(index);
                    return index;
                }
            }
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        ADD_FAILURE() << "never fetched " << code.toStdString() << " among "
                      << GoodsColumns().rowCount() << " rows";
        return {};
    }
    GoodsGridModel& GoodsColumns() { return *form->GoodsColumns1; }
    // The IDs the search statement sorted by a column title gives, in its order.
    QStringList SortedSearchIds(const QString& text, const char* field) {
        const GoodsStatement part = SearchStatement(text);
        Query sorted(db, SortedSql(part.sql, field).value());
        sorted.setParams(part.params);
        QStringList ids;
        for (const Row& row : sorted.fetchAll())
            ids << row["ID"].toText();
        return ids;
    }
    QString IdAt(const QModelIndex& index) {
        return GoodsColumns().index(index.row(), GoodsIdColumn).data(Qt::UserRole).toString();
    }
};

// The clerk searches, scrolls down past the first batch and clicks a row: the clicked item is
// the current one for what comes next (Delete, "Продать", "Карточка").
TEST_F(MainWindowLongListTest, AClickedRowAfterScrollingStaysTheCurrentItem) {
    Search("bosch"); // the history's current entry is another text
    runs = 0;
    Type(form->ComboBox2, "свеча");
    Press(form->ComboBox2, Qt::Key_Return);
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(form->ComboBox2->hasFocus());
    ASSERT_LT(GoodsColumns().rowCount(), 61) << "the list must come in batches";

    const QModelIndex target = ScrollTo("PL60");
    ASSERT_TRUE(target.isValid());
    const std::string id = IdAt(target).toStdString();
    ASSERT_EQ(id, "60");
    QTest::mouseClick(form->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form->DBGrid1->visualRect(target).center());
    EXPECT_EQ(runs, 1) << "clicking the grid is no search";
    EXPECT_TRUE(form->DBGrid1->hasFocus());
    EXPECT_EQ(CurrentId(), id);

    MessageRecorder messages;
    messages.answer("Удаление", "Удалить свеча 60 PL60?", false);
    QTest::keyClick(form->DBGrid1, Qt::Key_Delete);
}

// A search's result sorted by a column title: the IDs found are sorted by the column's values
// read for them, and the rows are read by them as the search's were, in the order of the sorted
// search.
TEST_F(MainWindowLongListTest, ASearchSortedByATitleComesInTheSortedSearchsOrder) {
    // A few goods found, and more than one statement's list of IDs.
    for (const int found : {61, 1261}) {
        SCOPED_TRACE(found);
        if (found > 61) {
            Transaction tx(db, TxKind::Write);
            Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZAUTO, ZSKLAD, ZCOUNT) values "
                          "(:id, :c, 'Свеча накаливания', :a, 'Главный склад', 1)");
            for (int i = 0; i < found - 61; ++i) {
                add.setParam("id", 1000 + i);
                add.setParam("c", QStringLiteral("GL%1").arg(i, 4, 10, QChar('0')));
                add.setParam("a", QStringLiteral("G%1").arg(i, 4, 10, QChar('0')));
                add.execute(&tx);
            }
            tx.commit();
        }
        form->ComboBox2->setEditText("свеча");
        form->SpeedButton19Click();
        for (const char* field : {"ZCODE", "ZAUTO", "ZCODE"}) {
            SCOPED_TRACE(field);
            form->DBGrid1TitleClick(GoodsColumns().columnOf(field));
            EXPECT_EQ(dm.IBQuery1->sql(), SearchByIdsSql());
            ASSERT_TRUE(dm.IBQuery1->idList());
            dm.IBQuery1->fetchAll();
            QStringList shown;
            for (int row = 0; row < dm.IBQuery1->fetchedRows(); ++row)
                shown << dm.IBQuery1->rowAt(row)["ID"].toText();
            const QStringList expected = SortedSearchIds("свеча", field);
            EXPECT_EQ(shown.size(), found);
            EXPECT_EQ(shown, expected);
        }
    }

    // Nothing found, nothing to sort: the list is not filled again.
    {
        MessageRecorder messages;
        messages.expectInfo("Информация", "Ничего не найдено");
        form->ComboBox2->setEditText("нет такого");
        form->SpeedButton19Click();
    }
    ASSERT_TRUE(dm.IBQuery1->idList());
    runs = 0;
    form->DBGrid1TitleClick(GoodsColumns().columnOf("ZCODE"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(dm.IBQuery1->rowCount(), 0);
}

// Many goods found and sorted by a price or the stock: the click shows the first part found
// along the column's index, and the clerk scrolling down gets the rest in the sorted search's
// order, none twice and none left out; a click on another title does not wait for that rest.
TEST_F(MainWindowLongListTest, ManyGoodsSortedByAPriceComeFirstPartFirstThenTheRest) {
    {
        Transaction tx(db, TxKind::Write);
        // Names of their own: the analogues of a goods row (goods of its name) are one row.
        Query add(db,
                  "insert into MAINLIST (ID, ZCODE, ZNAME, ZSKLAD, ZCOUNT, ZZAKCENA, ZPRODCENA) "
                  "values (:id, :c, 'Свеча накаливания ' || :c, 'Главный склад', :q, :z, :p)");
        for (int i = 0; i < 300; ++i) {
            add.setParam("id", 1000 + i);
            add.setParam("c", QStringLiteral("GL%1").arg(i, 4, 10, QChar('0')));
            add.setParam("q", i % 9 == 0 ? Value() : Value(Decimal::fromScaled(i * 7 % 11 - 2, 0)));
            add.setParam("z", Value(Decimal::fromScaled(i * 13 % 50, 1)));
            add.setParam("p", i % 7 == 0 ? Value() : Value(Decimal::fromScaled(i * 31 % 97, 1)));
            add.execute(&tx);
        }
        tx.commit();
    }
    form->SetGoodsSortWalk({0, 30, 1000000});
    Search("свеча");
    // The goods rows the window's connection has read so far.
    auto reads = [&] {
        Query q(dm.IBDatabase1,
                "select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$RECORD_STATS r "
                "join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID where "
                "a.MON$ATTACHMENT_ID = current_connection");
        return q.first().value()[0].toText().toLongLong();
    };
    auto clickTitle = [&](const char* field) {
        // The column scrolled into view and its title clicked.
        const int column = GoodsColumns().columnOf(field);
        form->DBGrid1->scrollTo(GoodsColumns().index(0, column));
        QHeaderView* titles = form->DBGrid1->horizontalHeader();
        Clerk::Click(titles->viewport()->mapToGlobal(
            QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                   titles->height() / 2)));
    };
    Clerk::Click(form->CheckBox1); // "Зак.цены": the purchase price's column shown
    ASSERT_FALSE(form->DBGrid1->isColumnHidden(GoodsColumns().columnOf("ZZAKCENA")));
    for (const char* field : {"ZPRODCENA", "ZCOUNT", "ZZAKCENA", "ZPRODCENA"}) {
        SCOPED_TRACE(field);
        clickTitle(field);
        EXPECT_LE(GoodsColumns().rowCount(), 40) << "the first part, not the whole list";
        const QStringList expected = SortedSearchIds("свеча", field);
        ASSERT_EQ(expected.size(), 361);
        QScrollBar* bar = form->DBGrid1->verticalScrollBar();
        for (int turn = 0; turn < 100 && GoodsColumns().canFetchMore({}); ++turn) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QStringList shown;
        for (int row = 0; row < GoodsColumns().rowCount(); ++row)
            shown << IdAt(GoodsColumns().index(row, 0));
        EXPECT_EQ(shown, expected);
        bar->setValue(0);
    }
    // Found anew and sorted twice before the rest was needed: the rest of the list before is not
    // sorted first (that would read the stock of every goods row found), so the second click
    // reads as many goods rows as the first.
    Search("свеча");
    auto readsOfClick = [&](const char* field) {
        const qint64 before = reads();
        clickTitle(field);
        return reads() - before;
    };
    const qint64 first = readsOfClick("ZPRODCENA");
    readsOfClick("ZCOUNT");
    EXPECT_LT(readsOfClick("ZPRODCENA"), first + 100) << "of 361 goods found";
    EXPECT_LE(GoodsColumns().rowCount(), 40);
}

// Other windows reopen the goods list after they change goods (a sale, the card): the item the
// clerk was on stays current wherever it is in the list; one that is gone leaves no current row,
// so the next command asks for a choice instead of taking the first row.
TEST_F(MainWindowLongListTest, ReopeningKeepsTheCurrentItemOrLeavesNone) {
    form->ComboBox2->setEditText("свеча");
    form->SpeedButton19Click();
    const QModelIndex target = ScrollTo("PL50");
    form->DBGrid1->setCurrentIndex(target);
    ASSERT_EQ(CurrentId(), "50");

    db.execute("update MAINLIST set ZCOUNT = 9 where ID = 50");
    ASSERT_TRUE(form->ReopenGoods());
    EXPECT_EQ(CurrentId(), "50");
    EXPECT_EQ(form->CurrentGoodsRow().value()["ZCOUNT"].toText(), "9") << "read anew";

    // Sorting by a title is a refill too; the item moves one row down, behind "D1".
    const int before = form->DBGrid1->currentIndex().row();
    form->DBGrid1TitleClick(GoodsColumns().columnOf("ZAUTO"));
    EXPECT_EQ(CurrentId(), "50");
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), before + 1);

    db.execute("delete from MAINLIST where ID = 50");
    ASSERT_TRUE(form->ReopenGoods());
    EXPECT_EQ(CurrentId(), "(none)");
    MessageRecorder messages;
    messages.expectError("Ошибка", "Выберите товар из списка!");
    QTest::keyClick(form->DBGrid1, Qt::Key_Delete);
}

} // namespace
