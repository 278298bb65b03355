/*
 * Holds the fixed map from permission names to (screen, button) pairs and derives button lists
 * from it. table() builds the entries once, on first use. allButtons() and DeniedButtons() both
 * walk the table in its own order and drop repeated buttons, so their results follow table order.
 */
#include "core/permissions.h"

#include "core/database.h"

const QList<Permissions::Entry>& Permissions::table()
{
    // A function-local static: initialised on the first call, with thread-safe initialisation
    // guaranteed by the language, then shared by reference.
    static const QList<Entry> entries = [] {
        // Each row is a permission name, a screen objectName and a button objectName. The same
        // button name appears under several screens (cmdNew on three) because a Button is the
        // pair, not the name alone.
        const char* rows[][3] = {
            {"Refund", "frmManagerFunction", "cmdRefund"},
            {"Create Customer", "frmCustomer", "cmdNew"},
            {"Edit Customer", "frmCustomer", "cmdSave"},
            {"Delete Customer", "frmCustomer", "cmdDelete"},
            {"Manager Functions", "frmMain", "cmdManagerFunctions"},
            {"Staff Management", "frmManagerFunction", "cmdStaff"},
            {"Login History", "frmManagerFunction", "cmdStaffLoginHistory"},
            {"Paid IN", "frmManagerFunction", "cmdPaidin"},
            {"Paid OUT", "frmManagerFunction", "cmdPaidout"},
            {"Business Analysis", "frmMain", "cmdBusinessAnalysis"},
            {"Menu Settings", "frmManagerFunction", "cmdDepartmentSettings"},
            {"Currency Settings", "frmManagerFunction", "cmdCurrencySettings"},
            {"Staff Permission", "frmManagerFunction", "cmdStaffPermission"},
            {"Reports", "frmMain", "cmdReports"},
            {"Create Stock", "frmStock", "cmdNew"},
            {"Edit Stock", "frmStock", "cmdSave"},
            {"Delete Stock", "frmStock", "cmdDelete"},
            {"Add Stock", "frmStockControl", "cmdAddStock"},
            {"Update Stock", "frmStockControl", "cmdUpdateStock"},
            {"Order Management", "frmMain", "cmdOrder"},
            {"Edit Expire Items", "frmExpireItems", "cmdEdit"},
            {"Mix And Match", "frmManagerFunction", "cmdMixandMatch"},
            {"Tax", "frmManagerFunction", "cmdTaxes"},
            {"Manage Tax", "frmStock", "cmdManageTaxes"},
            {"Create Supplier", "frmSupplier", "cmdNew"},
            {"Edit Supplier", "frmSupplier", "cmdSave"},
            {"Delete Supplier", "frmSupplier", "cmdDelete"},
        };
        QList<Entry> out;
        for (const auto& r : rows)
            out.append({QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
        return out;
    }();
    return entries;
}

QList<Permissions::Button> Permissions::allButtons()
{
    QList<Button> out;
    // A linear contains per entry. No pair repeats in this table, so the result holds all 27
    // buttons in table order.
    for (const Entry& e : table())
        if (!out.contains(Button{e.screen, e.button}))
            out.append({e.screen, e.button});
    return out;
}

QList<Permissions::Button> Permissions::DeniedButtons(Database& db, const QString& staff)
{
    QList<Button> out;
    // One query per call, and each returned permission text is matched against every table entry.
    for (const Row& row : db.query(QStringLiteral("select * from staffpermission where staff=?"), {staff})) {
        const QString permission = row.text(QStringLiteral("permission"));
        for (const Entry& e : table()) {
            // Exact text, letter case included (the server's collation is not).
            if (e.permission == permission && !out.contains(Button{e.screen, e.button}))
                out.append({e.screen, e.button});
        }
    }
    // Order follows the staffpermission rows as returned, then table order. Unknown names, or no
    // rows at all, give an empty list, which denies nothing.
    return out;
}
