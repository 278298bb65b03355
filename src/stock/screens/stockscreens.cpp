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
#include "stock/screens/frmaddupdatestock.h"
#include "stock/screens/frmexpireitems.h"
#include "stock/screens/frmorder.h"
#include "stock/screens/frmpricechange.h"
#include "stock/screens/frmstock.h"
#include "stock/screens/frmstockcontrol.h"
#include "stock/screens/stockreportwindow.h"
#include "stock/screens/frmviewstock.h"
#include "stock/screens/frmwastereturn.h"

#include <QCoreApplication>
#include <QDir>

void registerStockScreens(AppServices& app, ScreenRegistry& screens)
{
    auto* control = screens.create<frmStockControl>(QStringLiteral("frmStockControl"), screens, app.till.messages);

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

    // Intake, counts, their lists and waste/returns. After any of them writes
    // stock, the item screen is cleared so it shows no out-of-date figure.
    auto* addUpdate = screens.create<frmAddUpdateStock>(QStringLiteral("frmAddUpdateStock"), app.till, screens,
                                                        app.keypad, &app.keyboard);
    QObject::connect(control, &frmStockControl::addUpdateRequested, addUpdate,
                     [addUpdate](bool update) { update ? addUpdate->SetUpdate() : addUpdate->SetAdd(); });
    auto* adds = screens.create<frmViewAddStock>(QStringLiteral("frmViewAddStock"), app.till, screens, &app.keyboard);
    screens.create<frmViewUpdateStock>(QStringLiteral("frmViewUpdateStock"), app.till, screens);
    auto* waste = screens.create<frmWasteReturn>(QStringLiteral("frmWasteReturn"), app.till, screens, app.keypad);
    QObject::connect(addUpdate, &frmAddUpdateStock::stockWritten, stock, &frmStock::ClearAll);
    QObject::connect(adds, &frmViewAddStock::stockWritten, stock, &frmStock::ClearAll);
    QObject::connect(waste, &frmWasteReturn::stockWritten, stock, &frmStock::ClearAll);

    // Expiring items and the reorder list, each with its report window. The
    // till's printer is looked up at the first document.
    Printer& listPrinter = app.keep(PrinterFactory::CreateTillPrinter());
    auto* expiryReport = screens.create<StockReportWindow>(
        QStringLiteral("rptExpireItems"), QStringLiteral("rptExpireItems"), QStringLiteral("Expiring Items"), app.till,
        &listPrinter);
    screens.create<frmExpireItems>(QStringLiteral("frmExpireItems"), app.till, screens, app.keypad, &listPrinter,
                                   expiryReport);
    auto* orderReport = screens.create<StockReportWindow>(QStringLiteral("rptOrder"), QStringLiteral("rptOrder"),
                                                          QStringLiteral("Order Note"), app.till, &listPrinter);
    screens.create<frmOrder>(QStringLiteral("frmOrder"), app.till, screens, app.keypad, &listPrinter, orderReport,
                             app.analysis);
}
