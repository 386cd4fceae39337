#include "clerk.h"
#include "core/shop/goods_queries.h"
#include "core/shop/goods_search_index.h"
#include "main_window_fixture.h"

#include <QLineEdit>
#include <QTimer>

// Another workstation changed many goods since this one's search index last looked: the index
// catches up in the background while the main window goes on working, the clerk's search waits
// for it, and finds what the search statement finds, the other workstation's changes included.

namespace {

class SearchCatchUpTest : public MainWindowTest {};

// The rows of the search statement itself: the IDs in a set, the names in their order (goods of
// one name may come in any order).
struct Result {
    QStringList ids;
    QStringList names;
};

TEST_F(SearchCatchUpTest, ManyChangesAreCaughtUpWhileTheWindowWorksAndSearchesFindThem) {
    ShowStarted();
    dm.SearchIndex.waitForBackground();
    ASSERT_TRUE(dm.SearchIndex.ready()) << dm.SearchIndex.lastFailure().toStdString();

    // Another workstation adds many goods and renames one of this one's.
    constexpr int added = 4000;
    {
        Database other;
        other.connect(dbPath);
        Query add(other, QStringLiteral(
                             "execute block as declare i integer = 0; begin while (i < %1) do "
                             "begin insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD) values "
                             "(100 + :i, 'TK-' || :i, 'Тяга кулисы ' || mod(:i, 50), 'Febi', "
                             "'Главный склад'); i = i + 1; end end")
                             .arg(added));
        add.setParamCheck(false); // ":i" is the block's own variable
        add.execute();
        other.execute("update MAINLIST set ZNAME = 'Тяга рулевая' where ID = 4");
    }

    // The window's own thread keeps running while the search waits for the catch-up.
    int ticks = 0;
    int ticksWhileCatchingUp = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        ++ticks;
        if (dm.SearchIndex.catchingUp())
            ++ticksWhileCatchingUp;
    });
    heartbeat.start();
    // The clerk waits patiently when the wait outlasts a second and its window comes up.
    ModalDriver patient([&](QWidget* wait) {
        EXPECT_EQ(wait->objectName(), "CancellableWait");
        while (dm.SearchIndex.catchingUp())
            QTest::qWait(20);
    });
    Clerk::Retype(form->ComboBox2->lineEdit(), "тяга");
    Clerk::Key(Qt::Key_Return);
    heartbeat.stop();
    EXPECT_GT(ticksWhileCatchingUp, 0) << "the catch-up ran while the window's thread went on";
    EXPECT_FALSE(dm.SearchIndex.catchingUp());
    ASSERT_TRUE(dm.SearchIndex.ready()) << "caught up, not built anew";

    const GoodsStatement statement = SearchStatement("тяга");
    Query expected(db, statement.sql);
    expected.setParams(statement.params);
    Result wanted;
    for (expected.open(); expected.next();) {
        wanted.ids << expected.row()["ID"].toText();
        wanted.names << expected.row()["ZNAME"].toText().toUpper();
    }
    ASSERT_EQ(wanted.ids.size(), added + 1);
    QStringList shownIds = Ids();
    QStringList shownNames = Column(form->DBGrid1, "ZNAME");
    for (QString& name : shownNames)
        name = name.toUpper();
    EXPECT_EQ(shownNames, wanted.names);
    shownIds.sort();
    wanted.ids.sort();
    EXPECT_EQ(shownIds, wanted.ids);
    EXPECT_TRUE(shownIds.contains("4")) << "renamed on the other connection";
}

} // namespace
