#pragma once

#include "database.h"
#include "row.h"
#include "transaction.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// SQL text with named parameters (":Name_param1", ":Param_name1"; one name may occur several
// times) turned into the positional form the engine takes. Quoted strings, quoted identifiers
// and comments are left alone.
struct NamedSql {
    std::string positional;      // UTF-8, with "?" in place of each parameter
    std::vector<QString> names;  // upper-cased name of each "?", in order
    std::vector<size_t> markers; // byte offset of each of those "?" in positional
    static NamedSql parse(const QString& sql);
};

// One statement. Parameters are set by name (letter case ignored) and keep their values until
// changed or cleared; a parameter never set is passed as NULL. A "?" in the text is no
// parameter: a statement whose parameters differ from its named ones is refused with DbError.
//
// Text parameters: a read with a text longer than the column it is compared with finds what
// such a text matches (nothing, for that column) instead of failing with "string right
// truncation"; a write of such a text is refused by the engine ("Текст длиннее, чем вмещает
// поле базы данных"). A text of more than 65 535 bytes is refused with DbError.
//
//   Query q(db, "select * from MAINLIST where upper(ZCODE) = :Name_param1");
//   q.setParam("Name_param1", code.toUpper());
//   for (q.open(); q.next();) use(q.row()["ZNAME"].toText());
//
// Without a Transaction a read opens a read-only transaction of its own, kept until close(),
// and a write runs in a write transaction of its own that is committed at once. A Transaction
// handed in must belong to the same Database and to its current attachment.
//
// A column of a type the program does not read (arrays) fails the statement with DbError naming
// the column.
class Query {
public:
    explicit Query(Database& db, const QString& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql); // closes the query; parameters are kept
    // Off for statements whose own text uses ":name" (procedure bodies in upgrade scripts).
    void setParamCheck(bool on) {
        paramCheck_ = on;
        parsed_.reset();
    }
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const Value& value);
    void setParams(const Params& params);
    // Every parameter back to NULL.
    void clearParams();

    void open(Transaction* tx = nullptr);
    bool next(); // false past the last row
    const Row& row() const { return row_; }
    Row takeRow() { return std::move(row_); } // the current row, moved out
    const Value& field(const QString& name) const { return row_[name]; }
    bool isOpen() const;
    void close();
    std::shared_ptr<const Columns> columns() const { return columns_; }

    // Open, read every row, close.
    std::vector<Row> fetchAll(Transaction* tx = nullptr);
    // Open, read the first row if any, close.
    std::optional<Row> first(Transaction* tx = nullptr);

    // The engine's plan for the statement ("PLAN (MAINLIST ORDER IDX_MAINLIST_ZNAME)"), prepared
    // and not run: how it will read, and so in which order it gives rows that tie in some way.
    QString plan(Transaction* tx = nullptr);

    // Runs a statement that returns no cursor (insert, update, delete, execute procedure).
    void execute(Transaction* tx = nullptr);
    // After execute(): values of a "returning" clause or a procedure's outputs are in row().
    // Rows changed by the last execute().
    int rowsAffected() const { return rowsAffected_; }

    Database& database() const { return db_; }

private:
    struct Impl;
    // The text parsed once, until it changes.
    const NamedSql& parsedSql();
    void prepare(Transaction& tx, const std::string& text);
    std::string widenedSql(const NamedSql& parsed, const std::vector<const Value*>& values) const;
    void checkTransaction(const Transaction& tx) const;
    // Closes the query and gives the transaction a statement runs in: `tx` (checked), or a new
    // one of `kind` kept in `own`.
    Transaction* startOn(Transaction* tx, std::unique_ptr<Transaction>& own, TxKind kind);
    std::vector<const Value*> boundValues();
    void decodeRow();
    Database& db_;
    QString sql_;
    std::vector<std::pair<QString, Value>> params_; // upper-cased name, value
    std::optional<NamedSql> parsed_;
    // Of each "?", its place in params_ (-1: none), found while params_ had slotsFor_ names.
    std::vector<int> slots_;
    size_t slotsFor_ = 0;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Transaction> ownTx_;
    std::shared_ptr<const Columns> columns_;
    Row row_;
    int rowsAffected_ = 0;
    bool paramCheck_ = true;
};
