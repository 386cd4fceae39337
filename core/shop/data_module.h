#pragma once

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/query_model.h"

#include <QObject>
#include <QString>

// The data module: the program's single database connection and the queries windows share.
// The goods grids of the main window and the sales journal show models that stay open while
// the user scrolls; the other shared queries are plain statements whose text each window sets
// before use. Every query runs in a short transaction of its own (core/db).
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

    Query IBQuery3;  // lookups and writes of goods
    Query IBQuery4;  // receipts
    Query IBQuery5;  // receipts
    Query IBQuery7;  // goods writes and lookups
    Query IBQuery8;  // returns
    Query IBQuery9;  // orders
    Query IBQuery11; // clients
    Query IBQuery12; // expenses
    Query IBQuery13; // warehouses
    Query IBQuery14; // moves
    Query IBQuery16; // invoices
    Query IBQuery17; // waybills
    Query IBQuery18; // sales receipts
    Query IBQuery19; // cash orders
    Query IBQuery20; // return waybills
    Query IBQuery21; // suppliers
    Query IBQuery22; // sellers
    Query IBQuery23; // sellers; rates

    static constexpr const char* User = "sysdba";
    static constexpr const char* Password = "tallowbox";
};
