#pragma once

#include "core/db/decimal.h"

#include <QDate>
#include <QString>
#include <functional>

class Database;

// What one barcode scanned at the stock issue journal did.
enum class ScanOutcome {
    Nothing,        // an empty field: nothing looked up
    Master,         // a master's card: `master` is the new current master
    NoMaster,       // a part before any master card: nothing written
    MasterGone,     // the current master is no longer among the sellers: nothing written
    UnknownBarcode, // no goods row has this barcode: nothing written
    NewLine,        // the master's first piece of this part today
    AddedPiece      // one more piece on the master's line of today
};

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Nothing;
    QString master;   // Master: the name on the card
    qint64 line = 0;  // NewLine, AddedPiece: the line's ID
    Decimal quantity; // NewLine, AddedPiece: the line's quantity now
};

// Takes a scanned barcode. A master card (a seller whose "Штрихкод" holds it, the last one when
// several do) wins over a goods barcode. A part then adds one piece to the current master's line
// of `today` for that part (same name, brand and code, letter case ignored), or starts the line
// with the goods row's values, quantity 1 and sum = sale price.
//
// The lookup and the write run in one transaction that waits for locks: the master's rows of
// PRODAVCI are locked first, so two workstations scanning for one master are served one after
// the other and the second sees the first one's line; the line itself is read with its lock, so
// a correction saved meanwhile cannot overwrite the piece. Two scans at once add two pieces to
// one line, never two lines and never one piece. The stored quantity is read as a number, so 2,5
// becomes 3,5; the sum is the sale price times it, cut after two decimals as the line card cuts.
// The goods row is only read. A database failure throws DbError and writes nothing.
ScanResult ScanIssueBarcode(Database& db, const QString& master, const QString& barcode,
                            const QDate& today);

// Runs between the locked reads and the write of every scan. Unset in the program; tests widen
// the gap that a missing lock would show in.
void SetScanPause(std::function<void()> pause);
