// The six statistics windows as the clerk works them: opened from the main window's
// "Статистика" menu by clicks on its titles and items, their controls clicked and typed into,
// closed with Esc.
#include "clerk.h"
#include "core/base/clock.h"
#include "landscape_pdf.h"
#include "platform_recorder.h"
#include "report/report_preview.h"
#include "statistics/current_statistics_window.h"
#include "statistics/day_statistics_window.h"
#include "statistics/period_window.h"
#include "statistics/purchases_year_window.h"
#include "statistics/sales_rating_window.h"
#include "statistics/sales_year_window.h"
#include "statistics/year_chart.h"
#include "windows/main_window_fixture.h"

#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <functional>

namespace {

// The main window's test shop on 15 March 2025 with its statistics windows registered as the
// program registers them, and a few purchases, sales, expenses and an order:
//
// clang-format off
//  purchases  31.12.2024 Автоимпорт OC90 Фильтр масляный   1000
//             10.01.2025 Автоимпорт OC90 Фильтр масляный    100
//             05.03.2025 ЕвроПартс  W712 Фильтр масляный     50
//             20.03.2025 Автоимпорт BP10 Колодки тормозные  300
//  sales      01.11.2024 BP10 1 x 300 (bought at 200)
//             10.02.2025 W712 1 x 175 (bought at 100)
//             15.03.2025 OC90 2 x 120 = 240 (bought at 80), SP77 1 x 40 (bought at 25)
//  expenses   01.03.2025 10 Euro (x 19), 15.03.2025 50 Лей
//  orders     500
// clang-format on
class StatisticsWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Purchase("2024-12-31", "Автоимпорт", "OC90", "Фильтр масляный", "1000");
        Purchase("2025-01-10", "Автоимпорт", "OC90", "Фильтр масляный", "100");
        Purchase("2025-03-05", "ЕвроПартс", "W712", "Фильтр масляный", "50");
        Purchase("2025-03-20", "Автоимпорт", "BP10", "Колодки тормозные", "300");
        Sale("2024-11-01", "BP10", "Колодки тормозные", "1", "200", "300", "300");
        Sale("2025-02-10", "W712", "фильтр МАСЛЯНЫЙ", "1", "100", "175", "175");
        Sale("2025-03-15", "OC90", "Фильтр масляный", "2", "80", "120", "240");
        Sale("2025-03-15", "SP77", "свеча зажигания", "1", "25", "40", "40");
        db.execute("insert into RASHODI (ID, ZDATE, STATTJA, ZSUMA, ODOPLATI) values (1, "
                   "'2025-03-01', 'Аренда', 10, 'Euro')");
        db.execute("insert into RASHODI (ID, ZDATE, STATTJA, ZSUMA, ODOPLATI) values (2, "
                   "'2025-03-15', 'Зарплата', 50, 'Лей')");
        db.execute("insert into ZAKAZ (ID, ZCODE, SUMA, ODOPLATI) values (1, 'OC90', 500, 'Лей')");
        db.execute("insert into POSTAVKA (ID, ZPOSTAVKA) values (1, 'ЕвроПартс')");
        db.execute("insert into POSTAVKA (ID, ZPOSTAVKA) values (2, 'Автоимпорт')");
        db.execute("insert into DOVNAMES (ID, ZNAMES) values (1, 'Фильтр масляный')");
        db.execute("insert into DOVNAMES (ID, ZNAMES) values (2, 'Колодки тормозные')");

        purchases = new TForm46(form.get());
        sales = new TForm47(form.get());
        period = new TForm48(form.get());
        rating = new TForm49(form.get());
        current = new TForm51(form.get());
        day = new TForm52(form.get());
        const std::pair<int, QWidget*> windows[] = {{46, purchases}, {47, sales},   {48, period},
                                                    {49, rating},    {51, current}, {52, day}};
        Forms::Add(1, form.get());
        for (const auto& [number, window] : windows)
            Forms::Add(number, window);
        ShowStarted();
    }

    void Purchase(const char* date, const char* supplier, const char* code, const char* name,
                  const char* sum) {
        db.execute(QString("insert into PRIHOD (ID, ZDATE, ZPOSTAVKA, ZCODE, ZNAMES, ZSUMA, "
                           "ZODOPLATI) values (gen_id(GEN_PRIHOD_ID, 1), '%1', '%2', '%3', '%4', "
                           "%5, 'Лей')")
                       .arg(date, supplier, code, name, sum));
    }
    void Sale(const char* date, const char* code, const char* name, const char* count,
              const char* purchase, const char* price, const char* sum) {
        db.execute(QString("insert into SALES (ID, ZDATE, ZCODE, ZNAMES, ZCOUNT, ZZAKCENA, "
                           "ZPRODCENA, ZSUMA, ZODOPLATI) values (gen_id(GEN_SALES_ID, 1), '%1', "
                           "'%2', '%3', %4, %5, %6, %7, 'Лей')")
                       .arg(date, code, name, count, purchase, price, sum));
    }

    // Opens the window of `path` in the "Статистика" menu and works it with `drive` while it
    // runs; every other window it opens comes to `drive` too. Esc closes what `drive` leaves open.
    void Open(const QStringList& path, QWidget* window,
              const std::function<void(QWidget*)>& drive) {
        ModalDriver driver([&](QWidget* shown) {
            if (shown == window) {
                EXPECT_EQ(Clerk::Focus() ? Clerk::Focus()->window() : nullptr, window);
            }
            drive(shown);
            if (shown->isVisible()) {
                Clerk::Key(Qt::Key_Escape);
                EXPECT_FALSE(shown->isVisible()) << "Esc closes the window";
            }
        });
        Clerk::ChooseMenu(form->menuBar(), QStringList{"Статистика"} + path);
        ASSERT_GE(driver.count(), 1u);
        EXPECT_EQ(driver.shown()[0], window);
    }

    // A double click on the day selects it, and the date's digits are typed over it: a full day
    // moves on to the month, a full month to the year.
    static void TypeDate(QDateEdit* date, const QString& digits) {
        Clerk::DoubleClick(date->mapToGlobal(QPoint(8, date->height() / 2)));
        Clerk::Type(digits);
    }
    static QStringList Rows(const QTreeWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells.join("|");
        }
        return rows;
    }
    static QStringList Points(const YearChart* chart) {
        QStringList points;
        for (const QPointF& p : chart->LineSeries1->points())
            points << QString::number(p.y());
        return points;
    }

    ClockOverride clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    // Children of the main window, as the program makes them.
    TForm46* purchases;
    TForm47* sales;
    TForm48* period;
    TForm49* rating;
    TForm51* current;
    TForm52* day;
};

TEST_F(StatisticsWindowsTest, EveryStatisticsCommandOpensItsWindow) {
    struct Case {
        QStringList path;
        QWidget* window;
        QString title;
    };
    const Case cases[] = {
        {{"Анализ за год", "Закупки"}, purchases, "Закупки за год"},
        {{"Анализ за год", "Продажи"}, sales, "Продажи за год"},
        {{"Рейтинг продаж"}, rating, "Рейтинг продаж"},
        {{"За период"}, period, "Статистика за период"},
        {{"Текущая"}, current, "Текущая статистика"},
        {{"За день"}, day, "Статистика за день"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" -> ").toStdString());
        EXPECT_TRUE(c.window->isWindow()) << "a top-level window, not a child over the menu bar";
        Open(c.path, c.window, [&](QWidget* shown) { EXPECT_EQ(shown->windowTitle(), c.title); });
    }
}

// "Закупки за год": the chart cleared on opening, the analysis of all purchases, the line and
// the bars, another year, and the purchases of one supplier, code and name.
TEST_F(StatisticsWindowsTest, PurchasesOfAYear) {
    MessageRecorder messages;
    Open({"Анализ за год", "Закупки"}, purchases, [&](QWidget*) {
        YearChart* chart = purchases->Chart1;
        EXPECT_EQ(purchases->SpinEdit1->value(), 2025);
        EXPECT_EQ(purchases->SpinEdit1->toolTip(), "Выберите год");
        EXPECT_EQ(chart->LineSeries1->count(), 0) << "cleared on opening";
        EXPECT_EQ(purchases->Label1->text(), "Общая зак.сумма: 0 Лей");
        EXPECT_EQ(purchases->GroupBox1->title(), "Режим показа");
        EXPECT_TRUE(purchases->RadioButton2->isChecked());
        EXPECT_EQ(chart->AxisY->titleText(), "Общая сумма закупок(Лей)");
        EXPECT_EQ(purchases->ComboBox1->count(), 2);
        EXPECT_EQ(purchases->ComboBox1->itemText(0), "Автоимпорт");
        EXPECT_EQ(purchases->ComboBox1->currentIndex(), -1);
        EXPECT_EQ(purchases->ComboBox2->currentIndex(), -1);
        EXPECT_EQ(Clerk::Focus(), purchases->Edit1);

        Clerk::Click(purchases->SpeedButton1); // "Анализ закупок"
        EXPECT_EQ(Rows(purchases->ListView1), (QStringList{"01|100", "03|350"}));
        EXPECT_EQ(Points(chart),
                  (QStringList{"100", "0", "350", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(purchases->Label1->text(), "Общая сумма закупок: 450 Лей");
        EXPECT_TRUE(chart->LineSeries1->isVisible());
        EXPECT_FALSE(chart->BarSeries1->isVisible());

        Clerk::Click(purchases->SpeedButton2); // "Вид диаграммы"
        EXPECT_FALSE(chart->LineSeries1->isVisible());
        EXPECT_TRUE(chart->BarSeries1->isVisible());
        EXPECT_EQ(chart->BarSet1->count(), 12);
        EXPECT_EQ(chart->BarSet1->at(2), 350);
        Clerk::Click(purchases->SpeedButton2);
        EXPECT_TRUE(chart->LineSeries1->isVisible());

        // A year without purchases: twelve points at 0 and a total of 0. Enter in the year
        // runs the analysis.
        Clerk::Retype(purchases->SpinEdit1, "2023");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Points(chart), QStringList(12, "0"));
        EXPECT_EQ(purchases->ListView1->topLevelItemCount(), 0);
        EXPECT_EQ(purchases->Label1->text(), "Общая сумма закупок: 0 Лей");

        Clerk::Retype(purchases->SpinEdit1, "2024");
        Clerk::Click(purchases->SpeedButton1);
        EXPECT_EQ(Rows(purchases->ListView1), QStringList{"12|1000"});
        EXPECT_EQ(purchases->Label1->text(), "Общая сумма закупок: 1000 Лей");
        Clerk::Retype(purchases->SpinEdit1, "2025");

        // Picking a supplier chooses its mode, which names the y axis.
        Clerk::ChooseFromList(purchases->ComboBox1, "Автоимпорт");
        EXPECT_TRUE(purchases->RadioButton1->isChecked());
        EXPECT_EQ(chart->AxisY->titleText(), "Сумма закупок по поставщику(Лей)");
        Clerk::Click(purchases->SpeedButton1);
        EXPECT_EQ(Rows(purchases->ListView1), (QStringList{"01|100", "03|300"}));
        EXPECT_EQ(purchases->Label1->text(), "Общая сумма закупок: 400 Лей");

        // A click into the code chooses its mode; Enter there runs the analysis.
        Clerk::Click(purchases->Edit1);
        EXPECT_TRUE(purchases->RadioButton3->isChecked());
        EXPECT_EQ(chart->AxisY->titleText(), "Сумма закупок по коду товара(Лей)");
        Clerk::Type("oc90");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Rows(purchases->ListView1), QStringList{"01|100"});
        EXPECT_EQ(purchases->Label1->text(), "Общая сумма закупок: 100 Лей");

        Clerk::Click(purchases->RadioButton4);
        EXPECT_EQ(chart->AxisY->titleText(), "Сумма закупок по наименованию(Лей)");
        messages.expectError("Ошибка", "Укажите наименование!");
        Clerk::Click(purchases->SpeedButton1);
        messages.verify();
        EXPECT_EQ(Rows(purchases->ListView1), QStringList{"01|100"}) << "nothing analysed";
        Clerk::ChooseFromList(purchases->ComboBox2, "Колодки тормозные");
        Clerk::Click(purchases->SpeedButton1);
        EXPECT_EQ(Rows(purchases->ListView1), QStringList{"03|300"});

        Clerk::Retype(purchases->Edit1, "");
        Clerk::Click(purchases->RadioButton3);
        messages.expectError("Ошибка", "Укажите код товара!");
        Clerk::Click(purchases->SpeedButton1);
        messages.verify();
        EXPECT_EQ(Clerk::Focus(), purchases->Edit1);
    });

    // Opened again: the chart cleared and nothing chosen, so a supplier is asked for.
    Open({"Анализ за год", "Закупки"}, purchases, [&](QWidget*) {
        EXPECT_EQ(purchases->Chart1->LineSeries1->count(), 0);
        EXPECT_EQ(purchases->ComboBox1->currentIndex(), -1);
        Clerk::Click(purchases->RadioButton1);
        messages.expectError("Ошибка", "Укажите поставщика!");
        Clerk::Click(purchases->SpeedButton1);
        messages.verify();
        EXPECT_EQ(purchases->ListView1->topLevelItemCount(), 0);
    });
}

// "Печать диаграммы" shows the chart on a landscape page in the print preview, which saves it as
// a PDF of one landscape A4 page.
TEST_F(StatisticsWindowsTest, TheChartIsPrintedInLandscape) {
    QTemporaryDir pdfs;
    const QString pdf = pdfs.filePath("chart.pdf");
    SetPdfPathChooser([&](QWidget*) { return pdf; });
    int previews = 0;
    Open({"Анализ за год", "Продажи"}, sales, [&](QWidget* shown) {
        if (auto* preview = qobject_cast<ReportPreview*>(shown)) {
            ++previews;
            EXPECT_EQ(preview->windowTitle(), " Предпросмотр печати");
            EXPECT_EQ(preview->report().setup.orientation, QPageLayout::Landscape);
            ASSERT_EQ(preview->report().pages.size(), 1u);
            EXPECT_EQ(preview->report().pages[0].itemsOf(ItemKind::Picture).size(), 1u);
            auto* toolBar = preview->findChild<QToolBar*>();
            ASSERT_NE(toolBar, nullptr);
            Clerk::Click(toolBar->widgetForAction(preview->SaveToPdfAction));
            return;
        }
        Clerk::Click(sales->SpeedButton1); // "Анализ продаж"
        EXPECT_EQ(Rows(sales->ListView1), (QStringList{"02|175", "03|280"}));
        EXPECT_EQ(sales->Label1->text(), "Общая сумма продаж: 455 Лей");
        EXPECT_EQ(sales->Chart1->AxisY->titleText(), "Общая сумма продаж(Лей)");
        EXPECT_EQ(sales->ListView1->headerItem()->text(0), "Дата");
        Clerk::Click(sales->SpeedButton2);
        Clerk::Click(sales->SpeedButton3); // "Печать диаграммы"
    });
    SetPdfPathChooser({});
    EXPECT_EQ(previews, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    ExpectOneLandscapeA4Page(pdf);
}

// "Статистика за период": both dates today on opening; the period typed in; a period ending
// before it starts refused.
TEST_F(StatisticsWindowsTest, StatisticsOfAPeriod) {
    MessageRecorder messages;
    const auto labels = [&] {
        return QStringList{period->Label1->text(), period->Label2->text(), period->Label3->text(),
                           period->Label4->text()};
    };
    Open({"За период"}, period, [&](QWidget*) {
        EXPECT_EQ(period->GroupBox1->title(), " Период ");
        EXPECT_EQ(period->GroupBox2->title(), " Результаты подсчета ");
        EXPECT_EQ(period->DateTimePicker1->date(), QDate(2025, 3, 15));
        EXPECT_EQ(period->DateTimePicker2->date(), QDate(2025, 3, 15));
        EXPECT_EQ(labels(), (QStringList{"Сумма закупок: 0 Лей", "Сумма продаж: 0 Лей",
                                         "Чистая прибыль: 0 Лей", "Статьи расходов: 0 Лей"}));
        EXPECT_EQ(period->SpeedButton1->toolTip(), "Подсчет статистики");

        Clerk::Click(period->SpeedButton1);
        EXPECT_EQ(labels(), (QStringList{"Сумма закупок:  Лей", "Сумма продаж: 280 Лей",
                                         "Чистая прибыль: 280 Лей", "Статьи расходов: 50 Лей"}));

        // A date is typed over from its day on; Enter moves on to "до:", Enter there counts.
        TypeDate(period->DateTimePicker1, "01032025");
        EXPECT_EQ(period->DateTimePicker1->date(), QDate(2025, 3, 1));
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Clerk::Focus(), period->DateTimePicker2);
        Clerk::Key(Qt::Key_Return);
        // 10 Euro at 19 and 50 Лей.
        EXPECT_EQ(labels(), (QStringList{"Сумма закупок: 50 Лей", "Сумма продаж: 280 Лей",
                                         "Чистая прибыль: 230 Лей", "Статьи расходов: 240 Лей"}));

        TypeDate(period->DateTimePicker2, "28022025");
        messages.expectError("Ошибка", "Начальная дата периода позже конечной!");
        Clerk::Click(period->SpeedButton1);
        messages.verify();
    });
}

// "Рейтинг продаж" opens on the current month; a month chosen, a year typed and "Просмотр" run
// it again.
TEST_F(StatisticsWindowsTest, SalesRating) {
    Open({"Рейтинг продаж"}, rating, [&](QWidget*) {
        EXPECT_EQ(rating->ComboBox1->currentText(), "Март");
        EXPECT_EQ(rating->SpinEdit1->value(), 2025);
        EXPECT_EQ(rating->SpinEdit1->toolTip(), "Выберите год");
        EXPECT_EQ(rating->SpeedButton1->toolTip(), "Просмотр рейтинга");
        EXPECT_EQ(rating->ListView1->headerItem()->text(0), "Наименование");
        EXPECT_EQ(rating->ListView1->headerItem()->text(1), "Артикул");
        EXPECT_EQ(rating->ListView1->headerItem()->text(2), "Сумма");
        EXPECT_EQ(Rows(rating->ListView1),
                  (QStringList{"Фильтр масляный|OC90|240", "Свеча зажигания|SP77|40"}));

        Clerk::ChooseFromList(rating->ComboBox1, "Февраль");
        EXPECT_EQ(Rows(rating->ListView1), QStringList{"Фильтр масляный|W712|175"});

        Clerk::ChooseFromList(rating->ComboBox1, "Ноябрь");
        EXPECT_TRUE(Rows(rating->ListView1).isEmpty());
        Clerk::Retype(rating->SpinEdit1, "2024");
        Clerk::Key(Qt::Key_Return);
        EXPECT_EQ(Rows(rating->ListView1), QStringList{"Колодки тормозные|BP10|300"});

        // A sale made meanwhile is rated by "Просмотр".
        Sale("2024-11-30", "OC90", "Фильтр", "1", "1", "500", "500");
        Clerk::Click(rating->SpeedButton1);
        EXPECT_EQ(Rows(rating->ListView1),
                  (QStringList{"Фильтр|OC90|500", "Колодки тормозные|BP10|300"}));
    });
}

// "Текущая статистика" and "Статистика за день" show their figures as they open.
TEST_F(StatisticsWindowsTest, CurrentAndDayStatistics) {
    Open({"Текущая"}, current, [&](QWidget*) {
        EXPECT_EQ(Rows(current->ListView1),
                  (QStringList{"Количество наименований:|3", "Количество позиций:|5",
                               "Количество ед.товара:|18",
                               // 5 x 120 + 3 x 10 $ x 17,5 + 2 x 300 + 8 x 40
                               "Общая закуп.сумма товара:|2045 Лей", "Прод.сумма товара:|2045 Лей",
                               "Выручка с нач.месяца:|280 Лей", "Общая выручка:|755 Лей",
                               "Общая сумма заказов:|500 Лей"}));
    });
    Open({"За день"}, day, [&](QWidget*) {
        EXPECT_EQ((QStringList{day->Label1->text(), day->Label2->text(), day->Label3->text(),
                               day->Label4->text(), day->Label5->text()}),
                  (QStringList{"Продано товара: 3 шт.", "Общая сумма: 280 Лей",
                               "Чистая прибыль: 95 Лей", "Расходы: 50 Лей", "Касса: 230 Лей"}));
    });
}

// Every window's "Калькулятор" starts the calculator, or says there is none.
TEST_F(StatisticsWindowsTest, EveryWindowStartsTheCalculator) {
    struct Case {
        QStringList path;
        QWidget* window;
        QToolButton* button;
    };
    const Case cases[] = {
        {{"Анализ за год", "Закупки"}, purchases, purchases->SpeedButton4},
        {{"Анализ за год", "Продажи"}, sales, sales->SpeedButton4},
        {{"За период"}, period, period->SpeedButton2},
        {{"Рейтинг продаж"}, rating, rating->SpeedButton2},
        {{"Текущая"}, current, current->SpeedButton1},
        {{"За день"}, day, day->SpeedButton1},
    };
    PlatformRecorder platform;
    MessageRecorder messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(" -> ").toStdString());
        EXPECT_EQ(c.button->text(), "Калькулятор");
        const int before = platform.calculatorCount();
        Open(c.path, c.window, [&](QWidget*) { Clerk::Click(c.button); });
        EXPECT_EQ(platform.calculatorCount(), before + 1);
    }
    platform.calculatorResult = false;
    messages.expectError("Ошибка", "Калькулятор не найден!");
    Open({"За день"}, day, [&](QWidget*) { Clerk::Click(day->SpeedButton1); });
}

} // namespace
