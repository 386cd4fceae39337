#pragma once

#include "app/program_windows.h"
#include "core/base/settings.h"
#include "core/shop/data_module.h"
#include "core/shop/session.h"
#include "core/ui/forms.h"
#include "core/windows/main_window.h"
#include "db_fixture.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "tools/demo_catalogue.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

// The whole program on a small demo shop (40 goods of the demonstration catalogue with their
// receipts, sales and reference books): every window made and registered as the program makes
// them, the main window shown and started as at a new workstation on its own (the config.ini a new
// shop starts with, the one-time steps done), active. The current folder and the settings are the
// test's own.
class ProgramTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());
        SetSettingsFolder(dir.path());
        Session::Reset();
        Forms::Clear();
        GenerateDemoCatalogue(db, 40, 2025);
        const QString config = dir.filePath("config.ini");
        ASSERT_TRUE(QFile::copy(KORVEX_SOURCE_DIR "/app/config.ini", config));
        QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (const char* key : {"ChangeBD", "sprv", "korzina", "TRASHOD", "LGROUPS2"})
            ASSERT_TRUE(WriteConfig(key, "1")) << key;
        ASSERT_TRUE(WriteConfig("NetMode", "Server"));
        ASSERT_TRUE(WriteConfig("AutoconnectServer", "1"));
        ASSERT_TRUE(WriteConfig("Security", "0"));

        dm.Connect(dbPath);
        Forms::SetDataModule(&dm);
        windows = std::make_unique<ProgramWindows>(dm);
        {
            ModalDriver splash;
            MessageRecorder startWarnings(MessageRecorder::Mode::Lenient);
            Main().show();
        }
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        ASSERT_TRUE(dm.Connected());
    }

    void TearDown() override {
        {
            MessageRecorder lenient(MessageRecorder::Mode::Lenient);
            windows.reset();
        }
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        Session::Reset();
        SetSettingsFolder(QString());
        QDir::setCurrent(previousFolder);
        DbTest::TearDown();
    }

    TForm1& Main() const { return windows->Main(); }

    QString previousFolder;
    TDataModule11 dm;
    std::unique_ptr<ProgramWindows> windows;
};
