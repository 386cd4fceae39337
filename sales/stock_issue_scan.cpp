/*
 * Turns one scanned barcode into either a change of current master or a written issue line. A
 * seller card is looked up first, outside any transaction; a part is then handled inside one stock
 * transaction that locks the master's seller rows, reads today's line for the part with its lock,
 * and either adds a piece or creates the line through PROCTRASHOD. The optional pause hook runs
 * between those reads and the write. The result tells the window what happened and which line to
 * select.
 */
#include "sales/stock_issue_scan.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

#include <optional>

namespace {

// A function-local static holds the hook; it is empty until SetScanPause sets it.
std::function<void()>& Pause() {
    static std::function<void()> pause;
    return pause;
}

// Every text comparison is upper-cased on both sides, so "bosch" and "BOSCH" find the same line;
// the lock covers the row that is found.
const QString LineSql = QStringLiteral(
    "SELECT * FROM TRASHOD WHERE (upper(MASTER)=:Name_param1) and (RDATA=:Name_param2) and "
    "(upper(ZNAMES)=:Name_param3) and (upper(ZBRAND)=:Name_param4) and "
    "(upper(ZCODE)=:Name_param5) with lock");

// The tail of the PROCTRASHOD call after the line's ID, fifteen parameters in the procedure's
// order.
const QString WriteParams = QStringLiteral(
    ",:Name_param1,:Name_param2,:Name_param3,:Name_param4,:Name_param5,:Name_param6,"
    ":Name_param7,:Name_param8,:Name_param9,:Name_param10,:Name_param11,:Name_param12,"
    ":Name_param13,:Name_param14,:Name_param15)");

// The card's master: the seller of the last row whose barcode is `code` (upper-cased).
std::optional<QString> MasterOfCard(Database& db, const QString& code) {
    Query cards(db, "SELECT * FROM PRODAVCI WHERE upper(PRIMECHANIE)=:Name_param1");
    cards.setParam("Name_param1", code);
    std::optional<QString> master;
    // The loop runs to the end, so with several matching cards the last row read wins.
    for (cards.open(); cards.next();)
        master = cards.row()["PRODAVEC"].toText();
    return master;
}

// The text of a goods field as the line keeps it: an empty text, never NULL, so that the next
// scan's upper-cased comparison finds the line again.
Value Text(const Row& row, const char* column) {
    return row[column].toText();
}

} // namespace

void SetScanPause(std::function<void()> pause) {
    Pause() = std::move(pause);
}

ScanResult ScanIssueBarcode(Database& db, const QString& master, const QString& barcode,
                            const QDate& today) {
    // The code is compared upper-cased and without surrounding spaces, so " ab12 " looks for
    // "AB12".
    const QString code = barcode.trimmed().toUpper();
    ScanResult result;
    if (code.isEmpty())
        return result;
    // A card is checked before the current master, so scanning a card works even when no master is
    // set yet.
    if (std::optional<QString> card = MasterOfCard(db, code)) {
        result.outcome = ScanOutcome::Master;
        result.master = *card;
        return result;
    }
    if (master.isEmpty()) {
        result.outcome = ScanOutcome::NoMaster;
        return result;
    }

    Transaction tx(db, TxKind::Stock);
    Query goods(db, "SELECT * FROM MAINLIST WHERE upper(ZSHTRIHCODE)=:Name_param1");
    goods.setParam("Name_param1", code);
    // Only the first goods row with this barcode is used when several share it.
    const std::optional<Row> part = goods.first(&tx);
    if (!part) {
        result.outcome = ScanOutcome::UnknownBarcode;
        return result;
    }
    // A line that does not exist yet cannot be locked: the master's own rows stand in for it.
    Query masterRows(db, "select ID from PRODAVCI where upper(PRODAVEC) = :Name_param1 with lock");
    masterRows.setParam("Name_param1", master.toUpper());
    // An empty result means the master's name no longer matches any seller, so nothing is written.
    if (masterRows.fetchAll(&tx).empty()) {
        result.outcome = ScanOutcome::MasterGone;
        return result;
    }

    Query line(db, LineSql);
    line.setParams({{"Name_param1", master.toUpper()},
                    {"Name_param2", today},
                    {"Name_param3", (*part)["ZNAME"].toText().toUpper()},
                    {"Name_param4", (*part)["ZBRAND"].toText().toUpper()},
                    {"Name_param5", (*part)["ZCODE"].toText().toUpper()}});
    const std::optional<Row> stored = line.first(&tx);
    // Runs after both locked reads and before either write.
    if (const auto& pause = Pause())
        pause();

    if (stored) {
        const Row& s = *stored;
        result.outcome = ScanOutcome::AddedPiece;
        result.line = s["ID"].toInt();
        // One piece on top of the stored quantity: 2,5 becomes 3,5.
        result.quantity = s["ZCOUNT"].toDecimal() + Decimal(1);
        // Cut after two decimals, as the line card shows the same sum.
        const Decimal sum = (s["PRODCENA"].toDecimal() * result.quantity).truncated(2);
        Query write(db,
                    "execute procedure PROCTRASHOD(" + QString::number(result.line) + WriteParams);
        // Every stored value is written back unchanged except the quantity and the sum.
        write.setParams({{"Name_param1", s["ZNAMES"]},
                         {"Name_param2", s["ZBRAND"]},
                         {"Name_param3", s["ZCODE"]},
                         {"Name_param4", s["ZANALOGI"]},
                         {"Name_param5", s["ZAUTO"]},
                         {"Name_param6", result.quantity},
                         {"Name_param7", s["ZAKCENA"]},
                         {"Name_param8", s["PRODCENA"]},
                         {"Name_param9", sum},
                         {"Name_param10", s["EDOPLATI"]},
                         {"Name_param11", s["SCODE"]},
                         {"Name_param12", s["RDATA"]},
                         {"Name_param13", s["MASTER"]},
                         {"Name_param14", s["PRIMECHANIE"]},
                         {"Name_param15", s["ZSKLAD"]}});
        write.execute(&tx);
    } else {
        const Row& g = *part;
        result.outcome = ScanOutcome::NewLine;
        result.quantity = Decimal(1);
        // The ID -1 asks the procedure for a new line, with quantity 1 and sum equal to the sale
        // price.
        Query write(db, "execute procedure PROCTRASHOD(-1" + WriteParams);
        write.setParams({{"Name_param1", Text(g, "ZNAME")},
                         {"Name_param2", Text(g, "ZBRAND")},
                         {"Name_param3", Text(g, "ZCODE")},
                         {"Name_param4", Text(g, "ZANALOGI")},
                         {"Name_param5", Text(g, "ZAUTO")},
                         {"Name_param6", result.quantity},
                         {"Name_param7", g["ZZAKCENA"].toDecimal()},
                         {"Name_param8", g["ZPRODCENA"].toDecimal()},
                         {"Name_param9", g["ZPRODCENA"].toDecimal()},
                         {"Name_param10", Text(g, "ZODOPLATI")},
                         {"Name_param11", Text(g, "ZSHTRIHCODE")},
                         {"Name_param12", today},
                         {"Name_param13", master},
                         {"Name_param14", Text(g, "ZPRIMECHANIE")},
                         {"Name_param15", Text(g, "ZSKLAD")}});
        write.execute(&tx);
        // The same locked query is run again to learn the new line's ID; if it finds nothing, the
        // result's line stays 0.
        if (const std::optional<Row> made = line.first(&tx))
            result.line = (*made)["ID"].toInt();
    }
    tx.commit();
    return result;
}
