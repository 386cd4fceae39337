#pragma once

#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "db_fixture.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "qt_printers.h"

#include <QString>
#include <QStringList>
#include <ostream>

// The directory and expense windows on a fresh database: the data module connected and registered,
// as app/ leaves it before any window opens. Windows made by a test are registered by it.
class DirectoryDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Forms::Clear();
        dm.Connect(dbPath);
        Forms::SetDataModule(&dm);
    }
    void TearDown() override {
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        DbTest::TearDown();
    }

    // One column of a table, row by row in the order given.
    QStringList Texts(const QString& sql) {
        Query q(db, sql);
        QStringList texts;
        for (q.open(); q.next();)
            texts << q.row()[0].toText();
        return texts;
    }

    TDataModule11 dm;
};
