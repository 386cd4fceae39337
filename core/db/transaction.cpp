#include "transaction.h"

#include "database.h"
#include "fb_internal.h"

using namespace Firebird;

Transaction::Transaction(Database& db, TxKind kind) : db_(db), kind_(kind) {
    IAttachment* att = db.attachment();
    const int lockTimeout = db.stockLockTimeout();
    tx_ = fbi::call([&](ThrowStatusWrapper* st) {
        IXpbBuilder* tpb = fbi::util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        struct Dispose {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } dispose{tpb};
        tpb->insertTag(st, kind == TxKind::Read ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        if (kind == TxKind::Stock) {
            tpb->insertTag(st, isc_tpb_wait);
            tpb->insertInt(st, isc_tpb_lock_timeout, lockTimeout);
        } else {
            tpb->insertTag(st, isc_tpb_nowait);
        }
        return att->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
}

Transaction::~Transaction() {
    if (!tx_)
        return;
    try {
        rollback();
    } catch (const DbError&) {
        // Rolling back a transaction of a lost connection: the server drops it anyway.
    }
}

void Transaction::commit() {
    if (!tx_)
        throw DbError(QStringLiteral("Транзакция не активна"));
    fbi::call([&](ThrowStatusWrapper* st) { tx_->commit(st); });
    tx_ = nullptr;
}

void Transaction::rollback() {
    if (!tx_)
        return;
    ITransaction* t = tx_;
    tx_ = nullptr;
    try {
        fbi::call([&](ThrowStatusWrapper* st) { t->rollback(st); });
    } catch (const DbError&) {
        t->release();
        throw;
    }
}
