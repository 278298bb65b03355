#include "history/screens/historyscreens.h"

#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"
#include "history/screens/frmhistory.h"
#include "history/screens/frmrefundprocess.h"

void registerHistoryScreens(AppServices& app, ScreenRegistry& screens)
{
    auto* history =
        screens.create<frmHistory>(QStringLiteral("frmHistory"), app.till, app.receipts, app.keypad, &app.keyboard);
    // A refund waits while a sale is open and another suspended; the sales
    // subsystem says which one it holds.
    history->setSuspendedInvoiceId([&app] { return app.suspendedInvoiceId ? app.suspendedInvoiceId() : 0; });
    // The refund dialog takes the keypad's Enter for target 12.
    auto* refundProcess = screens.create<frmRefundProcess>(QStringLiteral("frmRefundProcess"), app.till, app.keypad,
                                                           history->refunds(), &screens);
    QObject::connect(history, &frmHistory::refundDialogRequested, refundProcess, &frmRefundProcess::open);
}
