#pragma once

#include "core/base/settings.h"
#include "core/db/query.h"
#include "core/shop/data_module.h"
#include "core/shop/goods_grid_model.h"
#include "core/shop/session.h"
#include "core/ui/forms.h"
#include "core/windows/main_window.h"
#include "db_fixture.h"
#include "message_recorder.h"
#include "modal_driver.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <memory>
#include <ostream>

// Readable test output for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << "{" << texts.join(", ").toStdString() << "}";
}

// A picture of one colour as the JPEG bytes a goods row stores.
inline QByteArray JpegOf(const QColor& colour) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The colour in the middle of a picture.
inline QColor MiddleColour(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
inline bool IsRed(const QColor& c) {
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
inline bool IsGreen(const QColor& c) {
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

// The main window on a small shop: five goods rows in two warehouses, three groups, a price in
// "$" (rate 17,5), one item without stock, one picture. The current directory and the settings
// folder are the test's own folder, which holds a green "nophoto.jpg".
//
// clang-format off
//  ID ZCODE ZNAME              ZANALOGI ZAUTO ZBRAND ZCOUNT price   group            warehouse
//  1  OC90  Фильтр масляный    W712,    A1    Knecht 5      120 Лей Фильтры#Масляные Главный склад
//           (barcode 4009026, red picture)
//  2  W712  Фильтр масляный    OC90,    A2    Mann   0      10 $    Фильтры#Масляные Главный склад
//  3  W712  Фильтр масляный    OC90,    B1    Mann   3      10 $    Фильтры#Масляные Склад №2
//  4  BP10  Колодки тормозные           C1    Bosch  2      300 Лей Тормоза#Прочее   Склад №2
//           (barcode 5901234)
//  5  SP77  Свеча зажигания             D1    NGK    8      40 Лей  Зажигание#Прочее Главный склад
// clang-format on
class MainWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());
        SetSettingsFolder(dir.path());
        Session::Reset();
        Forms::Clear();
        ASSERT_TRUE(JpegOf(Qt::green).size() > 0);
        QFile nophoto(dir.filePath("nophoto.jpg"));
        ASSERT_TRUE(nophoto.open(QIODevice::WriteOnly));
        nophoto.write(JpegOf(Qt::green));
        nophoto.close();

        AddGoods(1, "OC90", "Фильтр масляный", "W712,", "A1", "Knecht", "5", "120", "Лей",
                 "Фильтры#Масляные", "Главный склад", "4009026", JpegOf(Qt::red));
        AddGoods(2, "W712", "Фильтр масляный", "OC90,", "A2", "Mann", "0", "10", "$",
                 "Фильтры#Масляные", "Главный склад", "", {});
        AddGoods(3, "W712", "Фильтр масляный", "OC90,", "B1", "Mann", "3", "10", "$",
                 "Фильтры#Масляные", "Склад №2", "", {});
        AddGoods(4, "BP10", "Колодки тормозные", "", "C1", "Bosch", "2", "300", "Лей",
                 "Тормоза#Прочее", "Склад №2", "5901234", {});
        AddGoods(5, "SP77", "Свеча зажигания", "", "D1", "NGK", "8", "40", "Лей",
                 "Зажигание#Прочее", "Главный склад", "", {});
        db.execute("execute procedure PROCKURS(-1, 17.5, 19)");

        dm.Connect(dbPath);
        Forms::SetDataModule(&dm);
        form = std::make_unique<TForm1>();
        form->FillWarehouses({"Главный склад", "Склад №2"});
    }

    void TearDown() override {
        form.reset();
        Forms::Clear();
        Forms::SetDataModule(nullptr);
        dm.Disconnect();
        Session::Reset();
        SetSettingsFolder(QString());
        QDir::setCurrent(previousFolder);
        DbTest::TearDown();
    }

    void AddGoods(int id, const char* code, const char* name, const char* analogues,
                  const char* shelf, const char* brand, const char* count, const char* price,
                  const char* currency, const char* groups, const char* warehouse,
                  const char* barcode, const QByteArray& photo) {
        Query q(db, "insert into MAINLIST (ID, ZCODE, ZNAME, ZANALOGI, ZAUTO, ZBRAND, ZDATE, "
                    "ZCOUNT, ZZAKCENA, ZPRODCENA, ZSUMA, ZODOPLATI, ZNAMEPHOTOS, ZSKLAD, "
                    "ZSHTRIHCODE, PHOTO1) values (:Id, :Code, :Name, :Analogues, :Shelf, :Brand, "
                    ":Day, :Count, :Purchase, :Price, :Total, :Currency, :Groups, :Warehouse, "
                    ":Barcode, :Photo)");
        q.setParams({{"Id", id},
                     {"Code", code},
                     {"Name", name},
                     {"Analogues", analogues},
                     {"Shelf", shelf},
                     {"Brand", brand},
                     {"Day", QDate(2025, 3, 1)},
                     {"Count", *Decimal::parse(count)},
                     {"Purchase", *Decimal::parse(price)},
                     {"Price", *Decimal::parse(price)},
                     {"Total", Decimal()},
                     {"Currency", currency},
                     {"Groups", groups},
                     {"Warehouse", warehouse},
                     {"Barcode", barcode},
                     {"Photo", photo.isEmpty() ? Value() : Value::blob(photo)}});
        q.execute();
    }

    // Sixty spark plugs "Свеча 10" to "Свеча 69" (IDs 10..69, codes PL.., shelves S..): several
    // batches of the goods list, listed by name before "Свеча зажигания". One commit, not sixty.
    void AddSparkPlugs() {
        Query plugs(db, "execute block as declare i integer = 10; begin while (i < 70) do begin "
                        "insert into MAINLIST (ID, ZCODE, ZNAME, ZAUTO, ZBRAND, ZCOUNT, ZZAKCENA, "
                        "ZPRODCENA, ZODOPLATI, ZNAMEPHOTOS, ZSKLAD) values (:i, 'PL' || :i, "
                        "'Свеча ' || :i, 'S' || :i, 'NGK', 1, 40, 40, 'Лей', 'Зажигание#Прочее', "
                        "'Главный склад'); i = i + 1; end end");
        plugs.setParamCheck(false); // ":i" is the block's own variable
        plugs.execute();
    }

    // Shows the window as the program does: its show event runs the start-up sequence (automatic
    // connection, the one-time steps marked done, the splash closed at once), and the window
    // becomes the active one, so that focus moves between its controls as it does for the user.
    void ShowStarted() {
        for (const char* key : {"ChangeBD", "sprv", "korzina", "TRASHOD", "LGROUPS2"})
            ASSERT_TRUE(WriteConfig(key, "1")) << key;
        ASSERT_TRUE(WriteConfig("NetMode", "Server"));
        ASSERT_TRUE(WriteConfig("AutoconnectServer", "1"));
        ASSERT_TRUE(WriteConfig("Security", "0"));
        db.execute("insert into SKLADS (ID, SKLAD) values (1, 'Главный склад')");
        db.execute("insert into SKLADS (ID, SKLAD) values (2, 'Склад №2')");
        {
            ModalDriver splash;
            MessageRecorder messages;
            form->show();
        }
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(dm.Connected());
    }

    // The warehouse list showing `name`.
    void ChooseWarehouse(const QString& name) {
        const int index = form->ComboBox3->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        form->ComboBox3->setCurrentIndex(index);
    }

    // A column of the goods grid (or of the analogues grid), row by row, fetching all rows.
    static QStringList Column(QTableView* grid, const char* field) {
        auto* model = static_cast<GoodsGridModel*>(grid->model());
        while (model->canFetchMore({}))
            model->fetchMore({});
        const int column = model->columnOf(QString::fromUtf8(field));
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values.append(model->index(row, column).data(Qt::UserRole).toString());
        return values;
    }
    QStringList Ids() const { return Column(form->DBGrid1, "ID"); }
    // The text the goods grid shows in this column of the goods row with this identifier.
    QString Shown(const QString& id, const char* field) const {
        auto* model = static_cast<GoodsGridModel*>(form->DBGrid1->model());
        const int row = int(Ids().indexOf(id));
        EXPECT_GE(row, 0) << "no goods row " << id.toStdString();
        return model->index(row, model->columnOf(QString::fromUtf8(field))).data().toString();
    }
    QStringList AnalogueIds() const { return Column(form->DBGrid2, "ID"); }

    // Makes the goods row with this identifier current, as a click on it would.
    QModelIndex SelectId(const QString& id) {
        const int row = int(Ids().indexOf(id));
        EXPECT_GE(row, 0) << "no goods row " << id.toStdString();
        const QModelIndex index = form->DBGrid1->model()->index(row < 0 ? 0 : row, 2);
        form->DBGrid1->setCurrentIndex(index);
        return index;
    }

    QString previousFolder;
    TDataModule11 dm;
    std::unique_ptr<TForm1> form;
};
