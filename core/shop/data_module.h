#pragma once

#include "core/db/database.h"
#include "core/db/query_model.h"
#include "core/shop/goods_search_service.h"

#include <QObject>
#include <QString>
#include <optional>

// The data module: the program's single database connection and the grid models windows share.
// The goods grids of the main window and the sales journal show models that stay open while
// the user scrolls, and other windows read their current rows. Every other statement is a local
// Query of the operation that runs it: two routines sharing one cursor would each change the
// other's statement, parameters or position. Every query runs in a short transaction of its
// own (core/db).
class TDataModule11 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule11(QObject* parent = nullptr);
    ~TDataModule11() override;

    // Database name := path; disconnect; connect as sysdba with the UTF8 character set.
    // Throws DbError with the database's message.
    void Connect(const QString& path);
    void Disconnect();
    bool Connected() const { return IBDatabase1.isConnected(); }
    // The connection string in use, with the embedded engine standing in for a local server
    // that did not answer.
    QString DatabaseName() const { return IBDatabase1.connectionString(); }

    Database IBDatabase1;

    QueryModel* IBQuery1; // goods list of the main window, the product card's current row
    QueryModel* IBQuery2; // analogues of the current goods item
    QueryModel* IBQuery6; // sales journal

    // The journal's rows come a screen at a time: over a million sales its first screen shows
    // as soon as the bare engine could read it, and scrolling fetches the rest.
    static constexpr int IBQuery6Batch = 40;

    // The sales journal's current row (of IBQuery6), -1 for none: the return and order windows
    // act on it.
    int IBQuery6Current = -1;
    std::optional<Row> CurrentSaleRow() const;

    // This workstation's goods search index of the connected database.
    GoodsSearchService SearchIndex;

    static constexpr const char* User = "sysdba";
    static constexpr const char* Password = "tallowbox";
};
