/*
 * A fixed list of form names and a map from keypad target numbers to forms. Both are plain lookups
 * with no link to the registry, so a name here need not have a screen built or registered. Nothing
 * in this file checks that the two agree; each keypad form simply also appears on the list.
 */
#include "core/screens/screennames.h"

#include "core/keypad.h"

QStringList ScreenNames::all()
{
    // Built once, on the first call, as a function-local static, and returned by value;
    // QStringList shares its data, so a caller gets a cheap copy it may change without touching
    // this list. The 39 names are in sorted order, but nothing here depends on that.
    static const QStringList names{
        QStringLiteral("frmAddUpdateStock"),  QStringLiteral("frmConfirm"),         QStringLiteral("frmCurrencySettings"),
        QStringLiteral("frmCustomer"),        QStringLiteral("frmCustomerLayaways"), QStringLiteral("frmDepartmentSettings"),
        QStringLiteral("frmExpireItems"),     QStringLiteral("frmHistory"),         QStringLiteral("frmItems"),
        QStringLiteral("frmKeyboard"),        QStringLiteral("frmLogin"),           QStringLiteral("frmLoginHistory"),
        QStringLiteral("frmMain"),            QStringLiteral("frmManageTaxes"),     QStringLiteral("frmManagerFunction"),
        QStringLiteral("frmMessage"),         QStringLiteral("frmMixandMatch"),     QStringLiteral("frmOrder"),
        QStringLiteral("frmPaidinout"),       QStringLiteral("frmPaperAllocation"), QStringLiteral("frmPriceChange"),
        QStringLiteral("frmRefundProcess"),   QStringLiteral("frmReport"),          QStringLiteral("frmSales"),
        QStringLiteral("frmSettings"),        QStringLiteral("frmSmallKeypad"),     QStringLiteral("frmSplash"),
        QStringLiteral("frmStaff"),           QStringLiteral("frmStaffPermission"), QStringLiteral("frmStock"),
        QStringLiteral("frmStockControl"),    QStringLiteral("frmSupplier"),        QStringLiteral("frmTax"),
        QStringLiteral("frmViewAddStock"),    QStringLiteral("frmViewUpdateStock"), QStringLiteral("frmWasteReturn"),
        QStringLiteral("rptExpireItems"),     QStringLiteral("rptOrder"),           QStringLiteral("rptStock"),
    };
    return names;
}

QString ScreenNames::keypadTarget(int target)
{
    // Each case names a form that is also on all(); frmKeyboard, frmSmallKeypad and the report
    // forms have no case, so the keypad never sends its Enter to them.
    switch (target) {
    case Keypad::Sales: return QStringLiteral("frmSales");
    case Keypad::Customer: return QStringLiteral("frmCustomer");
    case Keypad::Paidinout: return QStringLiteral("frmPaidinout");
    case Keypad::DepartmentSettings: return QStringLiteral("frmDepartmentSettings");
    case Keypad::CurrencySettings: return QStringLiteral("frmCurrencySettings");
    case Keypad::Stock: return QStringLiteral("frmStock");
    case Keypad::AddUpdateStock: return QStringLiteral("frmAddUpdateStock");
    case Keypad::Staff: return QStringLiteral("frmStaff");
    case Keypad::Order: return QStringLiteral("frmOrder");
    case Keypad::MixandMatch: return QStringLiteral("frmMixandMatch");
    case Keypad::Tax: return QStringLiteral("frmTax");
    case Keypad::ExpireItems: return QStringLiteral("frmExpireItems");
    case Keypad::RefundProcess: return QStringLiteral("frmRefundProcess");
    case Keypad::History: return QStringLiteral("frmHistory");
    case Keypad::WasteReturn: return QStringLiteral("frmWasteReturn");
    case Keypad::Settings: return QStringLiteral("frmSettings");
    case Keypad::PriceChange: return QStringLiteral("frmPriceChange");
    case Keypad::PaperAllocation: return QStringLiteral("frmPaperAllocation");
    // Any number with no case gives an empty string rather than a form name, so a registry lookup
    // with it finds nothing unless something was registered under an empty name.
    default: return {};
    }
}
