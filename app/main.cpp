#include "core/shop/data_module.h"
#include "core/startup/core_resources.h"
#include "core/startup/login_window.h"
#include "core/startup/progress_window.h"
#include "core/startup/shop_folder.h"
#include "core/startup/startup.h"
#include "core/ui/forms.h"
#include "core/windows/about_window.h"
#include "core/windows/full_info_window.h"
#include "core/windows/goods_picker_window.h"
#include "core/windows/main_window.h"
#include "core/windows/notes_window.h"
#include "core/windows/picture_window.h"
#include "core/windows/product_card_window.h"
#include "core/windows/restore_window.h"
#include "core/windows/settings_window.h"
#include "core/windows/stock_view_window.h"
#include "documents/incoming_invoice_layout.h"
#include "documents/sales_receipt_window.h"
#include "sales/basket_add_window.h"
#include "sales/basket_window.h"
#include "sales/clients_window.h"
#include "sales/debts_window.h"
#include "sales/expenses_window.h"
#include "sales/sale_window.h"
#include "sales/sales_journal_window.h"
#include "sales/sellers_window.h"
#include "sales/suppliers_window.h"
#include "statistics/current_statistics_window.h"
#include "statistics/day_statistics_window.h"
#include "statistics/period_window.h"
#include "statistics/purchases_year_window.h"
#include "statistics/sales_rating_window.h"
#include "statistics/sales_year_window.h"
#include "stock/category_assignment_window.h"
#include "stock/currency_rates_window.h"
#include "stock/group_assignment_window.h"
#include "stock/group_chooser_window.h"
#include "stock/incoming_invoice_window.h"
#include "stock/incoming_invoices_window.h"
#include "stock/markup_entry_window.h"
#include "stock/markup_window.h"
#include "stock/moves_journal_window.h"
#include "stock/receipt_window.h"
#include "stock/reference_entry_window.h"
#include "stock/reference_lists_window.h"
#include "stock/return_window.h"
#include "stock/transfer_window.h"
#include "stock/warehouse_picker_window.h"
#include "stock/warehouses_window.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

// Every window is created once, in the order of their numbers, and kept until the program ends:
// windows are shown and hidden, never destroyed. Showing the main window runs the start-up
// sequence; its exit command ends the program.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Торговля и услуги"));
    // Ties the windows to the desktop entry, whose icon the desktop then shows for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvex.korvex"));
    // The installed icon; run from the repository there is none, and the desktop shows its own.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.korvex.korvex")));
    InitCoreResources();
    // Installed, the program works in the user's own shop folder, made on the first start.
    if (!UseInstalledShopFolder())
        return 1;
    // For a check of an installation: once the main window is up and connected, say so on the
    // standard output and end as at the end of a desktop session (nothing asked).
    const bool exitWhenReady = app.arguments().contains(QStringLiteral("--exit-when-ready"));

    // The data module is made first so that it outlives every window showing its queries.
    TDataModule11 dataModule11;
    Forms::SetDataModule(&dataModule11);

    TForm1 form1;
    Forms::Add(1, &form1);

    TForm2 form2(&form1);
    Forms::Add(2, &form2);
    TForm4 form4(&form1);
    Forms::Add(4, &form4);
    TForm5 form5(&form1);
    Forms::Add(5, &form5);
    TForm7 form7(&form1);
    Forms::Add(7, &form7);
    TForm9 form9(&form1);
    Forms::Add(9, &form9);
    TForm10 form10(&form1);
    Forms::Add(10, &form10);
    TForm13 form13(&form1);
    Forms::Add(13, &form13);
    TForm14 form14(&form1);
    Forms::Add(14, &form14);
    // The shutdown saves the basket the clerk sees.
    GetStartupHooks().basketLines = [&form14] { return form14.CurrentLines(); };
    TForm15 form15(&form1);
    Forms::Add(15, &form15);
    TForm16 form16(&form1);
    Forms::Add(16, &form16);
    TForm17 form17(&form1);
    Forms::Add(17, &form17);

    TForm20 form20(&form1);
    Forms::Add(20, &form20);
    TForm21 form21(&form1);
    Forms::Add(21, &form21);
    // The start-up's markup step: the lists into the markup window for the whole run.
    GetStartupHooks().loadMarkup = [&form20] { form20.LoadMarkup(); };

    TForm22 form22(&form1);
    Forms::Add(22, &form22);
    TForm23 form23(&form1);
    Forms::Add(23, &form23);
    TForm24 form24(&form1);
    Forms::Add(24, &form24);
    TForm27 form27(&form1);
    Forms::Add(27, &form27);
    TForm29 form29(dataModule11, &form1);
    Forms::Add(29, &form29);
    TForm31 form31(&form1);
    Forms::Add(31, &form31);
    TForm33 form33(&form1);
    Forms::Add(33, &form33);
    TForm34 form34(&form1);
    Forms::Add(34, &form34);
    TForm35 form35(&form1);
    Forms::Add(35, &form35);
    TForm36 form36(&form1);
    Forms::Add(36, &form36);
    TForm39 form39(&form1);
    Forms::Add(39, &form39);
    TForm40 form40(&form1);
    Forms::Add(40, &form40);
    TForm41 form41(&form1);
    Forms::Add(41, &form41);
    TForm42 form42(&form1);
    Forms::Add(42, &form42);
    TForm43 form43(&form1);
    Forms::Add(43, &form43);
    TForm46 form46(&form1);
    Forms::Add(46, &form46);
    TForm47 form47(&form1);
    Forms::Add(47, &form47);
    TForm48 form48(&form1);
    Forms::Add(48, &form48);
    TForm49 form49(&form1);
    Forms::Add(49, &form49);
    TForm51 form51(&form1);
    Forms::Add(51, &form51);
    TForm52 form52(&form1);
    Forms::Add(52, &form52);
    TForm62 form62(&form1);
    Forms::Add(62, &form62);
    TForm70 form70(&form1);
    Forms::Add(70, &form70);
    TForm71 form71(&form1);
    Forms::Add(71, &form71);
    TForm72 form72(&form1);
    Forms::Add(72, &form72);
    TForm73 form73(&form1);
    Forms::Add(73, &form73);
    TForm74 form74(&form1);
    Forms::Add(74, &form74);
    TForm75 form75(&form1);
    Forms::Add(75, &form75);
    TForm77 form77(&form1);
    Forms::Add(77, &form77);
    TForm79 form79(&form1);
    Forms::Add(79, &form79);
    TForm80 form80(&form1);
    Forms::Add(80, &form80);
    TForm81 form81(&form1);
    Forms::Add(81, &form81);
    TForm82 form82(&form1);
    Forms::Add(82, &form82);
    TForm86 form86(&form1);
    Forms::Add(86, &form86);
    TForm87 form87(&form1);
    Forms::Add(87, &form87);
    TForm88 form88(&form1);
    Forms::Add(88, &form88);

    TForm96 form96(&form1);
    Forms::Add(96, &form96);

    form1.show();
    if (exitWhenReady) {
        // The start-up runs in the show event; a start that ended has hidden the window again.
        QTimer::singleShot(0, &form1, [&form1] {
            if (!form1.isVisible())
                return;
            std::fputs("korvex: main window ready\n", stdout);
            std::fflush(stdout);
            form1.SessionEnd();
        });
    }
    const int result = app.exec();
    Forms::Clear();
    return result;
}
