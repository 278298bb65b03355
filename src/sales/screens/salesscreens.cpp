/*
 * Builds one Sale, gives it the drawer, receipt and card devices, and has frmSales and frmItems
 * share it. It then routes two till events: the till opening goes to the sales screen and the
 * chosen customer goes to the sale.
 */
#include "sales/screens/salesscreens.h"

#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "sales/sale.h"
#include "sales/screens/frmitems.h"
#include "sales/screens/frmsales.h"

void registerSalesScreens(AppServices& app, ScreenRegistry& screens)
{
    Sale& sale = app.keep(std::make_unique<Sale>(app.till, app.pole, app.keypad));
    sale.setTenderDevices(app.drawer, app.receipts, app.cardPayments);
    // The lambda captures the Sale by reference, so each call reads the suspended invoice id the
    // sale holds at that moment.
    app.suspendedInvoiceId = [&sale] { return sale.suspendedInvoiceId(); };
    auto* sales = screens.create<frmSales>(QStringLiteral("frmSales"), sale, app.keypad, &screens);
    screens.create<frmItems>(QStringLiteral("frmItems"), sale, &screens);
    // The pole display is opened through the sales screen, which is thereby
    // loaded hidden.
    QObject::connect(&app.till.events, &TillEvents::tillOpening, sales, &frmSales::IniPoleDisplay);
    // The customer screen's SET CUSTOMER.
    QObject::connect(&app.till.events, &TillEvents::customerChosen, &sale, &Sale::SetCustomer);
}
