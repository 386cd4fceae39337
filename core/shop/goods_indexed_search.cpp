/*
 * Builds goods searches that read MAINLIST rows by lists of IDs from the workstation's search
 * index, rather than scanning every row with CONTAINING. SearchByIdsSql keeps the search's own
 * conditions and adds an ID-list marker. StreamedSearchStatement gets hits for the
 * engine-upper-cased text and attaches a moreIds closure that fills a shared ID list in growing
 * batches. IndexedSearchStatement runs that closure to the end at once. IdsSql and ReadGoodsIds
 * turn a goods statement into a query of its IDs alone.
 */
#include "goods_indexed_search.h"

#include "core/db/query.h"
#include "core/db/query_model.h"
#include "core/shop/goods_search_index.h"

#include <algorithm>
#include <memory>

namespace {

// The engine's upper() of a longer text than this is not asked for.
constexpr qsizetype LongestIndexedText = 2000;

} // namespace

QString SearchByIdsSql() {
    // The search's own conditions, limited to the IDs of one screen.
    const QString part = SearchStatement(QString()).sql;
    // The +7 skips " WHERE " itself. The slice then runs up to " order by ", so it keeps the
    // bracketed OR of conditions and drops the sort clause.
    const qsizetype where = part.indexOf(QStringLiteral(" WHERE ")) + 7;
    const qsizetype order = part.lastIndexOf(QStringLiteral(" order by "));
    return QStringLiteral("SELECT * FROM MAINLIST WHERE ID in (%1) and %2")
        .arg(QueryModel::IdListMarker, part.mid(where, order - where));
}

QString IdsSql(const QString& goodsSql, const std::vector<qint64>& among) {
    QString sql = goodsSql;
    sql.replace(QStringLiteral("SELECT * FROM MAINLIST"),
                QStringLiteral("SELECT ID FROM MAINLIST"));
    if (among.empty())
        return sql;
    QStringList ids;
    for (qint64 id : among)
        ids << QString::number(id);
    // The ID filter becomes the first condition after WHERE. For example, among {5, 9} gives "...
    // WHERE ID in (5,9) and ((ZCODE CONTAINING ...".
    const qsizetype where = sql.indexOf(QStringLiteral(" WHERE ")) + 7;
    return sql.insert(where, QStringLiteral("ID in (%1) and ").arg(ids.join(',')));
}

std::vector<qint64> ReadGoodsIds(Database& db, const QString& sql, const Params& params) {
    Query q(db, sql);
    q.setParams(params);
    std::vector<qint64> ids;
    for (q.open(); q.next();)
        ids.push_back(q.row()[0].toText().toLongLong());
    return ids;
}

GoodsStatement SearchIdsStatement(const QString& text) {
    GoodsStatement part = SearchStatement(text);
    // `sql` yields IDs only, while `sortSql` keeps the full search so that a column-title sort
    // re-sorts whole rows.
    return {IdsSql(part.sql), std::move(part.params), part.sql};
}

std::optional<GoodsStatement> StreamedSearchStatement(Database& db, GoodsSearchIndex& index,
                                                      const QString& text) {
    // Longer texts get no indexed statement. This also keeps the text within the varchar(2000)
    // cast used below.
    if (text.size() > LongestIndexedText)
        return std::nullopt;
    GoodsStatement part = SearchStatement(text);
    // The first parameter is Name_param1, which SearchStatement has already upper-cased with Qt.
    const QString upper = part.params.front().second.toText();
    // Upper-cased by the engine, as the index's texts are: "CONTAINING" compares that way.
    Query q(db, "select upper(cast(:Name_param1 as varchar(2000))) from RDB$DATABASE");
    q.setParam("Name_param1", upper);
    const QString engineUpper = q.first().value()[0].toText();
    // The engine's form is used for the text match and Qt's form for the barcode. This mirrors the
    // search, which compares ZSHTRIHCODE with Name_param1 exactly.
    std::shared_ptr<GoodsSearchHits> hits = index.hits(engineUpper, upper);
    // hits() gives none for a text that is blank once trimmed.
    if (!hits)
        return std::nullopt;
    auto ids = std::make_shared<std::vector<qint64>>();
    // The statement and the closure share `ids`, so the grid sees each batch the closure appends.
    GoodsStatement statement{SearchByIdsSql(), std::move(part.params), part.sql, ids};
    // A first part about a batch of the grid; later ones larger, for the clerk who scrolls on.
    statement.moreIds = [ids, hits, most = size_t(256)]() mutable {
        const bool more = hits->next(*ids, most);
        // Batches go 256, 512, 1024 and so on. From the seventh call onward every batch is 16384.
        most = std::min<size_t>(most * 2, 16384);
        return more;
    };
    return statement;
}

std::optional<GoodsStatement> IndexedSearchStatement(Database& db, GoodsSearchIndex& index,
                                                     const QString& text) {
    std::optional<GoodsStatement> statement = StreamedSearchStatement(db, index, text);
    if (statement) {
        while (statement->moreIds()) {
        }
        // An empty moreIds marks `ids` as whole, so the grid never asks for more.
        statement->moreIds = nullptr;
    }
    return statement;
}
