#include "goods_index_lists.h"

#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/goods_schema.h"
#include "core/shop/goods_search_index.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// The key of IDX_MAINLIST_TREE. The engine uses the index only for this very expression.
const QString TreeKey =
    QStringLiteral("iif(ZNAMEPHOTOS is null, 'N', 'G' || ZNAMEPHOTOS) || ascii_char(1) || "
                   "iif(ZNAME is null, 'N', 'G' || upper(ZNAME))");

// The marks "N" (NULL) and "G" (a text) are letters: Firebird 3 finds no index key that begins
// with a control character through a range bound.
const QString TreeSql =
    QStringLiteral(
        "execute block returns (ZNAMEPHOTOS varchar(500), GROUP_UP varchar(500), ZNAME "
        "varchar(300), NAME_UP varchar(300)) as "
        "declare v_key varchar(803); "
        "declare v_from varchar(804) = ''; "
        "begin "
        "  while (1 = 1) do begin "
        "    select first 1 %1, ZNAMEPHOTOS, upper(ZNAMEPHOTOS), ZNAME, upper(ZNAME) from MAINLIST "
        "      where %1 >= :v_from order by %1 "
        "      into :v_key, :ZNAMEPHOTOS, :GROUP_UP, :ZNAME, :NAME_UP; "
        "    if (row_count = 0) then leave; "
        "    suspend; "
        "    v_from = trim(trailing from v_key) || ascii_char(1); "
        "  end "
        "end")
        .arg(TreeKey);

// One row per distinct group text as stored: a jump past all the names of each.
const QString GroupsSql =
    QStringLiteral(
        "execute block returns (ZNAMEPHOTOS varchar(500), GROUP_UP varchar(500)) as "
        "declare v_key varchar(803); "
        "declare v_from varchar(804) = ''; "
        "begin "
        "  while (1 = 1) do begin "
        "    select first 1 %1, ZNAMEPHOTOS, upper(ZNAMEPHOTOS) from MAINLIST "
        "      where %1 >= :v_from order by %1 into :v_key, :ZNAMEPHOTOS, :GROUP_UP; "
        "    if (row_count = 0) then leave; "
        "    suspend; "
        "    v_from = iif(ZNAMEPHOTOS is null, 'N', 'G' || ZNAMEPHOTOS) || ascii_char(2); "
        "  end "
        "end")
        .arg(TreeKey);

// The distinct upper-cased names of one group: the keys that begin with the group's part.
const QString GroupNamesSql =
    QStringLiteral(
        "execute block (V_PREFIX varchar(502) = :Name_param1) returns (ZNAME varchar(300), "
        "NAME_UP varchar(300)) as "
        "declare v_key varchar(803); "
        "declare v_from varchar(804); "
        "begin "
        "  v_from = V_PREFIX; "
        "  while (1 = 1) do begin "
        "    select first 1 %1, ZNAME, upper(ZNAME) from MAINLIST where %1 >= :v_from "
        "      order by %1 into :v_key, :ZNAME, :NAME_UP; "
        "    if (row_count = 0) then leave; "
        "    if (not (v_key starting with V_PREFIX)) then leave; "
        "    suspend; "
        "    v_from = trim(trailing from v_key) || ascii_char(1); "
        "  end "
        "end")
        .arg(TreeKey);

// NULL first, as the distinct of the statement gives it; then one jump per upper-cased name.
const QString NamesSql =
    QStringLiteral("execute block returns (ZNAME varchar(300)) as "
                   "declare v_from varchar(301) = ''; "
                   "begin "
                   "  if (exists(select 1 from MAINLIST where upper(ZNAME) is null)) then begin "
                   "    ZNAME = null; "
                   "    suspend; "
                   "  end "
                   "  while (1 = 1) do begin "
                   "    select first 1 upper(ZNAME) from MAINLIST where upper(ZNAME) >= :v_from "
                   "      order by upper(ZNAME) into :ZNAME; "
                   "    if (row_count = 0) then leave; "
                   "    suspend; "
                   "    v_from = trim(trailing from ZNAME) || ascii_char(1); "
                   "  end "
                   "end");

// Up to V_COUNT distinct upper-cased names from V_START on, one jump each.
const QString NamesPartSql =
    QStringLiteral("execute block (V_START varchar(301) = :Name_param1, V_COUNT integer = "
                   ":Name_param2) returns (ZNAME varchar(300)) as "
                   "declare v_from varchar(301); "
                   "declare v_read integer = 0; "
                   "begin "
                   "  v_from = V_START; "
                   "  while (v_read < V_COUNT) do begin "
                   "    select first 1 upper(ZNAME) from MAINLIST where upper(ZNAME) >= :v_from "
                   "      order by upper(ZNAME) into :ZNAME; "
                   "    if (row_count = 0) then leave; "
                   "    suspend; "
                   "    v_read = v_read + 1; "
                   "    v_from = trim(trailing from ZNAME) || ascii_char(1); "
                   "  end "
                   "end");

// A text as the engine orders it: its UTF-8 bytes without the blanks at the end, which do not
// count (see CompareEngineTexts).
std::string SortKey(const QString& text) {
    std::string bytes = text.toStdString();
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.pop_back();
    return bytes;
}

// How the engine orders texts of SortKey depends on how it reads. A sort pads the shorter text
// with blanks, so a text comes after a longer one it begins when the longer one goes on with a
// character below the blank (a line break, a tab), before it otherwise. Walking an index, it
// goes by the bytes of the keys, which hold no blanks at the end: a text before every longer one
// it begins. Both are byte by byte of UTF-8 (the code points) up to there.
enum class TextOrder { Padded, Bytes };

int CompareEngineTexts(std::string_view a, std::string_view b, TextOrder order) {
    const size_t common = std::min(a.size(), b.size());
    if (const int byBytes = std::memcmp(a.data(), b.data(), common))
        return byBytes;
    if (a.size() == b.size())
        return 0;
    int longer = 1;
    if (order == TextOrder::Padded) {
        const std::string_view rest = (a.size() > b.size() ? a : b).substr(common);
        // Not blanks only: blanks at the end were taken off.
        const unsigned char next = static_cast<unsigned char>(rest[rest.find_first_not_of(' ')]);
        longer = next < ' ' ? -1 : 1;
    }
    return a.size() > b.size() ? longer : -longer;
}

// The order the engine gives the rows of "SELECT ... FROM MAINLIST [WHERE <condition>] order by
// <key>" in: by the bytes where its plan walks an index for the order, padded where it sorts.
TextOrder OrderOfStatement(Database& db, const QString& condition, const QString& key,
                           const Params& params) {
    QString sql = QStringLiteral("SELECT ID FROM MAINLIST");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    Query query(db, sql + QStringLiteral(" order by ") + key);
    query.setParams(params);
    return query.plan().contains(QLatin1String(" ORDER ")) ? TextOrder::Bytes : TextOrder::Padded;
}

struct TreeKeyRow {
    bool groupNull;
    std::string groupUp;
    bool nameNull;
    std::string nameUp;
    std::string group; // as stored: the tie-break between texts that differ in letter case
    GoodsTreeRow row;
};

// The order of GroupTreeSql, which the engine sorts: the upper-cased group, then the upper-cased
// name (NULL first, texts padded); the group as stored parts texts that tie in letter case.
void SortTreeKeys(std::vector<TreeKeyRow>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const TreeKeyRow& a, const TreeKeyRow& b) {
        if (a.groupNull != b.groupNull)
            return a.groupNull;
        if (const int order = CompareEngineTexts(a.groupUp, b.groupUp, TextOrder::Padded))
            return order < 0;
        if (a.nameNull != b.nameNull)
            return a.nameNull;
        if (const int order = CompareEngineTexts(a.nameUp, b.nameUp, TextOrder::Padded))
            return order < 0;
        return a.group < b.group;
    });
}

// The keys of one group text's distinct names (`group`: a `later` row), appended to `keys`; the
// upper-cased group is left empty, the same for all of them.
void ReadGroupKeys(Database& db, const GoodsTreeRow& group, std::vector<TreeKeyRow>& keys) {
    Query query(db, GroupNamesSql);
    query.setParam("Name_param1", group.groupsNull ? QStringLiteral("N\x01")
                                                   : QStringLiteral("G") + group.groups + u'\x01');
    for (query.open(); query.next();) {
        const Row& r = query.row();
        keys.push_back({group.groupsNull,
                        {},
                        r[0].isNull(),
                        SortKey(r[1].toText()),
                        group.groups.toStdString(),
                        GoodsTreeRow{r[0].toText(), group.groups}});
    }
}

// Names read from the index (by their bytes) put in the order the statement's sort gives them;
// the NULL name (`nullFirst`) stays first.
void SortNamesPadded(QStringList& names, bool nullFirst) {
    std::stable_sort(names.begin() + (nullFirst ? 1 : 0), names.end(),
                     [](const QString& a, const QString& b) {
                         return CompareEngineTexts(SortKey(a), SortKey(b), TextOrder::Padded) < 0;
                     });
}

// The columns of MAINLIST as the goods grids read them, and their types for an execute block.
struct Column {
    const char* name;
    const char* type;
};
constexpr Column MainlistColumns[] = {
    {"ID", "integer"},
    {"ZCODE", "varchar(200)"},
    {"ZNAME", "varchar(300)"},
    {"ZANALOGI", "varchar(500)"},
    {"ZAUTO", "varchar(300)"},
    {"ZBRAND", "varchar(200)"},
    {"ZPOSTAVKA", "varchar(200)"},
    {"ZDATE", "date"},
    {"ZCOUNT", "numeric(18,2)"},
    {"ZZAKCENA", "numeric(18,2)"},
    {"ZPRODCENA", "numeric(18,2)"},
    {"ZSUMA", "numeric(18,2)"},
    {"ZODOPLATI", "varchar(10)"},
    {"ZPRIMECHANIE", "varchar(300)"},
    {"ZPHOTOS", "varchar(10)"},
    {"ZNAMEPHOTOS", "varchar(500)"},
    {"ZNUMNKL", "varchar(100)"},
    {"ZSKLAD", "varchar(200)"},
    {"ZSHTRIHCODE", "varchar(50)"},
    {"PHOTO1", "blob sub_type 0"},
    {"PHOTO2", "blob sub_type 0"},
    {"PHOTO3", "blob sub_type 0"},
    {"PHOTO4", "blob sub_type 0"},
};

// The declared type of a column of MAINLIST, or of upper() of one.
QString ColumnType(const QString& key) {
    QString column = key.toUpper();
    if (column.startsWith(QLatin1String("UPPER(")) && column.endsWith(u')'))
        column = column.mid(6, column.size() - 7);
    for (const Column& c : MainlistColumns)
        if (column == QLatin1String(c.name))
            return QString::fromLatin1(c.type);
    throw DbError(QStringLiteral("Нет такого столбца товара: %1").arg(key));
}

QString NameListBlock(bool warehouse) {
    QString outputs, names, into;
    for (const Column& c : MainlistColumns) {
        const QString sep = outputs.isEmpty() ? QString() : QStringLiteral(", ");
        outputs += sep + c.name + " " + c.type;
        names += sep + c.name;
        into += sep + ":" + c.name;
    }
    // Names are visited in the order of "order by ZNAME"; a name is read only when its text
    // contains what was typed. Rows of one name may differ in blanks at the end (the index
    // and "=" do not tell them apart), which matters only for a typed text that ends in one.
    return QStringLiteral(
               "execute block (V_NAME varchar(8191) = :Name_param%1) returns (%2) as "
               "declare v_key varchar(300); "
               "declare v_from varchar(301) = ''; "
               "declare v_spaced smallint; "
               "begin "
               "  v_spaced = iif(char_length(V_NAME) > char_length(trim(trailing from "
               "V_NAME)), 1, 0); "
               "  while (1 = 1) do begin "
               "    select first 1 ZNAME from MAINLIST where ZNAME >= :v_from order by ZNAME "
               "      into :v_key; "
               "    if (row_count = 0) then leave; "
               "    if (v_key containing V_NAME or v_spaced = 1) then "
               "      for select %3 from MAINLIST where ZNAME = :v_key and ZNAME containing "
               ":V_NAME%4 into %5 do suspend; "
               "    v_from = trim(trailing from v_key) || ascii_char(1); "
               "  end "
               "end")
        .arg(warehouse ? QStringLiteral(", V_SKLAD varchar(8191) = :Name_param2") : QString(),
             outputs, names,
             warehouse ? QStringLiteral(" and upper(ZSKLAD) = :V_SKLAD") : QString(), into);
}

// A statement "SELECT * FROM MAINLIST [WHERE <condition>] order by <key>" taken apart.
struct OrderedGoods {
    QString condition; // empty: every goods row
    QString key;       // a column, or upper() of one
};

std::optional<OrderedGoods> SplitOrderedGoods(const QString& sql) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+MAINLIST(?:\\s+where\\s+(.+?))?\\s+order\\s+"
                       "by\\s+([A-Z_][A-Z0-9_]*|upper\\([A-Z_][A-Z0-9_]*\\))\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(sql);
    if (!match.hasMatch())
        return std::nullopt;
    static const QRegularExpression order(QStringLiteral("\\border\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (order.match(match.captured(1)).hasMatch())
        return std::nullopt; // an order inside the condition: not a form read here
    return OrderedGoods{match.captured(1), match.captured(2)};
}

// A key as the engine orders it: NULL first, then texts by SortKey, numbers and dates by value.
struct SortItem {
    qint64 id;
    bool null;
    std::string text;
    Decimal number;
    qint64 whole; // integers, days of dates, milliseconds of moments
};

SortItem MakeSortItem(qint64 id, const Value& key) {
    SortItem item{id, key.isNull(), {}, Decimal(), 0};
    switch (key.type()) {
    case Value::Type::Text:
        item.text = SortKey(key.toText());
        break;
    case Value::Type::Decimal:
        item.number = key.toDecimal();
        break;
    case Value::Type::Integer:
        item.whole = key.toInt();
        break;
    case Value::Type::Date:
        item.whole = key.toDate().toJulianDay();
        break;
    case Value::Type::DateTime:
        item.whole = key.toDateTime().toMSecsSinceEpoch();
        break;
    case Value::Type::Null:
    case Value::Type::Blob:
        break;
    }
    return item;
}

// The IDs of sorted keys, in their order.
template <class Keys> std::vector<qint64> IdsOf(const Keys& keys) {
    std::vector<qint64> ids;
    ids.reserve(keys.size());
    for (const auto& key : keys)
        ids.push_back(key.id);
    return ids;
}

std::vector<qint64> SortedIds(std::vector<SortItem> items, TextOrder textOrder) {
    std::sort(items.begin(), items.end(), [textOrder](const SortItem& a, const SortItem& b) {
        if (a.null != b.null)
            return a.null;
        if (const int order = CompareEngineTexts(a.text, b.text, textOrder))
            return order < 0;
        if (a.number != b.number)
            return a.number < b.number;
        if (a.whole != b.whole)
            return a.whole < b.whole;
        return a.id < b.id;
    });
    return IdsOf(items);
}

// Text keys of goods sorted as the engine orders them, ties by ID. The texts lie side by side in
// one buffer; a prefix of eight bytes, padded as the order pads, decides most comparisons without
// reading them.
class TextKeys {
public:
    explicit TextKeys(TextOrder order) : order_(order) {}
    void reserve(size_t size) { keys_.reserve(size); }
    void add(qint64 id, std::optional<std::string_view> text) {
        Key key{0, id, uint32_t(texts_.size()), 0, !text};
        if (text) {
            texts_.append(*text);
            key.size = uint32_t(text->size());
            const unsigned char pad = order_ == TextOrder::Padded ? ' ' : 0;
            for (size_t b = 0; b < 8; ++b)
                key.prefix = key.prefix << 8 |
                             (b < text->size() ? static_cast<unsigned char>((*text)[b]) : pad);
        }
        keys_.push_back(key);
    }
    std::vector<qint64> sortedIds() {
        std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) {
            if (a.null != b.null)
                return a.null;
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            if (const int order = CompareEngineTexts(textOf(a), textOf(b), order_))
                return order < 0;
            return a.id < b.id;
        });
        return IdsOf(keys_);
    }

private:
    struct Key {
        uint64_t prefix;
        qint64 id;
        uint32_t at;
        uint32_t size;
        bool null;
    };
    std::string_view textOf(const Key& key) const {
        return std::string_view(texts_).substr(key.at, key.size);
    }
    TextOrder order_;
    std::string texts_;
    std::vector<Key> keys_;
};

} // namespace

const QString GoodsTreeIndexName = QStringLiteral("IDX_MAINLIST_TREE");
const QString GoodsTreeIndexDdl =
    QStringLiteral("create index IDX_MAINLIST_TREE on MAINLIST computed by (%1)").arg(TreeKey);

const WalkedColumn WalkedGoodsColumns[3] = {{"ZPRODCENA", "IDX_MAINLIST_ZPRODCENA"},
                                            {"ZZAKCENA", "IDX_MAINLIST_ZZAKCENA"},
                                            {"ZCOUNT", "IDX_MAINLIST_ZCOUNT"}};

namespace {

bool HasIndex(Database& db, const QString& name) {
    Query q(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = :Name_param1 and "
                "coalesce(RDB$INDEX_INACTIVE, 0) = 0");
    q.setParam("Name_param1", name);
    return q.first().has_value();
}

const WalkedColumn* WalkedColumnOf(const QString& key) {
    for (const WalkedColumn& c : WalkedGoodsColumns)
        if (key.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The first `wanted` of the sorted `hits` in the order of the column's index (ties by ID), or
// nothing when the walk passes `mostVisits` goods first. Walked to the end, the whole list.
std::optional<std::vector<qint64>> WalkFirstHits(Database& db, const WalkedColumn& column,
                                                 const std::vector<qint64>& hits, size_t wanted,
                                                 size_t mostVisits) {
    Query walk(db,
               QStringLiteral("SELECT ID FROM MAINLIST PLAN (MAINLIST ORDER %1) order by %2, ID")
                   .arg(QLatin1String(column.index), QLatin1String(column.column)));
    std::vector<qint64> first;
    size_t visits = 0;
    for (walk.open(); walk.next();) {
        const qint64 id = walk.row()[0].toInt();
        if (std::binary_search(hits.begin(), hits.end(), id)) {
            first.push_back(id);
            if (first.size() >= wanted)
                return first;
        }
        if (++visits >= mostVisits)
            return std::nullopt;
    }
    return first;
}

} // namespace

bool HasGoodsTreeIndex(Database& db) {
    return HasIndex(db, GoodsTreeIndexName);
}

bool EnsureGoodsIndexes(Database& db) {
    std::vector<std::pair<QString, QString>> wanted = {{GoodsTreeIndexName, GoodsTreeIndexDdl}};
    for (const WalkedColumn& c : WalkedGoodsColumns)
        wanted.emplace_back(QLatin1String(c.index),
                            QStringLiteral("create index %1 on MAINLIST (%2, ID)")
                                .arg(QLatin1String(c.index), QLatin1String(c.column)));
    bool all = true;
    for (const auto& [name, ddl] : wanted) {
        if (HasIndex(db, name))
            continue;
        try {
            db.execute(ddl);
        } catch (const DbError&) {
            all = false;
        }
    }
    return all;
}

std::vector<GoodsTreeRow> ReadGroupTreeRows(Database& db) {
    std::vector<GoodsTreeRow> rows;
    if (!HasGoodsTreeIndex(db)) {
        Query query(db, GroupTreeSql);
        for (query.open(); query.next();)
            rows.push_back({query.row()[0].toText(), query.row()[1].toText()});
        return rows;
    }
    std::vector<TreeKeyRow> keys;
    Query query(db, TreeSql);
    for (query.open(); query.next();) {
        const Row& r = query.row();
        keys.push_back({r[0].isNull(), SortKey(r[1].toText()), r[2].isNull(),
                        SortKey(r[3].toText()), r[0].toText().toStdString(),
                        GoodsTreeRow{r[2].toText(), r[0].toText()}});
    }
    SortTreeKeys(keys);
    rows.reserve(keys.size());
    for (TreeKeyRow& k : keys)
        rows.push_back(std::move(k.row));
    return rows;
}

std::vector<GoodsTreeRow> ReadGroupTreeRowsLater(Database& db) {
    if (!HasGoodsTreeIndex(db))
        return ReadGroupTreeRows(db);
    std::vector<TreeKeyRow> groups;
    Query query(db, GroupsSql);
    for (query.open(); query.next();) {
        const Row& r = query.row();
        groups.push_back({r[0].isNull(),
                          SortKey(r[1].toText()),
                          false,
                          {},
                          r[0].toText().toStdString(),
                          GoodsTreeRow{{}, r[0].toText(), true, r[0].isNull()}});
    }
    SortTreeKeys(groups);
    std::vector<GoodsTreeRow> rows;
    for (size_t from = 0; from < groups.size();) {
        size_t to = from + 1;
        while (to < groups.size() && groups[to].groupNull == groups[from].groupNull &&
               groups[to].groupUp == groups[from].groupUp)
            ++to;
        if (to == from + 1) {
            rows.push_back(groups[from].row);
        } else {
            // Texts that tie in the tree's order: their names interleave, read them now.
            std::vector<TreeKeyRow> keys;
            for (size_t g = from; g < to; ++g)
                ReadGroupKeys(db, groups[g].row, keys);
            SortTreeKeys(keys);
            for (TreeKeyRow& k : keys)
                rows.push_back(std::move(k.row));
        }
        from = to;
    }
    return rows;
}

std::vector<GoodsTreeNode> ReadSubgroupNames(Database& db, const std::vector<GoodsTreeRow>& later) {
    std::vector<GoodsTreeRow> rows;
    for (const GoodsTreeRow& row : later) {
        if (!row.later) {
            rows.push_back(row);
            continue;
        }
        std::vector<TreeKeyRow> keys;
        ReadGroupKeys(db, row, keys);
        SortTreeKeys(keys);
        for (TreeKeyRow& k : keys)
            rows.push_back(std::move(k.row));
    }
    return GoodsTreeNames(rows);
}

QStringList ReadGoodsNames(Database& db) {
    QStringList names;
    bool nullFirst = false;
    Query query(db, NamesSql);
    for (query.open(); query.next();) {
        nullFirst = nullFirst || (names.isEmpty() && query.row()[0].isNull());
        names.append(query.row()[0].toText());
    }
    SortNamesPadded(names, nullFirst);
    return names;
}

std::optional<GoodsStatement> SortedIdListStatement(Database& db, const GoodsStatement& statement) {
    const std::optional<OrderedGoods> parts = SplitOrderedGoods(statement.sql);
    if (!parts)
        return std::nullopt;
    QString keys = QStringLiteral("SELECT ID, %1 FROM MAINLIST").arg(parts->key);
    if (!parts->condition.isEmpty())
        keys += QStringLiteral(" WHERE ") + parts->condition;
    std::vector<SortItem> items;
    Query q(db, keys);
    q.setParams(statement.params);
    for (q.open(); q.next();)
        items.push_back(MakeSortItem(q.row()[0].toInt(), q.row()[1]));
    // The condition read again with the rows: a row changed meanwhile is left out as the
    // statement would leave it out.
    QString rows =
        QStringLiteral("SELECT * FROM MAINLIST WHERE ID in (%1)").arg(QueryModel::IdListMarker);
    if (!parts->condition.isEmpty())
        rows += QStringLiteral(" and (%1)").arg(parts->condition);
    GoodsStatement sorted{rows, statement.params, statement.sql};
    sorted.ids = std::make_shared<const std::vector<qint64>>(SortedIds(
        std::move(items), OrderOfStatement(db, parts->condition, parts->key, statement.params)));
    return sorted;
}

void ReadGoodsByIds(Database& db, const std::vector<qint64>& ids, const QStringList& columns,
                    const std::function<void(const Row&)>& take) {
    std::vector<qint64> ordered = ids;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    const QString list = columns.join(QStringLiteral(", "));
    // Where the IDs lie close together the whole range between the first and the last of a part
    // is read (the others left out): a row of a range costs the engine about a third of a row
    // found by its ID. Elsewhere each ID is looked up in its index by a block that takes the IDs
    // as one text: an "ID in (...)" list is tested against every one of its values at each row,
    // some ten times the cost of the look-up.
    constexpr qint64 DenseSpan = 3;
    constexpr qsizetype MostListBytes = 8000;
    QString types, into;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        types += QStringLiteral(", K%1 %2").arg(i).arg(ColumnType(columns[i]));
        into += QStringLiteral(", :K%1").arg(i);
    }
    const QString block =
        QStringLiteral(
            "execute block (V_IDS varchar(8191) character set ascii = :Name_param1) returns (ID "
            "integer%1) as "
            "declare v_at integer = 1; "
            "declare v_comma integer; "
            "begin "
            "  while (v_at < char_length(V_IDS)) do begin "
            "    v_comma = position(',', V_IDS, v_at); "
            "    ID = cast(substring(V_IDS from v_at for v_comma - v_at) as integer); "
            "    v_at = v_comma + 1; "
            "    select %2 from MAINLIST where ID = :ID into %3; "
            "    if (row_count > 0) then suspend; "
            "  end "
            "end")
            .arg(types, list, into.mid(2));
    Query byList(db, block);
    Query byRange(db, QStringLiteral("SELECT ID, %1 FROM MAINLIST WHERE ID between :Name_param1 "
                                     "and :Name_param2")
                          .arg(list));
    for (size_t from = 0; from < ordered.size();) {
        size_t to = std::min(ordered.size(), from + size_t(QueryModel::MaxIdChunk));
        const qint64 first = ordered[from], last = ordered[to - 1];
        if (last - first + 1 <= qint64(to - from) * DenseSpan) {
            byRange.setParam("Name_param1", first);
            byRange.setParam("Name_param2", last);
            size_t at = from;
            for (byRange.open(); byRange.next();) {
                const qint64 id = byRange.row()[0].toInt();
                at = size_t(std::lower_bound(ordered.begin() + qsizetype(at),
                                             ordered.begin() + qsizetype(to), id) -
                            ordered.begin());
                if (at < to && ordered[at] == id)
                    take(byRange.row());
            }
            byRange.close();
        } else {
            QString ids;
            for (to = from; to < ordered.size() && ids.size() < MostListBytes - 24; ++to)
                ids += QString::number(ordered[to]) + u',';
            byList.setParam("Name_param1", ids);
            for (byList.open(); byList.next();)
                take(byList.row());
            byList.close();
        }
        from = to;
    }
}

std::optional<SortedGoodsIds> SortGoodsIds(Database& db, const std::vector<qint64>& ids,
                                           const QString& orderedSql, GoodsSearchIndex* index,
                                           const GoodsSortWalk& walk) {
    const std::optional<OrderedGoods> parts = SplitOrderedGoods(orderedSql);
    if (!parts)
        return std::nullopt;
    auto whole = [](std::vector<qint64> sorted) {
        return SortedGoodsIds{std::make_shared<std::vector<qint64>>(std::move(sorted)), {}};
    };
    std::vector<SortItem> items;
    items.reserve(ids.size());
    const QString column = parts->key.toUpper();
    if (column == QLatin1String("ID")) {
        // The key is the ID itself: nothing to read.
        for (qint64 id : ids)
            items.push_back({id, false, {}, Decimal(), id});
        return whole(SortedIds(std::move(items), TextOrder::Bytes));
    }
    const TextOrder textOrder = OrderOfStatement(db, parts->condition, parts->key, {});
    std::vector<qint64> ordered = ids;
    std::sort(ordered.begin(), ordered.end());
    if (index) {
        TextKeys keys(textOrder);
        keys.reserve(ordered.size());
        // An index file that cannot be read leaves the keys to the database.
        bool kept = false;
        try {
            kept = index->readSortKeys(column, ordered, [&](qint64 id, const char* key, int size) {
                keys.add(id, key ? std::optional<std::string_view>(std::in_place, key, size_t(size))
                                 : std::nullopt);
            });
        } catch (const std::runtime_error&) {
            kept = false;
        }
        if (kept)
            return whole(keys.sortedIds());
    }
    auto sortAll = [&db, key = parts->key, textOrder](const std::vector<qint64>& hits) {
        std::vector<SortItem> read;
        read.reserve(hits.size());
        ReadGoodsByIds(db, hits, {key}, [&](const Row& row) {
            read.push_back(MakeSortItem(row[0].toInt(), row[1]));
        });
        return SortedIds(std::move(read), textOrder);
    };
    const WalkedColumn* walked = WalkedColumnOf(parts->key);
    if (!walked || ordered.size() < walk.fewestHits || !HasIndex(db, QLatin1String(walked->index)))
        return whole(sortAll(ordered));
    std::optional<std::vector<qint64>> first =
        WalkFirstHits(db, *walked, ordered, walk.firstPart, walk.mostVisits);
    if (!first)
        return whole(sortAll(ordered));
    SortedGoodsIds sorted{std::make_shared<std::vector<qint64>>(std::move(*first)), {}};
    if (sorted.ids->size() < walk.firstPart)
        return sorted; // walked to the end: every hit still there
    // The rest: all of them sorted, less those shown already (a price changed meanwhile may put
    // one of the rest before the last of them; none is shown twice or left out).
    sorted.more = [sortAll, hits = std::move(ordered), list = sorted.ids]() {
        const std::unordered_set<qint64> shown(list->begin(), list->end());
        for (qint64 id : sortAll(hits))
            if (!shown.count(id))
                list->push_back(id);
        return false;
    };
    return sorted;
}

QStringList ReadGoodsNamesPart(Database& db, const QString* after, int count) {
    QStringList names;
    QString from;
    std::string afterKey;
    bool nullFirst = false;
    if (!after) {
        // NULL first, as the distinct of the statement gives it.
        Query null(db, "select first 1 1 from MAINLIST where upper(ZNAME) is null");
        nullFirst = null.first().has_value();
        if (nullFirst)
            names.append(QString());
    } else {
        afterKey = SortKey(*after);
        from = QString::fromStdString(afterKey) + u'\x01';
    }
    // The index gives the names by their bytes; the statement sorts them padded, which puts a
    // name that goes on after another with a character below the blank before it. Such names
    // follow the other at once in the index, so a part takes them all with it and ends only
    // before a name that comes after all it holds; the part after leaves out those it took.
    std::string last; // the last name of the part in the statement's order
    int taken = 0;
    Query query(db, NamesPartSql);
    for (;;) {
        const int wanted = std::max(count - taken, 0) + 1; // one more: where the part may end
        query.setParam("Name_param1", from);
        query.setParam("Name_param2", wanted);
        int read = 0;
        bool ended = false;
        QString name;
        for (query.open(); query.next();) {
            ++read;
            name = query.row()[0].toText();
            std::string key = SortKey(name);
            if (after && CompareEngineTexts(key, afterKey, TextOrder::Padded) < 0)
                continue;
            const bool within = taken > 0 && CompareEngineTexts(key, last, TextOrder::Padded) < 0;
            if (taken >= count && !within) {
                ended = true;
                break;
            }
            names.append(name);
            ++taken;
            if (!within)
                last = std::move(key);
        }
        query.close();
        if (ended || read < wanted)
            break;
        from = QString::fromStdString(SortKey(name)) + u'\x01';
    }
    SortNamesPadded(names, nullFirst);
    return names;
}

GoodsStatement IndexedNameListStatement(const QString& name, const QString& warehouse) {
    GoodsStatement part = NameListStatement(name, warehouse);
    return {NameListBlock(WarehouseChosen(warehouse)), std::move(part.params), part.sql};
}

GoodsStatement FirstScreenSearchStatement(const QString& text) {
    GoodsStatement part = SearchStatement(text);
    QString sql = part.sql;
    const qsizetype order = sql.lastIndexOf(QStringLiteral(" order by upper(ZNAME)"));
    sql.insert(order, QStringLiteral(" PLAN (MAINLIST ORDER IDX_MAINLIST_ZNAME_UP)"));
    return {sql, std::move(part.params), part.sql};
}

GoodsStatement ExactSearchStatement(const QString& text) {
    return {QStringLiteral("SELECT * FROM MAINLIST WHERE ((upper(ZSHTRIHCODE)=:Name_param1) and "
                           "(ZSHTRIHCODE=:Name_param1)) or ((upper(ZCODE)=:Name_param1) and "
                           "(ZCODE CONTAINING :Name_param1)) order by upper(ZNAME)"),
            {{"Name_param1", text.toUpper()}}};
}

void SetGoodsStatement(QueryModel& model, const GoodsStatement& statement) {
    model.setSql(statement.sql);
    model.setIdList(statement.ids);
    if (statement.moreIds)
        model.setIdListGrowth(statement.moreIds);
    for (const auto& [name, value] : statement.params)
        model.setParam(name, value);
}
