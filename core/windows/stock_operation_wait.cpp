#include "core/windows/stock_operation_wait.h"

#include "core/shop/background_stock_operation.h"
#include "core/shop/data_module.h"
#include "core/shop/stock_movement.h"
#include "core/ui/cancellable_wait.h"
#include "core/ui/forms.h"
#include "core/ui/messages.h"

bool WaitStockOperation(QWidget* parent, const QString& title, const QString& text,
                        const std::function<void(Database&)>& operation) {
    TDataModule11& dm = Forms::DataModule();
    BackgroundStockOperation run(dm.DatabaseName(), TDataModule11::User, TDataModule11::Password,
                                 dm.IBDatabase1.stockLockTimeout(), operation);
    WaitCancellable(
        parent, title, text, [&] { return run.finished(); }, [&] { run.cancel(); });
    // What happened is the operation's own outcome: a cancel that came after the commit leaves
    // the operation done, and it is reported so.
    if (run.cancelled()) {
        ShowInfo(QStringLiteral("Информация"), StockMovementCancelled().message());
        return false;
    }
    run.rethrow();
    return true;
}
