/*
 * Builds and owns every window of the program, and hands the start-up and the document windows
 * what they reach through global setters. The constructor makes the main window first. It then
 * makes each numbered window through Add, which passes the main window as the last constructor
 * argument and registers the window with Forms under its number. Printouts that have no window are
 * made aside and given to their setters. Hooks capture references to windows held in forms_, so
 * the destructor unhooks and unregisters everything before releasing the windows, newest first and
 * the main window last.
 */
#include "app/program_windows.h"

#include "core/shop/data_module.h"
#include "core/shop/incoming_invoice_print.h"
#include "core/shop/orders_print.h"
#include "core/shop/stock_issue_print.h"
#include "core/startup/login_window.h"
#include "core/startup/progress_window.h"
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
#include "documents/cash_order_window.h"
#include "documents/goods_list_window.h"
#include "documents/incoming_invoice_layout.h"
#include "documents/invoice_window.h"
#include "documents/journal_window.h"
#include "documents/orders_layout.h"
#include "documents/price_list_window.h"
#include "documents/price_tags_window.h"
#include "documents/return_waybill_window.h"
#include "documents/sales_receipt_window.h"
#include "documents/stock_issue_layout.h"
#include "documents/tag_entry_window.h"
#include "documents/tag_sheets.h"
#include "documents/waybill_window.h"
#include "sales/basket_add_window.h"
#include "sales/basket_window.h"
#include "sales/clients_window.h"
#include "sales/debts_window.h"
#include "sales/expenses_window.h"
#include "sales/issue_line_card_window.h"
#include "sales/order_card_window.h"
#include "sales/orders_window.h"
#include "sales/quick_order_window.h"
#include "sales/sale_window.h"
#include "sales/sales_journal_window.h"
#include "sales/sellers_window.h"
#include "sales/stock_issue_window.h"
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
#include "stock/invoice_import_window.h"
#include "stock/markup_entry_window.h"
#include "stock/markup_window.h"
#include "stock/moves_journal_window.h"
#include "stock/receipt_window.h"
#include "stock/reference_entry_window.h"
#include "stock/reference_lists_window.h"
#include "stock/return_window.h"
#include "stock/sheet_receipt_window.h"
#include "stock/transfer_window.h"
#include "stock/warehouse_picker_window.h"
#include "stock/warehouses_window.h"

// Extra arguments reach the window's constructor before the main window, so main_ must exist
// before the first call: Add<TForm29>(29, dataModule) builds TForm29(dataModule, main window). The
// reference returned stays valid while forms_ keeps the window, and the hooks below rely on that.
template <class Form, class... Args> Form& ProgramWindows::Add(int number, Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)..., main_.get());
    Form& made = *form;
    Forms::Add(number, &made);
    numbers_.push_back(number);
    forms_.push_back(std::move(form));
    return made;
}

ProgramWindows::ProgramWindows(TDataModule11& dataModule) {
    // The main window is made before any Add and registered as number 1 by hand, because it is
    // held apart in main_ and has no parent to be passed.
    main_ = std::make_unique<TForm1>();
    Forms::Add(1, main_.get());
    numbers_.push_back(1);

    Add<TForm2>(2);
    Add<TForm4>(4);
    Add<TForm5>(5);
    Add<TForm7>(7);
    Add<TForm8>(8);
    Add<TForm9>(9);
    Add<TForm10>(10);
    Add<TForm12>(12);
    Add<TForm13>(13);
    // Kept as a reference for the hook below; the destructor clears the hook before this window is
    // released.
    auto& basket = Add<TForm14>(14);
    // The shutdown saves the basket the clerk sees.
    GetStartupHooks().basketLines = [&basket] { return basket.CurrentLines(); };
    Add<TForm15>(15);
    Add<TForm16>(16);
    Add<TForm17>(17);
    auto& markup = Add<TForm20>(20);
    Add<TForm21>(21);
    // The start-up's markup step: the lists into the markup window for the whole run.
    GetStartupHooks().loadMarkup = [&markup] { markup.LoadMarkup(); };
    Add<TForm22>(22);
    Add<TForm23>(23);
    // The invoice printout only shows a preview: no window, so nothing lies over the main one.
    invoicePrintout_ = std::make_unique<TForm24>();
    // The printout is held by invoicePrintout_, not forms_, and is not registered with Forms, so
    // Numbers() has no entry for it; the setter gets a plain pointer that the destructor resets to
    // null before the object goes.
    SetIncomingInvoicePrinter(invoicePrintout_.get());
    Add<TForm25>(25);
    Add<TForm26>(26);
    Add<TForm27>(27);
    // Nor does the orders printout.
    ordersPrintout_ = std::make_unique<TForm28>();
    SetOrdersPrinter(ordersPrintout_.get());
    Add<TForm29>(29, dataModule);
    Add<TForm31>(31);
    Add<TForm33>(33);
    Add<TForm34>(34);
    Add<TForm35>(35);
    Add<TForm36>(36);
    Add<TForm39>(39);
    Add<TForm40>(40);
    Add<TForm41>(41);
    Add<TForm42>(42);
    Add<TForm43>(43);
    Add<TForm46>(46);
    Add<TForm47>(47);
    Add<TForm48>(48);
    Add<TForm49>(49);
    Add<TForm51>(51);
    Add<TForm52>(52);
    Add<TForm53>(53);
    Add<TForm54>(54);
    Add<TForm56>(56);
    Add<TForm58>(58);
    Add<TForm60>(60);
    Add<TForm62>(62);
    Add<TForm64>(64);
    Add<TForm66>(66);
    Add<TForm68>(68);
    Add<TForm69>(69);
    // The goods receipt prints its tags on the sheets of the tag window.
    tagPrinter_ = std::make_unique<TagSheetPrinter>();
    SetPriceTagPrinter(tagPrinter_.get());
    Add<TForm70>(70);
    Add<TForm71>(71);
    Add<TForm72>(72);
    Add<TForm73>(73);
    Add<TForm74>(74);
    Add<TForm75>(75);
    Add<TForm77>(77);
    Add<TForm79>(79);
    Add<TForm80>(80);
    Add<TForm81>(81);
    Add<TForm82>(82);
    Add<TForm83>(83);
    Add<TForm84>(84);
    // The issue list printout too: handed to the stock issue journal.
    issuePrintout_ = std::make_unique<TForm85>();
    SetStockIssuePrinter(issuePrintout_.get());
    Add<TForm86>(86);
    Add<TForm87>(87);
    Add<TForm88>(88);
    Add<TForm95>(95);
    Add<TForm96>(96);
}

// The hooks and printer setters hold references and pointers into objects released below, and
// Forms still lists every window, so all of them are cleared first and none points at a window
// once it is gone.
ProgramWindows::~ProgramWindows() {
    GetStartupHooks().basketLines = {};
    GetStartupHooks().loadMarkup = {};
    SetIncomingInvoicePrinter(nullptr);
    SetStockIssuePrinter(nullptr);
    SetOrdersPrinter(nullptr);
    SetPriceTagPrinter(nullptr);
    Forms::Clear();
    // Children before their parent, the last made first.
    while (!forms_.empty())
        forms_.pop_back();
    invoicePrintout_.reset();
    issuePrintout_.reset();
    ordersPrintout_.reset();
    tagPrinter_.reset();
    // The main window goes last, after every window that received it at construction.
    main_.reset();
}
