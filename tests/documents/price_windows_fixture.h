#pragma once

#include "clerk.h"
#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/ui/forms.h"
#include "core/windows/goods_picker_window.h"
#include "db_fixture.h"
#include "documents/goods_list_window.h"
#include "documents/price_list_window.h"
#include "documents/price_tags_window.h"
#include "documents/tag_entry_window.h"
#include "message_recorder.h"
#include "modal_driver.h"
#include "platform_recorder.h"
#include "spreadsheet/sheet_export.h"

#include <memory>

// The goods list, price list and tag windows with the tag entry and the goods picker, registered
// as the program registers them, over a small shop (17,5 Лей the dollar, 19 the euro):
//
//  ID ZCODE ZNAME              ZBRAND ZAUTO ZCOUNT price   warehouse      barcode
//  1  OC90  Фильтр масляный    Knecht A1    5      120 Лей Главный склад  4006381333931
//  2  W712  Фильтр масляный    Mann   A2    0      10 $    Главный склад
//  3  BP10  Колодки тормозные  Bosch  C1    2      300 Лей Главный склад
//  4  SP77  Свеча зажигания    NGK    D1    8      40 Лей  Склад №2
//
// A client "Иванов" has a discount of 7 %. Today is 14.03.2026; exports go into the test's
// folder.
class PriceWindowsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SetSettingsFolder(dir.path());
        SetSheetExportFolder(dir.filePath("Документы"));
        Forms::Clear();
        db.execute("execute procedure PROCKURS(-1, 17.5, 19)");
        db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
        db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Склад №2')");
        db.execute("insert into CLIENTS (ID, CLIENT, SKIDKA) values (1, 'Иванов', 7)");
        db.execute("insert into BRAND (ID, ZBRAND) values (1, 'Knecht')");
        Add(1, "OC90", "Фильтр масляный", "Knecht", "A1", "5", "120", "Лей", "Главный склад",
            "4006381333931");
        Add(2, "W712", "Фильтр масляный", "Mann", "A2", "0", "10", "$", "Главный склад", "");
        Add(3, "BP10", "Колодки тормозные", "Bosch", "C1", "2", "300", "Лей", "Главный склад", "");
        Add(4, "SP77", "Свеча зажигания", "NGK", "D1", "8", "40", "Лей", "Склад №2", "");
        dm.Connect(dbPath);
        Forms::SetDataModule(&dm);
        picker = std::make_unique<TForm17>();
        Forms::Add(17, picker.get());
        goodsList = std::make_unique<TForm64>();
        Forms::Add(64, goodsList.get());
        priceList = std::make_unique<TForm66>();
        Forms::Add(66, priceList.get());
        tags = std::make_unique<TForm68>();
        Forms::Add(68, tags.get());
        entry = std::make_unique<TForm69>();
        Forms::Add(69, entry.get());
    }

    void TearDown() override {
        for (QWidget* w :
             {static_cast<QWidget*>(tags.get()), static_cast<QWidget*>(priceList.get()),
              static_cast<QWidget*>(goodsList.get())})
            w->hide();
        entry.reset();
        tags.reset();
        priceList.reset();
        goodsList.reset();
        picker.reset();
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        SetSheetExportFolder(QString());
        SetSettingsFolder(QString());
        DbTest::TearDown();
    }

    void Add(int id, const char* code, const char* name, const char* brand, const char* shelf,
             const char* count, const char* price, const char* currency, const char* warehouse,
             const char* barcode) {
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZAUTO, ZBRAND, ZCOUNT, "
                    "ZPRODCENA, ZODOPLATI, ZSKLAD, ZSHTRIHCODE) values (:Id, :Code, :Name, '', "
                    ":Shelf, :Brand, :Count, :Price, :Currency, :Warehouse, :Barcode)");
        q.setParams({{"Id", id},
                     {"Code", code},
                     {"Name", name},
                     {"Shelf", shelf},
                     {"Brand", brand},
                     {"Count", *Decimal::parse(count)},
                     {"Price", *Decimal::parse(price)},
                     {"Currency", currency},
                     {"Warehouse", warehouse},
                     {"Barcode", barcode}});
        q.execute();
    }

    // Shows a window as the main window's menu does (modeless here, so the test's clerk works
    // it between steps) and makes it the active one.
    void Open(QWidget* window) {
        window->show();
        window->activateWindow();
        Clerk::Settle();
    }

    ClockOverride clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    PlatformRecorder platform;
    TDataModule11 dm;
    std::unique_ptr<TForm17> picker;
    std::unique_ptr<TForm64> goodsList;
    std::unique_ptr<TForm66> priceList;
    std::unique_ptr<TForm68> tags;
    std::unique_ptr<TForm69> entry;
};
