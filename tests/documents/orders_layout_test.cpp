/*
 * Checks that OrdersLayout prints the orders list on one A4 landscape page or more, by reading the
 * texts of the prepared page model and the words pdftotext finds in the saved PDF. Texts puts the
 * page items in reading order, so each order's eight fields are expected right after the two
 * titles and the column headings. Other tests cover an empty list, a long list spread over pages
 * with progress reported up to 100, and a long name that wraps. The last test uses ModalDriver to
 * catch the preview that TForm28 shows.
 */
#include "documents/orders_layout.h"
#include "modal_driver.h"
#include "report/render.h"
#include "report/report_preview.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

// The orders list printout read from its page model and from the PDF it saves.

namespace {

// The texts the first page begins with, in reading order: two titles, then the column headings. An
// empty list prints exactly these.
const QStringList Head = {"Учет товаров и услуг",
                          "Список заказов",
                          "Наименование",
                          "Производитель",
                          "Артикул",
                          "Колич.",
                          "Зак.цена",
                          "Сумма",
                          "Валюта",
                          "Поставщик"};

// Entries are numbered from 1. Each article is "OC" plus its number, which is the mark the flow
// test counts across pages.
OrdersPrint Orders(int count) {
    OrdersPrint print;
    for (int i = 1; i <= count; ++i)
        print.entries.push_back({QString("Фильтр масляный %1").arg(i), "Knecht",
                                 QString("OC%1").arg(i), "2", "80,5", "241,5", "Лей",
                                 "Автодеталь"});
    return print;
}

// Every text of the page, top to bottom and left to right.
QStringList Texts(const Page& page) {
    std::vector<const PageItem*> items = page.itemsOf(ItemKind::Text);
    // Sorting by top and then by left reads a row's cells from left to right. Because the sort is
    // stable, items sharing both coordinates keep their page-model order.
    std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const PageItem* item : items)
        texts << item->text;
    return texts;
}

QStringList PdfWords(const PreparedReport& report, const QTemporaryDir& dir) {
    const QString reader = QStandardPaths::findExecutable("pdftotext");
    // An empty result lets the caller skip the PDF check instead of failing when the tool is
    // absent.
    if (reader.isEmpty())
        return {};
    const QString pdf = dir.filePath("orders.pdf");
    EXPECT_TRUE(SaveReportPdf(report, pdf));
    QProcess process;
    // "-layout" keeps each row on one line so the words come out in reading order, and "-" sends
    // the text to standard output.
    process.start(reader, {"-layout", "-enc", "UTF-8", pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput())
        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

TEST(OrdersLayout, OneLinePerOrderOnALandscapePage) {
    OrdersLayout layout(Orders(2));
    const PreparedReport report = PrepareReport(layout);
    EXPECT_EQ(report.setup.size, QPageSize::A4);
    EXPECT_EQ(report.setup.orientation, QPageLayout::Landscape);
    ASSERT_EQ(report.pages.size(), 1u);
    QStringList expected = Head;
    for (const QStringList& entry : Orders(2).entries)
        expected << entry;
    EXPECT_EQ(Texts(report.pages[0]), expected);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList words = PdfWords(report, dir);
    if (words.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The comparison is word by word, because pdftotext gives words, not items. Joining the
    // expected texts and splitting them on spaces gives the same granularity.
    EXPECT_EQ(words, expected.join(' ').split(' ', Qt::SkipEmptyParts));
}

// A month without orders prints its head alone; a long list flows over pages, each order once.
TEST(OrdersLayout, AnEmptyListPrintsItsHeadAndALongOneFlowsOverPages) {
    OrdersLayout empty(OrdersPrint{});
    const PreparedReport none = PrepareReport(empty);
    ASSERT_EQ(none.pages.size(), 1u);
    EXPECT_EQ(Texts(none.pages[0]), Head);

    OrdersLayout layout(Orders(80));
    std::vector<int> progress;
    const PreparedReport report = PrepareReport(layout, [&](int p) { progress.push_back(p); });
    ASSERT_GT(report.pages.size(), 1u);
    int codes = 0;
    for (const Page& page : report.pages)
        for (const QString& text : Texts(page))
            codes += text.startsWith("OC") ? 1 : 0;
    EXPECT_EQ(codes, 80);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
}

// A name longer than its column wraps within it and pushes the next order down.
TEST(OrdersLayout, ALongNameWrapsWithinItsColumn) {
    OrdersPrint print = Orders(2);
    // Repeating the phrase four times makes a name far wider than its column.
    print.entries[0][0] = QString("Фильтр масляный с очень длинным названием ").repeated(4);
    OrdersLayout layout(print);
    const Page page = PrepareReport(layout).pages.at(0);
    const PageItem* name = nullptr;
    const PageItem* next = nullptr;
    for (const PageItem* item : page.itemsOf(ItemKind::Text)) {
        if (item->text == print.entries[0][0])
            name = item;
        if (item->text == "OC2")
            next = item;
    }
    ASSERT_TRUE(name && next);
    EXPECT_LT(name->rect.width(), 70.0);
    EXPECT_TRUE(name->style.wordWrap);
    EXPECT_GT(name->rect.height(), 8.0) << "more than one line";
    EXPECT_GE(next->rect.top(), name->rect.bottom());
}

TEST(OrdersLayout, ThePrintoutShowsThePreview) {
    TForm28 printout;
    int shown = 0;
    // The driver gets the form that PreviewOrders shows modally, and the counter confirms it was
    // shown exactly once.
    ModalDriver driver([&](QWidget* form) {
        auto* preview = qobject_cast<ReportPreview*>(form);
        ASSERT_NE(preview, nullptr);
        ++shown;
        EXPECT_EQ(preview->windowTitle(), ReportPreviewTitle);
        EXPECT_EQ(Texts(preview->report().pages.at(0)).mid(0, 2), Head.mid(0, 2));
    });
    printout.PreviewOrders(Orders(1), nullptr);
    EXPECT_EQ(shown, 1);
}

} // namespace
