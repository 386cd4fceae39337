// The lists read by index jumps against the statements they replace, side by side on generated
// catalogues full of look-alikes: names and groups that differ only in letter case or in blanks,
// groups without "#", empty texts and NULLs, Cyrillic and Latin. Equal rows in equal order are
// required; where the replaced statement itself leaves the order open (rows whose sort keys
// tie), its rows are put in one of the orders it may give and the lists must then agree.
#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/db/transaction.h"
#include "core/shop/goods_index_lists.h"
#include "core/shop/goods_indexed_search.h"
#include "core/shop/goods_queries.h"
#include "core/shop/goods_search_index.h"
#include "core/shop/goods_tree.h"
#include "db_fixture.h"
#include "tools/demo_catalogue.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

namespace {

// Texts chosen to tie, nearly tie or sort apart in every way the engine may treat them.
const std::vector<std::optional<QString>>& NamePool() {
    static const std::vector<std::optional<QString>> pool = {
        QStringLiteral("Масло моторное"),
        QStringLiteral("МАСЛО МОТОРНОЕ"),
        QStringLiteral("масло моторное"),
        QStringLiteral("Масло моторное "),
        QStringLiteral(" Масло"),
        QStringLiteral("Масло"),
        QStringLiteral("Maslo"),
        QStringLiteral("MASLO"),
        QStringLiteral("Фильтр масляный"),
        QStringLiteral("фильтр"),
        QStringLiteral("Свеча"),
        QStringLiteral("Свеча зажигания"),
        QStringLiteral("Свеча\tзажигания"),
        QStringLiteral("ab"),
        QStringLiteral("Ab"),
        QStringLiteral("aB c"),
        QStringLiteral("Ёлка"),
        QStringLiteral("ёлка"),
        QStringLiteral("Ежик"),
        QStringLiteral(""),
        std::nullopt,
    };
    return pool;
}

const std::vector<std::optional<QString>>& GroupPool() {
    static const std::vector<std::optional<QString>> pool = {
        QStringLiteral("Общая#Общая"),
        QStringLiteral("общая#общая"),
        QStringLiteral("Общая#Общая "),
        QStringLiteral("Общая#Масла"),
        QStringLiteral("Общая#масла"),
        QStringLiteral("Масла"),
        QStringLiteral("масла"),
        QStringLiteral("Масла\tмоторные"),
        QStringLiteral("Авто#"),
        QStringLiteral("#Пусто"),
        QStringLiteral("А#Б#В"),
        QStringLiteral("Oils#Synthetic"),
        QStringLiteral(""),
        QStringLiteral(" "),
        std::nullopt,
    };
    return pool;
}

const QStringList Warehouses = {"Главный склад", "Склад №2", "главный склад"};

Value Text(const std::optional<QString>& text) {
    return text ? Value(*text) : Value();
}

// Goods rows written by `db` in one transaction: `count` new ones, then `updates` rows given
// another name and group, then `deletes` rows removed (both picked among the existing ones).
void ChangeCatalogue(Database& db, std::mt19937& random, int count, int updates = 0,
                     int deletes = 0) {
    const auto& names = NamePool();
    const auto& groups = GroupPool();
    auto pick = [&](size_t size) { return size_t(random() % size); };
    Transaction tx(db, TxKind::Write);
    Query insert(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZBRAND, ZAUTO, ZPRIMECHANIE, "
                     "ZNAMEPHOTOS, ZSKLAD, ZSHTRIHCODE, ZCOUNT, ZANALOGI, ZZAKCENA, ZPRODCENA, "
                     "ZODOPLATI, ZDATE) values (next value for GEN_MAINLIST_ID, :c, :n, :b, :a, "
                     ":p, :g, :w, :s, :q, :an, :zc, :pc, :cur, :d)");
    // Texts that tie but for letter case or blanks at the end, or go on after a common start
    // with a character below the blank; prices and dates that tie, are negative or NULL (chosen
    // by the row's number: the random draws stay those of catalogues without them).
    const std::optional<QString> analogues[] = {QStringLiteral("A1 B2"),
                                                QStringLiteral("a1 b2"),
                                                QStringLiteral("A1 B2  "),
                                                QStringLiteral("A1"),
                                                QStringLiteral("A1\tB2"),
                                                QString(),
                                                std::nullopt};
    const std::optional<QString> currencies[] = {QStringLiteral("лей"), QStringLiteral("USD"),
                                                 QStringLiteral("usd"), QStringLiteral("Лей"),
                                                 std::nullopt};
    auto price = [](int i) {
        return i % 6 == 0 ? Value() : Value(Decimal::fromScaled((i * 37 % 23 - 7) * 5, 1));
    };
    for (int i = 0; i < count; ++i) {
        QString code = QStringLiteral("K%1-%2").arg(random() % 1000).arg(i);
        if (i % 7 == 3)
            code = code.toLower();
        insert.setParam("c", code);
        insert.setParam("n", Text(names[pick(names.size())]));
        insert.setParam("b",
                        QStringLiteral("Brand%1%2").arg(random() % 7).arg(i % 8 == 5 ? "  " : ""));
        insert.setParam("an", Text(analogues[i % std::size(analogues)]));
        insert.setParam("zc", price(i));
        insert.setParam("pc", price(i * 5 + 1));
        insert.setParam("cur", Text(currencies[i % std::size(currencies)]));
        insert.setParam("d", i % 5 == 0 ? Value() : Value(QDate(2024, 1 + i % 3, 1 + i % 4)));
        // Shelves that tie but for blanks at the end, or differ in letter case (by the row's
        // number: the random draws stay those of catalogues without them).
        insert.setParam("a", random() % 3 ? Value(QStringLiteral("%1 %2%3")
                                                      .arg(i % 4 == 1 ? "полка" : "Полка")
                                                      .arg(random() % 5)
                                                      .arg(i % 5 == 2 ? "  " : ""))
                                          : Value());
        const QString notes[] = {
            QStringLiteral("масло в подарок"), QStringLiteral("масло в подарок\nи фильтр"),
            QStringLiteral("масло в подарок  "), QStringLiteral("Масло в подарок"),
            QStringLiteral("масло в подарок\t")};
        insert.setParam("p", random() % 4 ? Value() : Value(notes[i % std::size(notes)]));
        insert.setParam("g", Text(groups[pick(groups.size())]));
        insert.setParam("w", Warehouses[int(pick(size_t(Warehouses.size())))]);
        insert.setParam("s", QString::number(4000000 + random() % 100));
        insert.setParam("q", Decimal(int(random() % 4)));
        insert.execute(&tx);
    }
    std::vector<qint64> ids;
    Query all(db, "select ID from MAINLIST");
    for (const Row& row : all.fetchAll(&tx))
        ids.push_back(row[0].toText().toLongLong());
    std::shuffle(ids.begin(), ids.end(), random);
    Query update(db, "update MAINLIST set ZNAME = :n, ZNAMEPHOTOS = :g, ZCODE = lower(ZCODE), "
                     "ZZAKCENA = -ZZAKCENA where ID = :id");
    Query remove(db, "delete from MAINLIST where ID = :id");
    size_t next = 0;
    for (int i = 0; i < updates && next < ids.size(); ++i, ++next) {
        update.setParam("n", Text(names[pick(names.size())]));
        update.setParam("g", Text(groups[pick(groups.size())]));
        update.setParam("id", Value(ids[next]));
        update.execute(&tx);
    }
    for (int i = 0; i < deletes && next < ids.size(); ++i, ++next) {
        remove.setParam("id", Value(ids[next]));
        remove.execute(&tx);
    }
    tx.commit();
}

// How the engine orders texts: blanks at the end left out, then byte by byte of UTF-8.
std::string SortKey(const Value& v) {
    std::string bytes = v.toText().toStdString();
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.pop_back();
    return bytes;
}

// A text as the engine's sort compares it (a walk along an index goes by SortKey's bytes): the
// shorter one padded with blanks to the length of the longer.
struct PaddedText {
    std::string bytes;
    friend bool operator<(const PaddedText& a, const PaddedText& b) {
        const size_t size = std::max(a.bytes.size(), b.bytes.size());
        std::string x = a.bytes, y = b.bytes;
        x.resize(size, ' ');
        y.resize(size, ' ');
        return x < y;
    }
};

// Position of each goods row in a natural read of the table (the order of its records).
std::map<QString, size_t> RecordOrder(Database& db) {
    std::map<QString, size_t> order;
    Query q(db, "select ID from MAINLIST");
    for (q.open(); q.next();)
        order.emplace(q.row()[0].toText(), order.size());
    return order;
}

std::string TreeText(const std::vector<GoodsTreeNode>& nodes, int depth = 0) {
    std::ostringstream out;
    for (const GoodsTreeNode& node : nodes)
        out << std::string(size_t(depth) * 2, ' ') << int(node.kind) << " ["
            << node.text.toStdString() << "]\n"
            << TreeText(node.children, depth + 1);
    return out.str();
}

// The tree of the replaced statement: its rows (with the ID beside them, to know each row's
// record), checked to come in the order of their sort keys, then with each run of tied keys put
// in the order of the group as stored and the record, one of the orders the statement may give.
// Without `orderTies`, the rows of the statement itself as it gives them (the engine's sort may
// give ties in another order once the rows carry their IDs).
std::vector<GoodsTreeNode> TreeOfTheStatement(Database& db, bool orderTies = true) {
    const QString sql = GroupTreeSql;
    const QString withId =
        QString(sql).replace("select ZNAME,ZNAMEPHOTOS from", "select ZNAME,ZNAMEPHOTOS,ID from");
    EXPECT_NE(withId, sql);
    struct Item {
        bool groupNull, nameNull;
        PaddedText groupKey, nameKey;
        std::string group;
        size_t record;
        GoodsTreeRow row;
    };
    const std::map<QString, size_t> records = RecordOrder(db);
    std::vector<Item> items;
    Query q(db, orderTies ? withId : sql);
    for (q.open(); q.next();) {
        const Row& r = q.row();
        items.push_back({r[1].isNull(),
                         r[0].isNull(),
                         {SortKey(Value(r[1].toText().toUpper()))},
                         {SortKey(Value(r[0].toText().toUpper()))},
                         r[1].toText().toStdString(),
                         orderTies ? records.at(r[2].toText()) : 0,
                         GoodsTreeRow{r[0].toText(), r[1].toText()}});
    }
    auto key = [](const Item& i) {
        return std::tuple(!i.groupNull, i.groupKey, !i.nameNull, i.nameKey);
    };
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        return key(a) < key(b);
    })) << "the engine orders as the comparison here says";
    if (orderTies)
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            return std::tuple_cat(key(a), std::tuple(a.group, a.record)) <
                   std::tuple_cat(key(b), std::tuple(b.group, b.record));
        });
    std::vector<GoodsTreeRow> rows;
    for (const Item& i : items)
        rows.push_back(i.row);
    return BuildGoodsTree(rows);
}

QStringList NamesOfTheStatement(Database& db) {
    QStringList names;
    Query q(db, GoodsNamesSql);
    for (q.open(); q.next();)
        names.append(q.row()[0].toText());
    return names;
}

// A text without the blanks at its end: texts that differ only there are one name to distinct.
QStringList WithoutTrailingBlanks(QStringList list) {
    for (QString& s : list)
        while (s.endsWith(' '))
            s.chop(1);
    return list;
}

// The rows of a goods statement as texts: the sort keys of the statement's order (`orderBy`) in
// the order the rows came, and every row (all columns but pictures) sorted by key and ID.
struct Listing {
    std::vector<std::string> keys;
    std::vector<std::string> rows;
};
Listing ListOf(const std::vector<Row>& rows, const QString& orderBy, bool upperKey) {
    Listing out;
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const Row& r : rows) {
        std::string key = SortKey(upperKey ? Value(r[orderBy].toText().toUpper()) : r[orderBy]);
        std::string text = r["ID"].toText().rightJustified(8, '0').toStdString();
        for (const char* column :
             {"ZCODE", "ZNAME", "ZANALOGI", "ZAUTO", "ZBRAND", "ZDATE", "ZCOUNT", "ZPRIMECHANIE",
              "ZNAMEPHOTOS", "ZSKLAD", "ZSHTRIHCODE"})
            text += "|" +
                    (r[column].isNull() ? std::string("<null>") : r[column].toText().toStdString());
        out.keys.push_back(key);
        keyed.emplace_back(key, text);
    }
    std::sort(keyed.begin(), keyed.end());
    for (auto& k : keyed)
        out.rows.push_back(k.second);
    return out;
}

Listing List(Database& db, const GoodsStatement& statement, const QString& orderBy,
             bool upperKey = false) {
    Query q(db, statement.sql);
    q.setParams(statement.params);
    return ListOf(q.fetchAll(), orderBy, upperKey);
}

// The same for a statement over a list of IDs, read the way the goods grid reads it.
Listing ListByIds(Database& db, const GoodsStatement& statement, const QString& orderBy,
                  bool upperKey = true) {
    QueryModel model(db);
    model.setBatchSize(7);
    SetGoodsStatement(model, statement);
    model.open();
    model.fetchAll();
    std::vector<Row> rows;
    for (int i = 0; i < model.fetchedRows(); ++i)
        rows.push_back(model.rowAt(i));
    return ListOf(rows, orderBy, upperKey);
}

// The tree with every subgroup left for later read as the clerk would open it.
void OpenEverySubgroup(Database& db, std::vector<GoodsTreeNode>& nodes) {
    for (GoodsTreeNode& node : nodes) {
        if (!node.later.empty()) {
            EXPECT_TRUE(node.children.empty());
            node.children = ReadSubgroupNames(db, node.later);
            node.later.clear();
        }
        OpenEverySubgroup(db, node.children);
    }
}

// The columns of the goods grid, each a title the clerk may click.
const char* const GridFields[] = {"ID",           "ZNAME",  "ZCODE",      "ZBRAND",    "ZANALOGI",
                                  "ZAUTO",        "ZCOUNT", "ZZAKCENA",   "ZPRODCENA", "ZODOPLATI",
                                  "ZPRIMECHANIE", "ZSKLAD", "ZSHTRIHCODE"};

// Search texts: in names, codes, shelves, notes and brands; letter case; blanks around; a
// quote; Cyrillic Ё; a barcode (compared whole); texts too short for the index.
const char* const SearchTexts[] = {
    "масл",
    "МАСЛ",
    "k1-",
    "K12",
    "олка 3",
    "brand3",
    "ёлк",
    "ЁЛКА",
    " масло ",
    "Масло ",
    "масло в подарок",
    "нет такого",
    "4000042",
    "40000",
    "\"ab",
    "ab",
    "а",
    "А",
    "k",
    "м",
    "ё",
    "2",
    "b c",
    "Свеча з",
    "масло моторное",
    "полка 1",
    "фильтр масляный",
    "зажигания",
    "ЛКА",
    " ",
};

struct Catalogue {
    unsigned seed;
    int goods;
};

void PrintTo(const Catalogue& c, std::ostream* out) {
    *out << "seed " << c.seed << ", " << c.goods << " goods";
}

class GoodsIndexListsTest : public DbTest, public ::testing::WithParamInterface<Catalogue> {
protected:
    void ExpectSameLists(const char* when, GoodsSearchIndex* index = nullptr) {
        SCOPED_TRACE(when);
        if (index)
            ExpectSameSearchThroughTheIndex(*index);
        EXPECT_EQ(TreeText(BuildGoodsTree(ReadGroupTreeRows(db))),
                  TreeText(TreeOfTheStatement(db)));

        std::vector<GoodsTreeNode> lazy = BuildGoodsTree(ReadGroupTreeRowsLater(db));
        OpenEverySubgroup(db, lazy);
        EXPECT_EQ(TreeText(lazy), TreeText(TreeOfTheStatement(db))) << "opened as needed";

        const QStringList names = ReadGoodsNames(db);
        EXPECT_EQ(WithoutTrailingBlanks(names), WithoutTrailingBlanks(NamesOfTheStatement(db)));
        for (int part : {1, 2, 3, 7, 400}) {
            QStringList inParts = ReadGoodsNamesPart(db, nullptr, part);
            for (QStringList next = inParts; next.size() >= part;) {
                next = ReadGoodsNamesPart(db, &inParts.last(), part);
                inParts += next;
            }
            EXPECT_EQ(inParts, names) << "read " << part << " at a time";
        }

        ExpectSameSortedLists(index);

        // The search's exact hits: the rows of the whole search whose barcode or code is the
        // text, in the same order.
        QStringList texts = {"4000042", "k1-1", "нет такого", "масло"};
        Query some(db, "select first 5 ZCODE, ZSHTRIHCODE from MAINLIST order by ID desc");
        for (const Row& row : some.fetchAll())
            texts << row[0].toText().toLower() << row[1].toText();
        for (const QString& text : texts) {
            SCOPED_TRACE("search [" + text.toStdString() + "]");
            const QString upper = text.toUpper();
            const Listing whole = List(db, SearchStatement(text), "ZNAME", true);
            Listing expected;
            for (size_t i = 0; i < whole.rows.size(); ++i) {
                const QStringList fields = QString::fromStdString(whole.rows[i]).split('|');
                if (fields[1].toUpper() == upper || fields[11] == upper)
                    expected.rows.push_back(whole.rows[i]);
            }
            const GoodsStatement walking = FirstScreenSearchStatement(text);
            EXPECT_EQ(walking.sortSql, SearchStatement(text).sql);
            const Listing walked = List(db, walking, "ZNAME", true);
            EXPECT_EQ(walked.keys, whole.keys);
            EXPECT_EQ(walked.rows, whole.rows);
            const Listing exact = List(db, ExactSearchStatement(text), "ZNAME", true);
            EXPECT_EQ(exact.rows, expected.rows);
            EXPECT_TRUE(std::is_sorted(exact.keys.begin(), exact.keys.end()));
        }

        for (const QString& warehouse : {AllWarehouses, QStringLiteral("Главный склад")}) {
            for (const char* typed :
                 {"масл", "МАСЛ", "а", "Ab", "b c", "Масло ", "ё", "Ё", "нет такого", "o", " "}) {
                SCOPED_TRACE(warehouse.toStdString() + " / [" + typed + "]");
                const QString name = QString::fromUtf8(typed);
                const GoodsStatement part = NameListStatement(name, warehouse);
                const GoodsStatement fast = IndexedNameListStatement(name, warehouse);
                EXPECT_EQ(fast.sortSql, part.sql);
                const Listing expected = List(db, part, "ZNAME");
                const Listing actual = List(db, fast, "ZNAME");
                EXPECT_EQ(actual.keys, expected.keys);
                EXPECT_EQ(actual.rows, expected.rows);
            }
        }
    }

    // Lists sorted by their IDs and keys give the rows of the statements they replace: the tree's
    // names of every warehouse or one, each re-sorted by every column title, the name list, the
    // goods list, and a search result's IDs (some no longer there) sorted by every title.
    void ExpectSameSortedLists(GoodsSearchIndex* index) {
        std::vector<GoodsStatement> statements;
        for (const std::optional<QString>& name : NamePool())
            for (const QString& warehouse : {AllWarehouses, QStringLiteral("главный склад")})
                statements.push_back(TreeNameStatement(name.value_or(QString()), warehouse));
        statements.push_back(TreeNameStatement(QStringLiteral("нет такого"), AllWarehouses));
        for (const GoodsStatement& statement :
             {TreeNameStatement(QStringLiteral("масло моторное"), AllWarehouses),
              NameListStatement(QStringLiteral("масл"), AllWarehouses),
              GoodsListStatement(QStringLiteral("Склад №2"))}) {
            statements.push_back(statement);
            for (const char* field : GridFields)
                statements.push_back({SortedSql(statement.sql, field).value(), statement.params});
        }
        for (const GoodsStatement& statement : statements) {
            SCOPED_TRACE(statement.sql.toStdString() + " / " +
                         (statement.params.empty()
                              ? std::string()
                              : statement.params.front().second.toText().toStdString()));
            const QString key = statement.sql.section(QStringLiteral(" order by "), -1);
            const bool upper = key.startsWith(QStringLiteral("upper("));
            const QString field = upper ? key.mid(6).chopped(1) : key;
            const std::optional<GoodsStatement> sorted = SortedIdListStatement(db, statement);
            ASSERT_TRUE(sorted);
            EXPECT_EQ(sorted->sortSql, statement.sql);
            const Listing expected = List(db, statement, field, upper);
            const Listing actual = ListByIds(db, *sorted, field, upper);
            EXPECT_EQ(actual.keys, expected.keys);
            EXPECT_EQ(actual.rows, expected.rows);
        }
        EXPECT_FALSE(SortedIdListStatement(db, {"select * from MAINLIST where ZCODE = 'A'", {}}))
            << "no order: not a form read by IDs";

        for (const char* text : {"масл", "нет такого"}) {
            const GoodsStatement search = SearchStatement(QString::fromUtf8(text));
            std::vector<qint64> found = ReadGoodsIds(db, IdsSql(search.sql), search.params);
            std::reverse(found.begin(), found.end());
            // Read as a range of IDs (close together), or by their list (one far away, and
            // deleted meanwhile).
            std::vector<qint64> far = found;
            far.push_back(1000000);
            std::vector<const char*> fields(std::begin(GridFields), std::end(GridFields));
            fields.push_back("ZDATE");
            std::vector<GoodsSearchIndex*> keySources = {nullptr};
            if (index)
                keySources.push_back(index);
            // A price or the stock of many IDs: the first part found along the column's index,
            // the rest sorted as the grid reaches it; the walk to the end; a walk given up.
            const std::pair<GoodsSortWalk, const char*> walks[] = {
                {GoodsSortWalk{}, ""},
                {GoodsSortWalk{0, 3, 1000000}, ", the first 3 walked"},
                {GoodsSortWalk{0, 100000, 1000000}, ", walked to the end"},
                {GoodsSortWalk{0, 3, 2}, ", the walk given up"}};
            for (const auto& [ids, how] : {std::pair{found, "close"}, std::pair{far, "far"}})
                for (const char* field : fields)
                    for (GoodsSearchIndex* keys : keySources)
                        for (const auto& [walk, walked] : walks) {
                            if (ids.size() > found.size() && field != std::string("ZAUTO") &&
                                field != std::string("ZCOUNT") && !keys)
                                continue; // read by the list: a text and a number are enough
                            const bool walkable = field == std::string("ZPRODCENA") ||
                                                  field == std::string("ZZAKCENA") ||
                                                  field == std::string("ZCOUNT");
                            if (*walked && (!walkable || keys))
                                continue;
                            SCOPED_TRACE(
                                std::string(text) + " by " + field + ", " + how +
                                (keys ? ", keys of the search index" : ", keys of the database") +
                                walked);
                            const QString sql = SortedSql(search.sql, field).value();
                            const std::optional<SortedGoodsIds> sortedIds =
                                SortGoodsIds(db, ids, sql, keys, walk);
                            ASSERT_TRUE(sortedIds);
                            if (std::string(walked) == ", the first 3 walked" && ids.size() > 3) {
                                EXPECT_TRUE(sortedIds->more) << "the rest left for later";
                            }
                            GoodsStatement byIds{SearchByIdsSql(), search.params, sql};
                            byIds.ids = sortedIds->ids;
                            byIds.moreIds = sortedIds->more;
                            const Listing expected = List(db, {sql, search.params}, field);
                            const Listing actual = ListByIds(db, byIds, field, false);
                            EXPECT_EQ(actual.keys, expected.keys);
                            EXPECT_EQ(actual.rows, expected.rows);
                        }
        }
    }

    // The search through the workstation's index gives the search's rows in its order; a text
    // the index cannot narrow is left to the other statements.
    void ExpectSameSearchThroughTheIndex(GoodsSearchIndex& index) {
        QStringList texts;
        for (const char* text : SearchTexts)
            texts << QString::fromUtf8(text);
        Query some(db, "select first 3 ZCODE, ZSHTRIHCODE, ZNAME from MAINLIST order by ID desc");
        for (const Row& row : some.fetchAll())
            texts << row[0].toText().toLower() << row[1].toText() << row[2].toText();
        for (const QString& text : texts) {
            SCOPED_TRACE("indexed search [" + text.toStdString() + "]");
            const std::optional<GoodsStatement> indexed = IndexedSearchStatement(db, index, text);
            const std::optional<GoodsStatement> streamed = StreamedSearchStatement(db, index, text);
            if (text.trimmed().isEmpty()) {
                EXPECT_FALSE(indexed) << "nothing to look for";
                EXPECT_FALSE(streamed);
                continue;
            }
            ASSERT_TRUE(indexed);
            ASSERT_TRUE(streamed);
            EXPECT_FALSE(indexed->moreIds) << "whole";
            EXPECT_EQ(indexed->sortSql, SearchStatement(text).sql);
            EXPECT_EQ(streamed->sortSql, SearchStatement(text).sql);
            const Listing whole = List(db, SearchStatement(text), "ZNAME", true);
            const Listing found = ListByIds(db, *indexed, "ZNAME");
            EXPECT_EQ(found.keys, whole.keys);
            EXPECT_EQ(found.rows, whole.rows);
            const Listing grown = ListByIds(db, *streamed, "ZNAME");
            EXPECT_EQ(grown.keys, whole.keys) << "read as the list grows";
            EXPECT_EQ(grown.rows, whole.rows);
            EXPECT_EQ(*streamed->ids, *indexed->ids);
            // The index names the search's goods: those it names are hits, but for blanks
            // around a text, which it leaves out of what it looks for.
            if (text == text.trimmed()) {
                EXPECT_EQ(indexed->ids->size(), whole.rows.size());
            }
        }
    }
};

TEST_P(GoodsIndexListsTest, GiveWhatTheStatementsGiveAlsoAfterAnotherWorkstationsChanges) {
    const Catalogue c = GetParam();
    ASSERT_TRUE(HasGoodsTreeIndex(db));
    ASSERT_TRUE(HasGoodsSearchLog(db));
    std::mt19937 random(c.seed);
    ChangeCatalogue(db, random, c.goods);
    const QString file = dir.filePath("search/goods.index");
    ASSERT_TRUE(GoodsSearchIndex::build(db, file));
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(file);
    ASSERT_TRUE(index);
    ASSERT_TRUE(index->catchUp(db));
    ExpectSameLists("as generated", index.get());

    Database other;
    other.connect(dbPath);
    ChangeCatalogue(other, random, c.goods / 4 + 1, c.goods / 5, c.goods / 5);
    ASSERT_TRUE(index->catchUp(db));
    ExpectSameLists("after another connection's inserts, updates and deletes", index.get());
    other.disconnect();
}

INSTANTIATE_TEST_SUITE_P(Catalogues, GoodsIndexListsTest,
                         ::testing::Values(Catalogue{1, 0}, Catalogue{2, 1}, Catalogue{3, 12},
                                           Catalogue{4, 60}, Catalogue{5, 300}, Catalogue{6, 700}),
                         [](const ::testing::TestParamInfo<Catalogue>& info) {
                             return QStringLiteral("Seed%1Goods%2")
                                 .arg(info.param.seed)
                                 .arg(info.param.goods)
                                 .toStdString();
                         });

// The search through the index on a catalogue like a shop's (long shared words, codes in the
// makers' styles, shelves, notes naming cars, analogues), for every kind of text a clerk types:
// the same rows in the same order as the search statement, whole and as the grid grows the list.
class GoodsSearchOnAShopsCatalogueTest : public DbTest {
protected:
    Template databaseTemplate() const override { return Template::Schema; }
};

TEST_F(GoodsSearchOnAShopsCatalogueTest, TheIndexGivesTheSearchsRowsForEveryKindOfText) {
    GenerateDemoCatalogue(db, 1500, 31);
    ASSERT_TRUE(EnsureGoodsSearchLog(db));
    const QString file = dir.filePath("search/goods.index");
    ASSERT_TRUE(GoodsSearchIndex::build(db, file));
    std::unique_ptr<GoodsSearchIndex> index = GoodsSearchIndex::open(file);
    ASSERT_TRUE(index);
    ASSERT_TRUE(index->catchUp(db));
    QStringList texts = {"фильтр",
                         "Фильтр масляный",
                         "octavia a5",
                         "полка а",
                         "применимость",
                         "а",
                         "k",
                         "ab",
                         "1.9 tdi",
                         "ъъ",
                         "жжжщ",
                         "2",
                         "-",
                         "skoda",
                         "Полка Б-1"};
    Query some(db,
               "select first 2 skip 700 ZCODE, ZSHTRIHCODE, ZANALOGI from MAINLIST order by ID");
    for (const Row& row : some.fetchAll())
        texts << row[0].toText().toLower() << row[1].toText() << row[2].toText().section(',', 0, 0);
    int found = 0;
    texts.removeIf([](const QString& text) { return text.trimmed().isEmpty(); });
    for (const QString& text : texts) {
        SCOPED_TRACE("search [" + text.toStdString() + "]");
        const Listing whole = List(db, SearchStatement(text), "ZNAME", true);
        const std::optional<GoodsStatement> streamed = StreamedSearchStatement(db, *index, text);
        ASSERT_TRUE(streamed);
        const Listing grown = ListByIds(db, *streamed, "ZNAME");
        EXPECT_EQ(grown.keys, whole.keys);
        EXPECT_EQ(grown.rows, whole.rows);
        EXPECT_EQ(streamed->ids->size(), whole.rows.size()) << "no goods named that are no hit";
        found += whole.rows.empty() ? 0 : 1;
    }
    EXPECT_GE(found, texts.size() - 3) << "texts a shop's catalogue holds";
}

using GoodsTreeIndexTest = DbTest;
using GoodsTreeIndexTest = DbTest;

TEST_F(GoodsTreeIndexTest, AnOlderDatabaseGetsTheIndexAndIsReadTheOldWayUntilThen) {
    std::mt19937 random(11);
    ChangeCatalogue(db, random, 80);
    db.execute("drop index " + GoodsTreeIndexName);
    ASSERT_FALSE(HasGoodsTreeIndex(db));
    // Without the index, the statement itself (ties as it gives them).
    EXPECT_EQ(TreeText(BuildGoodsTree(ReadGroupTreeRows(db))),
              TreeText(TreeOfTheStatement(db, false)));
    const std::string expected = TreeText(TreeOfTheStatement(db));

    EXPECT_TRUE(EnsureGoodsIndexes(db));
    EXPECT_TRUE(HasGoodsTreeIndex(db));
    EXPECT_EQ(TreeText(BuildGoodsTree(ReadGroupTreeRows(db))), expected) << "with it";
    EXPECT_TRUE(EnsureGoodsIndexes(db)) << "once there, nothing to do";
}

TEST_F(GoodsTreeIndexTest, TheTreeWalksTheIndexInsteadOfSortingEveryRow) {
    // Reading the tree must not read every row: far fewer records are fetched than the table
    // holds (the statistics of this attachment count each record read).
    std::mt19937 random(12);
    ChangeCatalogue(db, random, 2050);
    auto reads = [&] {
        Query q(db, "select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from "
                    "MON$RECORD_STATS r join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID "
                    "where a.MON$ATTACHMENT_ID = current_connection");
        return q.first().value()[0].toText().toLongLong();
    };
    const qint64 before = reads();
    const std::vector<GoodsTreeRow> rows = ReadGroupTreeRows(db);
    const qint64 tree = reads() - before;
    EXPECT_FALSE(rows.empty());
    EXPECT_LT(tree, 2050 / 2) << "records read for " << rows.size() << " keys";
    const qint64 beforeNames = reads();
    EXPECT_FALSE(ReadGoodsNames(db).isEmpty());
    EXPECT_LT(reads() - beforeNames, 2050 / 10);
}

} // namespace
