// A workstation's search index against another workstation's changes through the server: after
// every change the other workstation commits, the next search through the index gives exactly
// the goods the search statement gives, also when the index caught up while the other
// workstation's transaction was still open.
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/db/transaction.h"
#include "core/shop/goods_indexed_search.h"
#include "core/shop/goods_queries.h"
#include "core/shop/goods_search_index.h"
#include "db_fixture.h"
#include "loopback_server.h"

#include <QTemporaryDir>
#include <random>
#include <set>

namespace {

// The names mix letter case, as in "Фильтр" and "ФИЛЬТР", so the comparison also covers how each
// search path treats case.
const QStringList Names = {"Фильтр масляный", "ФИЛЬТР воздушный", "Свеча зажигания",
                           "Колодки тормозные", "Ремень ГРМ"};

// Fetches every row before reading IDs. Collecting them in a set makes the comparison ignore row
// order.
std::set<qint64> IdsOf(QueryModel& model) {
    std::set<qint64> ids;
    model.fetchAll();
    for (int i = 0; i < model.fetchedRows(); ++i)
        ids.insert(model.rowAt(i)["ID"].toText().toLongLong());
    return ids;
}

// The plain search statement without the index gives the reference set that the indexed result
// must equal.
std::set<qint64> StatementIds(Database& db, const QString& text) {
    const GoodsStatement part = SearchStatement(text);
    QueryModel model(db);
    model.setSql(part.sql);
    for (const auto& [name, value] : part.params)
        model.setParam(name, value);
    model.open();
    return IdsOf(model);
}

// When the index does not produce a statement for the text, a failure is recorded and an empty set
// is returned, so the comparison in the test fails as well.
std::set<qint64> IndexedIds(Database& db, GoodsSearchIndex& index, const QString& text) {
    const std::optional<GoodsStatement> indexed = IndexedSearchStatement(db, index, text);
    if (!indexed) {
        ADD_FAILURE() << "not through the index: " << text.toStdString();
        return {};
    }
    QueryModel model(db);
    model.setBatchSize(5);
    model.setSql(indexed->sql);
    model.setIdList(indexed->ids);
    for (const auto& [name, value] : indexed->params)
        model.setParam(name, value);
    model.open();
    return IdsOf(model);
}

TEST(SearchIndexOverServer, AnotherWorkstationsChangesAreFoundAtTheNextSearch) {
    QTemporaryDir dir;
    const QString path = ServerPrefix() + CopyTemplateDatabase(dir.path());
    Database here;
    here.connect(path);
    ASSERT_FALSE(here.usedEmbeddedFallback());
    Database other;
    other.connect(path);
    // The fixed seed repeats the same names, IDs and changes on every run, so a failing round can
    // be reproduced.
    std::mt19937 random(15);
    auto pick = [&](const QStringList& list) { return list[int(random() % list.size())]; };
    Query add(other, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZSHTRIHCODE) values (next "
                     "value for GEN_MAINLIST_ID, :c, :n, 'Bosch', :s)");
    for (int i = 0; i < 30; ++i) {
        add.setParam("c", QStringLiteral("K%1").arg(i));
        add.setParam("n", pick(Names));
        add.setParam("s", QStringLiteral("46%1").arg(i));
        add.execute();
    }
    const QString file = dir.filePath("here.index");
    // The index is built only after the 30 starting rows exist, so every later difference comes
    // from the changes made in the rounds.
    ASSERT_TRUE(GoodsSearchIndex::build(here, file));
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(file);
    ASSERT_TRUE(index);

    Query ids(other, "select ID from MAINLIST order by ID");
    Query rename(other, "update MAINLIST set ZNAME = :n where ID = :id");
    Query recode(other, "update MAINLIST set ZSHTRIHCODE = :s, ZCODE = :c where ID = :id");
    Query remove(other, "delete from MAINLIST where ID = :id");
    // The 24 rounds cycle through insert, rename, recode and delete, six of each. With 30 starting
    // rows and six inserts against six deletes, existing is never empty when an ID is drawn.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        std::vector<qint64> existing;
        for (const Row& row : ids.fetchAll())
            existing.push_back(row[0].toText().toLongLong());
        const Value id(existing[random() % existing.size()]);
        Transaction tx(other, TxKind::Write);
        switch (round % 4) {
        case 0:
            add.setParam("c", QStringLiteral("N%1").arg(round));
            add.setParam("n", pick(Names));
            add.setParam("s", QStringLiteral("47%1").arg(round));
            add.execute(&tx);
            break;
        case 1:
            rename.setParam("n", pick(Names));
            rename.setParam("id", id);
            rename.execute(&tx);
            break;
        case 2:
            recode.setParam("s", QStringLiteral("48%1").arg(round));
            recode.setParam("c", QStringLiteral("R%1").arg(round));
            recode.setParam("id", id);
            recode.execute(&tx);
            break;
        default:
            remove.setParam("id", id);
            remove.execute(&tx);
        }
        // Every third round catches up while the other transaction is still uncommitted. The
        // catch-up after the commit must still bring in the change, and the searches check it.
        if (round % 3 == 0) {
            ASSERT_TRUE(index->catchUp(here)) << "while the other transaction is open";
        }
        tx.commit();
        ASSERT_TRUE(index->catchUp(here));
        // "47<round>" and "48<round>" find the barcode written in this round by an insert or a
        // recode. The lower-case "r" is compared against the upper-case R codes.
        for (const QString& text : {QStringLiteral("фильтр"), QStringLiteral("свеча"),
                                    QStringLiteral("ГРМ"), QStringLiteral("47%1").arg(round),
                                    QStringLiteral("48%1").arg(round), QStringLiteral("r")}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(IndexedIds(here, *index, text), StatementIds(here, text));
        }
    }
}

} // namespace
