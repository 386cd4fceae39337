#pragma once

#include <memory>

namespace Firebird {
class ITransaction;
}
class Database;

// Read: read-only read committed (does not hold back garbage collection, so a grid may keep its
// cursor open). Write: read committed, record version, no wait: a locked row fails at once.
// Stock: as Write, but waits up to the database's stock lock timeout for a locked row.
enum class TxKind { Read, Write, Stock };

// A unit of work: commit() on success; going out of scope uncommitted rolls back.
//
// A transaction lives on the attachment it started on. When that attachment is lost, the
// transaction is gone with it: commit() throws DbError (isConnectionLost()), rolling back
// quietly lets go of it, and a Query refuses it.
class Transaction {
public:
    explicit Transaction(Database& db, TxKind kind = TxKind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return tx_ != nullptr; }
    // Active, but its attachment was lost (or closed) since it started.
    bool isGone() const { return tx_ != nullptr && alive_.expired(); }
    TxKind kind() const { return kind_; }
    Database& database() const { return db_; }

    Firebird::ITransaction* handle() const { return tx_; }
    // The alive token of the attachment the transaction started on.
    const std::weak_ptr<const int>& aliveToken() const { return alive_; }

private:
    Database& db_;
    TxKind kind_;
    Firebird::ITransaction* tx_ = nullptr;
    std::weak_ptr<const int> alive_;
};
