/*
 * Sets up the three shared grid models on one connection; Connect closes every cursor and the
 * index before switching connections, then reattaches the index to the new one.
 */
#include "data_module.h"

#include "core/base/settings.h"
#include "core/shop/goods_search_index.h"

TDataModule11::TDataModule11(QObject* parent)
    : QObject(parent), IBQuery1(new QueryModel(IBDatabase1, this)),
      IBQuery2(new QueryModel(IBDatabase1, this)), IBQuery6(new QueryModel(IBDatabase1, this)) {
    IBQuery1->setSql("select * from MAINLIST");
    IBQuery2->setSql("select * from MAINLIST");
    IBQuery6->setSql("select * from sales");
    IBQuery6->setBatchSize(IBQuery6Batch);
}

TDataModule11::~TDataModule11() {
    try {
        // A destructor must not throw, so a failing disconnect is swallowed here.
        Disconnect();
    } catch (const DbError&) {
    }
}

void TDataModule11::Disconnect() {
    // Cursors belong to the connection: close them before letting it go.
    SearchIndex.detach();
    IBQuery1->close();
    IBQuery2->close();
    IBQuery6->close();
    IBDatabase1.disconnect();
}

void TDataModule11::Connect(const QString& path) {
    Disconnect();
    IBDatabase1.connect(path, User, Password);
    SearchIndex.attach(IBDatabase1, GoodsSearchIndexFile(SettingsFolder(), DatabaseName()), User,
                       Password);
}

std::optional<Row> TDataModule11::CurrentSaleRow() const {
    // Checked against the rows fetched so far: a row past the loaded batches yields nothing even
    // where the table has more.
    if (IBQuery6Current < 0 || IBQuery6Current >= IBQuery6->fetchedRows())
        return std::nullopt;
    return IBQuery6->rowAt(IBQuery6Current);
}
