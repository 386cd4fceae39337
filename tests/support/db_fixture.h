#pragma once

#include "core/db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh embedded database for each test, copied from a template made once per run.
enum class Template {
    Schema,  // db/schema.sql alone
    Upgraded // db/schema.sql plus sprv.sql, korzina.sql, TRASHOD.sql, LGROUPS.sql
};

// Copies the template into `folder` as Korvex5.fdb and returns the file's path.
QString CopyTemplateDatabase(const QString& folder, Template which = Template::Upgraded);

// Fixture: `db` is connected to a fresh copy of the upgraded template in `dir`.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual Template databaseTemplate() const { return Template::Upgraded; }

    QTemporaryDir dir;
    QString dbPath;
    Database db;
};

// Ends every other attachment to the database, as an administrator would with
// "delete from MON$ATTACHMENTS": their next command fails as a lost connection.
void EndOtherAttachments(const QString& connectionString);
