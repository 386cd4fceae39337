/*
 * Wraps a Firebird transaction started on the Database's attachment with a parameter block built
 * from the TxKind, and ties it to the attachment's alive token so a lost connection is noticed
 * before the engine is asked. commit() and rollback() clear tx_, which makes a second call or the
 * destructor do nothing; failures go to noteFailure() with the token before being rethrown.
 */
#include "transaction.h"

#include "database.h"
#include "fb_internal.h"

using namespace Firebird;

Transaction::Transaction(Database& db, TxKind kind) : db_(db), kind_(kind) {
    IAttachment* att = db.attachment();
    // Taken at start, so later calls check the attachment this transaction began on.
    alive_ = db.aliveToken();
    const int lockTimeout = db.stockLockTimeout();
    try {
        tx_ = fbi::call([&](ThrowStatusWrapper* st) {
            IXpbBuilder* tpb = fbi::util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
            // The builder is disposed on every exit, including when a tag or startTransaction
            // throws.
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
    } catch (const DbError& e) {
        db.noteFailure(e, alive_);
        throw;
    }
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
    if (alive_.expired()) {
        ITransaction* t = tx_;
        // Cleared before throwing, so the destructor does not roll back what the engine already
        // dropped.
        tx_ = nullptr;
        t->release();
        throw fbi::goneError();
    }
    try {
        fbi::call([&](ThrowStatusWrapper* st) { tx_->commit(st); });
    } catch (const DbError& e) {
        // A commit that failed leaves the transaction to roll back, unless its attachment is
        // gone with it.
        db_.noteFailure(e, alive_);
        if (alive_.expired()) {
            tx_->release();
            tx_ = nullptr;
        }
        throw;
    }
    // Cleared only after a successful commit; a failed one keeps tx_ so the destructor rolls it
    // back.
    tx_ = nullptr;
}

void Transaction::rollback() {
    if (!tx_)
        return;
    ITransaction* t = tx_;
    tx_ = nullptr;
    if (alive_.expired()) {
        // The engine dropped it with the attachment; asking it would wait for a lost server.
        t->release();
        return;
    }
    try {
        fbi::call([&](ThrowStatusWrapper* st) { t->rollback(st); });
    } catch (const DbError& e) {
        db_.noteFailure(e, alive_);
        t->release();
        throw;
    }
}
