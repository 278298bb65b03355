#include "reports/screens/reportsscreens.h"

#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"
#include "devices/printer.h"
#include "devices/printerfactory.h"
#include "reports/screens/frmreport.h"
#include "reports/screens/rptstock.h"

void registerReportsScreens(AppServices& app, ScreenRegistry& screens)
{
    // The till's printer is looked up at the first document, so a till
    // without one still starts.
    Printer& printer = app.keep(PrinterFactory::CreateTillPrinter());
    auto* report = screens.create<frmReport>(QStringLiteral("frmReport"), app.till, &printer);
    report->setCardTerminal(app.cardTerminal);
    screens.create<rptStock>(QStringLiteral("rptStock"), app.till, &printer);
}
