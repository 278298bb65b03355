/*
 * Creates each back-office screen once and registers it in the ScreenRegistry under its class
 * name. Every screen receives the shared till context and the registry. Beyond those, each gets
 * only the devices it uses: the keypad, the on-screen keyboard, the cash drawer or the settings
 * file. The keyboard is passed by address and the keypad by reference. Screens given no keypad
 * here cannot take keypad results.
 */
#include "backoffice/screens/backofficescreens.h"

#include "backoffice/screens/frmcurrencysettings.h"
#include "backoffice/screens/frmcustomer.h"
#include "backoffice/screens/frmcustomerlayaways.h"
#include "backoffice/screens/frmdepartmentsettings.h"
#include "backoffice/screens/frmloginhistory.h"
#include "backoffice/screens/frmmanagetaxes.h"
#include "backoffice/screens/frmmixandmatch.h"
#include "backoffice/screens/frmpaidinout.h"
#include "backoffice/screens/frmpaperallocation.h"
#include "backoffice/screens/frmsettings.h"
#include "backoffice/screens/frmstaff.h"
#include "backoffice/screens/frmstaffpermission.h"
#include "backoffice/screens/frmsupplier.h"
#include "backoffice/screens/frmtax.h"
#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"

void registerBackofficeScreens(AppServices& app, ScreenRegistry& screens)
{
    screens.create<frmCurrencySettings>(QStringLiteral("frmCurrencySettings"), app.till, screens, app.keypad,
                                        &app.keyboard);
    // Department Settings takes the keyboard but no keypad.
    screens.create<frmDepartmentSettings>(QStringLiteral("frmDepartmentSettings"), app.till, screens,
                                          &app.keyboard);
    // Only Paid In / Paid Out receives the cash drawer. PaidStore accepts a null drawer, so this
    // works on a till without one.
    screens.create<frmPaidinout>(QStringLiteral("frmPaidinout"), app.till, screens, app.keypad, &app.keyboard,
                                 app.drawer);
    // Only Settings receives the settings file.
    screens.create<frmSettings>(QStringLiteral("frmSettings"), app.till, screens, app.keypad, &app.keyboard,
                                app.settingsFile);
    screens.create<frmTax>(QStringLiteral("frmTax"), app.till, screens, app.keypad, &app.keyboard);
    // Manage Taxes, Staff Permission, Login History and Customer Layaways take neither keypad nor
    // keyboard.
    screens.create<frmManageTaxes>(QStringLiteral("frmManageTaxes"), app.till, screens);
    screens.create<frmStaff>(QStringLiteral("frmStaff"), app.till, screens, app.keypad, &app.keyboard);
    screens.create<frmStaffPermission>(QStringLiteral("frmStaffPermission"), app.till, screens);
    screens.create<frmLoginHistory>(QStringLiteral("frmLoginHistory"), app.till, screens);
    screens.create<frmMixandMatch>(QStringLiteral("frmMixandMatch"), app.till, screens, app.keypad, &app.keyboard);
    screens.create<frmCustomer>(QStringLiteral("frmCustomer"), app.till, screens, app.keypad, &app.keyboard);
    screens.create<frmCustomerLayaways>(QStringLiteral("frmCustomerLayaways"), app.till, screens);
    // Supplier takes the keyboard only.
    screens.create<frmSupplier>(QStringLiteral("frmSupplier"), app.till, screens, &app.keyboard);
    // Paper Allocation takes the keypad but no keyboard.
    screens.create<frmPaperAllocation>(QStringLiteral("frmPaperAllocation"), app.till, screens, app.keypad);
}
