#include "goods_index_lists.h"

#include "core/db/query.h"
#include "core/shop/goods_schema.h"

#include <algorithm>
#include <string>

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

// How the engine orders texts: blanks at the end do not count, then byte by byte of UTF-8 (the
// code points), a text before any longer text it begins.
std::string SortKey(const QString& text) {
    std::string bytes = text.toStdString();
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.pop_back();
    return bytes;
}

struct TreeKeyRow {
    bool groupNull;
    std::string groupUp;
    bool nameNull;
    std::string nameUp;
    std::string group; // as stored: the tie-break between texts that differ in letter case
    GoodsTreeRow row;
};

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

} // namespace

const QString GoodsTreeIndexName = QStringLiteral("IDX_MAINLIST_TREE");
const QString GoodsTreeIndexDdl =
    QStringLiteral("create index IDX_MAINLIST_TREE on MAINLIST computed by (%1)").arg(TreeKey);

bool HasGoodsTreeIndex(Database& db) {
    Query q(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = :Name_param1 and "
                "coalesce(RDB$INDEX_INACTIVE, 0) = 0");
    q.setParam("Name_param1", GoodsTreeIndexName);
    return q.first().has_value();
}

bool EnsureGoodsIndexes(Database& db) {
    if (HasGoodsTreeIndex(db))
        return true;
    try {
        db.execute(GoodsTreeIndexDdl);
    } catch (const DbError&) {
        return false;
    }
    return true;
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
    // The index holds the group as stored; the statement orders by the upper-cased group.
    std::stable_sort(keys.begin(), keys.end(), [](const TreeKeyRow& a, const TreeKeyRow& b) {
        if (a.groupNull != b.groupNull)
            return a.groupNull;
        if (a.groupUp != b.groupUp)
            return a.groupUp < b.groupUp;
        if (a.nameNull != b.nameNull)
            return a.nameNull;
        if (a.nameUp != b.nameUp)
            return a.nameUp < b.nameUp;
        return a.group < b.group;
    });
    rows.reserve(keys.size());
    for (TreeKeyRow& k : keys)
        rows.push_back(std::move(k.row));
    return rows;
}

QStringList ReadGoodsNames(Database& db) {
    QStringList names;
    Query query(db, NamesSql);
    for (query.open(); query.next();)
        names.append(query.row()[0].toText());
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
