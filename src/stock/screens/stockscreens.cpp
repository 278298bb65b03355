#include "stock/screens/stockscreens.h"

#include "backoffice/screens/frmmanagetaxes.h"
#include "core/appfolder.h"
#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "devices/printer.h"
#include "devices/printerfactory.h"
#include "stock/labelprint.h"
#include "stock/screens/frmpricechange.h"
#include "stock/screens/frmstock.h"
#include "stock/screens/frmstockcontrol.h"

#include <QCoreApplication>
#include <QDir>

void registerStockScreens(AppServices& app, ScreenRegistry& screens)
{
    screens.create<frmStockControl>(QStringLiteral("frmStockControl"), screens, app.till.messages);

    LabelPrint* labels = nullptr;
    if (app.launcher) {
        // The till's printer is looked up at the first label, so a till
        // without one still starts.
        Printer& printer = app.keep(PrinterFactory::CreateTillPrinter());
        labels = &app.keep(std::make_unique<LabelPrint>(
            app.till.messages, app.till.log, *app.launcher, printer, AppFolder::path(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tillora-barcode"))));
    }
    auto* stock =
        screens.create<frmStock>(QStringLiteral("frmStock"), app.till, screens, app.keypad, &app.keyboard, labels);
    // Manage Taxes hands the product over; the tax screen is built later in
    // the start, so it is looked up at the hand-over.
    QObject::connect(stock, &frmStock::manageTaxesRequested, stock,
                     [&screens](const QString& description, const QString& barcode, qint64 itemcode) {
                         if (auto* taxes = screens.screenAs<frmManageTaxes>(QStringLiteral("frmManageTaxes"))) {
                             taxes->SetItemDescription(description);
                             taxes->SetItemTax(barcode, itemcode);
                         }
                     });
    // The supplier screen's SET SUPPLIER.
    QObject::connect(&app.till.events, &TillEvents::supplierChosen, stock, &frmStock::SetSupplier);
    screens.create<frmPriceChange>(QStringLiteral("frmPriceChange"), app.till, screens, app.keypad,
                                   &app.keyboard);
}
