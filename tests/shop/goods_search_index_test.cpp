// The workstation's goods search index against the database it follows: what the log of changed
// goods records, catching up with changes of transactions that were still running, refusing an
// index of another database, and the background build.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/shop/goods_indexed_search.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_search_log.h"
#include "core/shop/goods_search_service.h"
#include "db_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

qint64 AddGoods(Database& db, const QString& code, const QString& name,
                const QString& barcode = {}) {
    Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSKLAD, ZSHTRIHCODE, ZCOUNT) "
                "values (next value for GEN_MAINLIST_ID, :c, :n, 'Bosch', 'Главный склад', :s, 1) "
                "returning ID");
    q.setParam("c", code);
    q.setParam("n", name);
    q.setParam("s", barcode.isEmpty() ? Value() : Value(barcode));
    q.execute();
    return q.row()[0].toText().toLongLong();
}

bool Names(GoodsSearchIndex& index, const QString& upperText, qint64 id) {
    const auto ids = index.candidates(upperText, upperText);
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

qint64 LogRows(Database& db) {
    Query q(db, "select count(*) from MAINLIST_SEARCH_LOG");
    return q.first().value()[0].toText().toLongLong();
}

class GoodsSearchIndexTest : public DbTest {
protected:
    QString file() const { return dir.filePath("search/goods.index"); }
    std::unique_ptr<GoodsSearchIndex> built() {
        EXPECT_TRUE(GoodsSearchIndex::build(db, file()));
        std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(file());
        EXPECT_TRUE(index);
        return index;
    }
};

TEST_F(GoodsSearchIndexTest, TheLogHoldsChangesOfSearchedTextsOnly) {
    const qint64 id = AddGoods(db, "W 413", "Фильтр масляный", "4600000000017");
    struct Case {
        const char* what;
        const char* sql;
        bool logged;
    } cases[] = {
        {"a sale lowers the count", "update MAINLIST set ZCOUNT = ZCOUNT - 1 where ID = %1", false},
        {"a new price", "update MAINLIST set ZPRODCENA = 10, ZZAKCENA = 5 where ID = %1", false},
        {"another group", "update MAINLIST set ZNAMEPHOTOS = 'А#Б' where ID = %1", false},
        {"the same name again", "update MAINLIST set ZNAME = ZNAME where ID = %1", false},
        {"another name", "update MAINLIST set ZNAME = 'Фильтр воздушный' where ID = %1", true},
        {"another shelf", "update MAINLIST set ZAUTO = 'Полка 2' where ID = %1", true},
        {"a note", "update MAINLIST set ZPRIMECHANIE = 'под заказ' where ID = %1", true},
        {"analogues", "update MAINLIST set ZANALOGI = 'C 2029,' where ID = %1", true},
        {"another barcode", "update MAINLIST set ZSHTRIHCODE = '1' where ID = %1", true},
        {"another code", "update MAINLIST set ZCODE = 'W 413/1' where ID = %1", true},
        {"another brand", "update MAINLIST set ZBRAND = 'Mann' where ID = %1", true},
        {"deleted", "delete from MAINLIST where ID = %1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = LogRows(db);
        db.execute(QString::fromUtf8(c.sql).arg(id));
        EXPECT_EQ(LogRows(db) - before, c.logged ? 1 : 0);
    }
}

TEST_F(GoodsSearchIndexTest, FindsWhatWasChangedAfterItWasBuiltAlsoByTransactionsStillRunning) {
    const qint64 kept = AddGoods(db, "K-1", "Свеча зажигания");
    const qint64 renamed = AddGoods(db, "K-2", "Ремень ГРМ");
    const qint64 removed = AddGoods(db, "K-3", "Колодки тормозные");
    std::unique_ptr<GoodsSearchIndex> index = built();
    ASSERT_TRUE(index->catchUp(db));
    EXPECT_TRUE(Names(*index, "СВЕЧА", kept));
    EXPECT_EQ(index->goodsCount(), 3);

    Database other;
    other.connect(dbPath);
    // Another workstation renames an item in a transaction that runs past this catch-up.
    Transaction running(other, TxKind::Write);
    Query rename(other, "update MAINLIST set ZNAME = 'Ремень поликлиновой' where ID = :id");
    rename.setParam("id", Value(renamed));
    rename.execute(&running);
    const qint64 added = AddGoods(other, "K-4", "Лампа H7", "4600000000024");
    db.execute(QStringLiteral("delete from MAINLIST where ID = %1").arg(removed));
    ASSERT_TRUE(index->catchUp(db));
    EXPECT_TRUE(Names(*index, "ЛАМПА", added));
    EXPECT_TRUE(Names(*index, "4600000000024", added)) << "found by its barcode";
    EXPECT_FALSE(Names(*index, "КОЛОДКИ", removed));
    EXPECT_EQ(index->goodsCount(), 3);

    running.commit();
    ASSERT_TRUE(index->catchUp(db));
    EXPECT_TRUE(Names(*index, "ПОЛИКЛИНОВОЙ", renamed)) << "committed after the last catch-up";
    other.disconnect();

    // Reopened, the index starts where it was left.
    index.reset();
    index = GoodsSearchIndex::open(file());
    ASSERT_TRUE(index);
    ASSERT_TRUE(index->catchUp(db));
    EXPECT_TRUE(Names(*index, "ПОЛИКЛИНОВОЙ", renamed));
    EXPECT_FALSE(Names(*index, "ГРМ", renamed));
}

// New names take places between their neighbours so that hits keep coming in the search's
// order; names crowding one gap until no place is left make the index ask to be rebuilt.
TEST_F(GoodsSearchIndexTest, NewNamesKeepTheOrderUntilTheIndexMustBeRebuilt) {
    AddGoods(db, "K-A", "A фара");
    AddGoods(db, "K-B", "B фара");
    std::unique_ptr<GoodsSearchIndex> index = built();
    std::vector<qint64> expected; // IDs in the order of their names
    const qint64 first = 1;
    bool rebuilt = false;
    for (int k = 1; k < 64 && !rebuilt; ++k) {
        const qint64 id = AddGoods(db, QStringLiteral("N-%1").arg(k),
                                   "A" + QString(k, u'a') + QStringLiteral(" фара"));
        expected.push_back(id);
        if (!index->catchUp(db)) {
            rebuilt = true;
            index.reset();
            index = built();
            ASSERT_TRUE(index->catchUp(db));
        }
        std::optional<std::vector<qint64>> ids = index->candidates("ФАРА", "ФАРА");
        ASSERT_TRUE(ids);
        std::vector<qint64> all = {first};
        all.insert(all.end(), expected.begin(), expected.end());
        all.push_back(2);
        EXPECT_EQ(*ids, all) << "after name " << k;
    }
    EXPECT_TRUE(rebuilt) << "one gap holds only so many names";
}

// The hits of a search handed out a part at a time make the whole list in order, the goods found
// by their barcode among them, whatever the size of the parts; and when the index catches up
// between two parts, a goods row renamed past the parts already handed out comes only once.
TEST_F(GoodsSearchIndexTest, HitsInPartsMakeTheWholeListAlsoWhenTheIndexChangesBetweenThem) {
    for (int i = 0; i < 30; ++i)
        AddGoods(db, QStringLiteral("K-%1").arg(i),
                 QStringLiteral("Фара %1").arg((i * 17) % 30, 2, 10, QChar('0')),
                 i % 7 == 0 ? QStringLiteral("ФАРА") : QString());
    const qint64 lamp = AddGoods(db, "L-1", "Лампа", "ФАРА");
    AddGoods(db, "L-2", "Лампа H7");
    std::unique_ptr<GoodsSearchIndex> index = built();
    ASSERT_TRUE(index->catchUp(db));
    const std::optional<std::vector<qint64>> whole = index->candidates("ФАРА", "ФАРА");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 31u);
    EXPECT_NE(std::find(whole->begin(), whole->end(), lamp), whole->end()) << "by its barcode";
    for (const size_t part : {size_t(1), size_t(2), size_t(7), size_t(100)}) {
        SCOPED_TRACE(part);
        std::unique_ptr<GoodsSearchHits> hits = index->hits("ФАРА", "ФАРА");
        ASSERT_TRUE(hits);
        std::vector<qint64> ids;
        int parts = 1;
        while (hits->next(ids, part))
            ++parts;
        EXPECT_EQ(ids, *whole);
        EXPECT_GE(parts, int(whole->size() / part));
        EXPECT_FALSE(hits->next(ids, part)) << "nothing after the end";
    }
    for (const char* blank : {"", "  "})
        EXPECT_FALSE(index->hits(blank, blank));

    std::unique_ptr<GoodsSearchHits> hits = index->hits("ФАРА", "ФАРА");
    std::vector<qint64> ids;
    ASSERT_TRUE(hits->next(ids, 5));
    db.execute(QStringLiteral("update MAINLIST set ZNAME = 'Фара 99' where ID = %1").arg(ids[0]));
    const qint64 added = AddGoods(db, "K-new", "Фара 15а");
    ASSERT_TRUE(index->catchUp(db));
    while (hits->next(ids, 5)) {
    }
    std::vector<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each once";
    EXPECT_EQ(ids.size(), whole->size() + 1);
    EXPECT_NE(std::find(ids.begin(), ids.end(), added), ids.end());
}

// A letter or two has no trigram: the index reads only the blocks of rows that hold it. Letters
// in a few rows spread over many blocks, in none, in the last row only, in rows added after the
// build (which join the block of their key), in a row given new letters in its block and in one
// renamed into another block with letters only its old block had are all found as the search
// finds them.
TEST_F(GoodsSearchIndexTest, OneOrTwoLettersAreFoundInEveryBlockThatHoldsThem) {
    {
        Transaction tx(db, TxKind::Write);
        Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZAUTO) values (next value for "
                      "GEN_MAINLIST_ID, :c, :n, :a)");
        for (int i = 0; i < 4000; ++i) {
            add.setParam("c", QStringLiteral("K-%1").arg(i));
            add.setParam("n",
                         QStringLiteral("Фильтр %1").arg((i * 7919) % 4000, 4, 10, QChar('0')));
            add.setParam("a", i % 613 == 0 ? Value(QStringLiteral("Яма")) : Value());
            add.execute(&tx);
        }
        add.setParam("c", QStringLiteral("K-last"));
        add.setParam("n", QStringLiteral("Фильтр 9999 ж"));
        add.setParam("a", Value());
        add.execute(&tx);
        tx.commit();
    }
    std::unique_ptr<GoodsSearchIndex> index = built();
    ASSERT_TRUE(index->catchUp(db));
    const qint64 added = AddGoods(db, "K-new", "Фильтр 2000 юю");
    ASSERT_TRUE(index->catchUp(db));
    // Blocks hold 1 024 names each: "Фильтр 3500" is three blocks on.
    db.execute("update MAINLIST set ZNAME = 'Фильтр 3500 юю' where ZCODE = 'K-new'");
    db.execute("update MAINLIST set ZAUTO = 'Щука' where ZCODE = 'K-2000'");
    ASSERT_TRUE(index->catchUp(db));
    auto searched = [&](const QString& text) {
        std::vector<qint64> ids;
        const GoodsStatement search = SearchIdsStatement(text);
        Query q(db, search.sql);
        q.setParams(search.params);
        for (q.open(); q.next();)
            ids.push_back(q.row()[0].toText().toLongLong());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    for (const char* typed : {"я", "ям", "ж", "ъы", "юю", "ю", "7", "-1", "щ", "щу"}) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromUtf8(typed);
        for (const size_t part : {size_t(1), size_t(5), size_t(100000)}) {
            std::unique_ptr<GoodsSearchHits> hits = index->hits(text.toUpper(), text);
            ASSERT_TRUE(hits);
            std::vector<qint64> ids;
            while (hits->next(ids, part)) {
            }
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, searched(text)) << "parts of " << part;
        }
    }
    EXPECT_EQ(searched("юю"), std::vector<qint64>{added});
    EXPECT_EQ(searched("я").size(), 7u);
    EXPECT_EQ(searched("щу").size(), 1u);
}

TEST_F(GoodsSearchIndexTest, AnIndexThatIsNotOfThisDatabaseIsRefused) {
    AddGoods(db, "K-1", "Свеча зажигания");
    std::unique_ptr<GoodsSearchIndex> index = built();
    ASSERT_TRUE(index->catchUp(db));
    // Another database made on its own (its creation time differs).
    QTemporaryDir elsewhere;
    Database other;
    other.connect(CopyTemplateDatabase(elsewhere.path(), Template::Schema));
    EXPECT_FALSE(index->catchUp(other));
    other.disconnect();
    // An archive put in place of this one.
    NewSearchLogEpoch(db);
    EXPECT_FALSE(index->catchUp(db));
    index = built();
    EXPECT_TRUE(index->catchUp(db)) << "until it is rebuilt";

    struct Case {
        const char* what;
        QByteArray content;
    } files[] = {{"not a database", "garbage"}, {"empty", ""}};
    for (const Case& c : files) {
        SCOPED_TRACE(c.what);
        QFile broken(dir.filePath("broken.index"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(c.content);
        broken.close();
        EXPECT_FALSE(GoodsSearchIndex::open(broken.fileName()));
    }
    EXPECT_FALSE(GoodsSearchIndex::open(dir.filePath("missing.index")));
}

// The log is kept short; an index that last looked before the rows it would need were deleted
// asks to be rebuilt, one that looked after them goes on.
TEST_F(GoodsSearchIndexTest, APrunedLogHasIndexesThatLookedBeforeItRebuilt) {
    for (int i = 0; i < 5; ++i)
        AddGoods(db, QStringLiteral("K-%1").arg(i), "Свеча");
    std::unique_ptr<GoodsSearchIndex> before = built();
    ASSERT_TRUE(before->catchUp(db));
    for (int i = 5; i < 10; ++i)
        AddGoods(db, QStringLiteral("K-%1").arg(i), "Свеча");
    const qint64 rows = LogRows(db);
    ASSERT_EQ(rows, 10);

    EXPECT_EQ(PruneSearchLog(db, 1000000), 0) << "nothing that old";
    EXPECT_EQ(PruneSearchLog(db, 0, 4), 4) << "at most as many as asked";
    EXPECT_EQ(LogRows(db), rows - 4);
    EXPECT_FALSE(before->catchUp(db));
    EXPECT_EQ(PruneSearchLog(db, 0), rows - 4);
    EXPECT_EQ(LogRows(db), 0);

    before.reset();
    std::unique_ptr<GoodsSearchIndex> after = built();
    ASSERT_TRUE(after->catchUp(db));
    const qint64 id = AddGoods(db, "K-10", "Лампа");
    ASSERT_TRUE(after->catchUp(db));
    EXPECT_TRUE(Names(*after, "ЛАМПА", id));
    EXPECT_EQ(after->goodsCount(), 11);
}

TEST_F(GoodsSearchIndexTest, AStoppedBuildLeavesTheIndexAsItWas) {
    {
        Transaction tx(db, TxKind::Write);
        Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME) values (next value for "
                      "GEN_MAINLIST_ID, :c, 'Фильтр')");
        for (int i = 0; i < 5000; ++i) {
            add.setParam("c", QStringLiteral("K-%1").arg(i));
            add.execute(&tx);
        }
        tx.commit();
    }
    ASSERT_TRUE(built());
    const QByteArray before = [&] {
        QFile f(file());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Stopped while the rows are read, and while they are sorted into the index.
    for (const qint64 stopAt : {qint64(1), qint64(5000 * 8 / 10)}) {
        SCOPED_TRACE(stopAt);
        std::atomic_bool stop{false};
        qint64 reported = 0;
        EXPECT_FALSE(GoodsSearchIndex::build(
            db, file(),
            [&](qint64 done, qint64 total) {
                reported = done;
                EXPECT_EQ(total, 5000);
                if (done >= stopAt)
                    stop = true;
            },
            &stop));
        EXPECT_GE(reported, stopAt);
        EXPECT_LT(reported, 5000) << "stopped before the end";
        QFile after(file());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before);
        EXPECT_FALSE(QFile::exists(file() + ".building"));
    }
}

// Names of the files made in a folder since the watch began.
class FolderWatch {
public:
    explicit FolderWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    QStringList made() {
        QStringList names;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t size; (size = read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    names << QFile::decodeName(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        return names;
    }

private:
    int fd_;
};

// A million goods need a few hundred MB of SQLite's temporary files to build the index: they are
// made in the index's own folder, not in the system's temporary one, and gone after the build.
TEST_F(GoodsSearchIndexTest, ABuildKeepsItsTemporaryFilesInTheIndexFolder) {
    {
        // Several MB of searched texts, more than SQLite keeps in memory: the build's staging
        // rows and its sorts go to files.
        Transaction tx(db, TxKind::Write);
        Query add(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZPRIMECHANIE, ZANALOGI) values "
                      "(next value for GEN_MAINLIST_ID, :c, :n, :p, :a)");
        for (int i = 0; i < 2000; ++i) {
            add.setParam("c", QStringLiteral("K-%1").arg(i));
            add.setParam("n", QStringLiteral("Фильтр %1").arg((i * 7919) % 2000));
            add.setParam("p", QString(290, QChar(u'ж' + i % 20)));
            add.setParam("a", QStringLiteral("аналог %1 ").arg(i).repeated(30).left(490));
            add.execute(&tx);
        }
        tx.commit();
    }
    QTemporaryDir systemTemp;
    ASSERT_TRUE(systemTemp.isValid());
    // Where SQLite puts temporary files it is not told otherwise about.
    sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(systemTemp.path()).data());
    QDir().mkpath(QFileInfo(file()).absolutePath());
    FolderWatch system(systemTemp.path());
    FolderWatch own(QFileInfo(file()).absolutePath());
    const bool built = GoodsSearchIndex::build(db, file());
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = nullptr;
    ASSERT_TRUE(built);
    EXPECT_EQ(system.made().join(", ").toStdString(), "")
        << "nothing in the system's temporary folder";
    const QStringList made = own.made();
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const QString& name) {
        return name.startsWith(".index-temp-");
    })) << made.join(", ").toStdString();
    EXPECT_EQ(
        QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList{QFileInfo(file()).fileName()})
        << "cleaned after the build";
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(file());
    ASSERT_TRUE(index);
    EXPECT_EQ(index->goodsCount(), 2000);
}

// Many changes made on another connection since the index last looked: the service reads them
// in the background, on a connection of its own, while the caller goes on (no index meanwhile);
// afterwards the index names exactly what an index built anew names, for every kind of change.
TEST_F(GoodsSearchIndexTest, TheServiceCatchesUpWithManyChangesInTheBackground) {
    const qint64 renamed = AddGoods(db, "R-1", "Ремень ГРМ");
    const qint64 removed = AddGoods(db, "R-2", "Колодки тормозные");
    const qint64 rebarcoded = AddGoods(db, "R-3", "Лампа H4", "4600000000017");
    GoodsSearchService service;
    service.attach(db, file(), "SYSDBA", "tallowbox");
    service.prepare();
    service.waitForBackground();
    ASSERT_TRUE(service.ready()) << service.lastFailure().toStdString();

    constexpr int added = GoodsSearchService::ChangesReadAtOnce * 4;
    {
        Database other;
        other.connect(dbPath);
        Query add(other,
                  QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do "
                                 "begin insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZSKLAD) "
                                 "values (next value for GEN_MAINLIST_ID, 'N-' || :i, 'Фильтр ' || "
                                 "mod(:i, 37), 'A-' || :i, 'Главный склад'); i = i + 1; end end")
                      .arg(added));
        add.setParamCheck(false); // ":i" is the block's own variable
        add.execute();
        other.execute(QStringLiteral("update MAINLIST set ZNAME = 'Ремень поликлиновой' where "
                                     "ID = %1")
                          .arg(renamed));
        other.execute(QStringLiteral("delete from MAINLIST where ID = %1").arg(removed));
        other.execute(QStringLiteral("update MAINLIST set ZSHTRIHCODE = '4600000000024' where "
                                     "ID = %1")
                          .arg(rebarcoded));
    }
    EXPECT_FALSE(service.ready()) << "too many changes to read in the caller's thread";
    service.waitForBackground();
    EXPECT_TRUE(service.lastFailure().isEmpty()) << service.lastFailure().toStdString();
    GoodsSearchIndex* index = service.ready();
    ASSERT_TRUE(index);
    EXPECT_FALSE(service.building()) << "caught up, not rebuilt";
    EXPECT_EQ(index->goodsCount(), added + 2);
    EXPECT_TRUE(Names(*index, "ПОЛИКЛИНОВОЙ", renamed));
    EXPECT_FALSE(Names(*index, "ГРМ", renamed));
    EXPECT_FALSE(Names(*index, "КОЛОДКИ", removed));
    EXPECT_TRUE(Names(*index, "4600000000024", rebarcoded));
    EXPECT_FALSE(Names(*index, "4600000000017", rebarcoded));

    const QString fresh = dir.filePath("fresh.index");
    ASSERT_TRUE(GoodsSearchIndex::build(db, fresh));
    std::unique_ptr<GoodsSearchIndex> rebuilt = GoodsSearchIndex::open(fresh);
    ASSERT_TRUE(rebuilt);
    for (const char* text : {"ФИЛЬТР", "ФИЛЬТР 3", "A-1", "N-99", "РЕМЕНЬ", "ЛАМПА", "ФИ", "Р"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(index->candidates(text, text), rebuilt->candidates(text, text));
    }

    // A few changes are read at once.
    const qint64 one = AddGoods(db, "K-1", "Свеча накаливания");
    index = service.ready();
    ASSERT_TRUE(index);
    EXPECT_TRUE(Names(*index, "НАКАЛИВАНИЯ", one));
}

TEST_F(GoodsSearchIndexTest, TheServiceBuildsInTheBackgroundAndThenFollowsTheDatabase) {
    const qint64 first = AddGoods(db, "K-1", "Свеча зажигания");
    GoodsSearchService service;
    service.attach(db, file(), "SYSDBA", "tallowbox");
    EXPECT_FALSE(service.ready()) << "nothing until it is built";
    service.waitForBackground();
    EXPECT_TRUE(service.lastFailure().isEmpty()) << service.lastFailure().toStdString();
    GoodsSearchIndex* index = service.ready();
    ASSERT_TRUE(index);
    EXPECT_TRUE(Names(*index, "СВЕЧА", first));
    const qint64 second = AddGoods(db, "K-2", "Свеча накаливания");
    index = service.ready();
    ASSERT_TRUE(index);
    EXPECT_TRUE(Names(*index, "НАКАЛИВАНИЯ", second));

    service.detach();

    // A database without the log, or without a part of it (made before it existed), is searched
    // without an index until the start-up adds what is missing.
    const std::vector<QStringList> olderDatabases = {
        {"drop trigger MAINLIST_SEARCH_LOG_AIUD"},
        {"drop sequence GEN_MAINLIST_SEARCH_EPOCH"},
        {"drop sequence GEN_MAINLIST_SEARCH_PRUNED"},
        {"drop trigger MAINLIST_SEARCH_LOG_AIUD", "drop index IDX_MAINLIST_SEARCH_LOG_TX",
         "drop table MAINLIST_SEARCH_LOG", "drop sequence GEN_MAINLIST_SEARCH_EPOCH",
         "drop sequence GEN_MAINLIST_SEARCH_PRUNED"},
    };
    for (const QStringList& drops : olderDatabases) {
        SCOPED_TRACE(drops.join("; ").toStdString());
        for (const QString& drop : drops)
            db.execute(drop);
        EXPECT_FALSE(HasGoodsSearchLog(db));
        GoodsSearchService older;
        older.attach(db, dir.filePath("older.index"), "SYSDBA", "tallowbox");
        EXPECT_FALSE(older.ready());
        EXPECT_FALSE(older.building());
        EXPECT_TRUE(EnsureGoodsSearchLog(db));
        EXPECT_TRUE(HasGoodsSearchLog(db));
        const qint64 before = LogRows(db);
        AddGoods(db, "K-9", "Лампа");
        EXPECT_EQ(LogRows(db), before + 1) << "the log is written again";
    }
}

} // namespace
