#pragma once

#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/database_archive.h"
#include "core/shop/session.h"
#include "core/startup/startup.h"
#include "db_fixture.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <utility>

// A workstation's folder for one test: the database as Korvex5.fdb, config.ini and client.ini,
// made the current directory (and the settings folder) for the test's length.
class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        folder = QDir::currentPath();
        SetSettingsFolder(folder);
        Session::Reset();
        SetDatabaseUnreadable(false);
        GetStartupHooks() = {};
        CopyTemplateDatabase(folder, databaseTemplate());
    }
    void TearDown() override {
        dm.Disconnect();
        GetStartupHooks() = {};
        Session::Reset();
        SetDatabaseUnreadable(false);
        SetSettingsFolder({});
        QDir::setCurrent(previous);
    }
    virtual Template databaseTemplate() const { return Template::Upgraded; }

    QString databaseFile() const { return folder + "/Korvex5.fdb"; }

    // Statements on the folder's database through a connection of their own, as another program
    // (or the previous run) would have left the data.
    void exec(const QString& sql, const Params& params = {}) const {
        Database db;
        db.connect(databaseFile());
        db.execute(sql, params);
    }
    std::vector<Row> select(const QString& sql, const Params& params = {}) const {
        Database db;
        db.connect(databaseFile());
        Query q(db, sql);
        q.setParams(params);
        return q.fetchAll();
    }

    static void config(std::initializer_list<std::pair<const char*, const char*>> keys) {
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(WriteConfig(key, QString::fromUtf8(value))) << key;
    }
    // A workstation of this role that connects at once, with every one-time step of the start-up
    // already done, for tests of what comes after them.
    static void automaticStart(const char* netMode = "Server") {
        config({{"NetMode", netMode},
                {"AutoconnectServer", "1"},
                {"Security", "0"},
                {"ChangeBD", "1"},
                {"sprv", "1"},
                {"korzina", "1"},
                {"TRASHOD", "1"},
                {"LGROUPS2", "1"}});
    }

    QTemporaryDir dir;
    QString folder;
    QString previous;
    TDataModule11 dm;
};

// The main window as the start-up sequence sees it: every call written into `log`, which the
// test shares with its modal driver so that windows and calls come out in one order.
class RecordingHost : public StartupHost {
public:
    explicit RecordingHost(QStringList& log) : log_(log) {}

    void SetAccessText(const QString& text) override { log_ << "access:" + text; }
    void ApplyStartLayout() override { log_ << "layout"; }
    void RefreshGoods() override {
        log_ << "refresh";
        if (refreshError)
            throw *refreshError;
        if (failRefresh)
            throw DbError("Таблица недоступна");
    }
    void FillWarehouses(const QStringList& names) override {
        log_ << "warehouses:" + names.join(',');
    }
    void DisableCardButton() override { log_ << "nocard"; }
    void Maximise() override { log_ << "maximise"; }
    void LoadNoPhoto() override { log_ << "nophoto"; }
    void RestoreBasket() override { log_ << "basket"; }
    void FocusSearch() override { log_ << "focus"; }

    bool failRefresh = false;
    std::optional<DbError> refreshError;

private:
    QStringList& log_;
};
