/*
 * Lists the screen registration functions of the sales, history, reports, stock and back-office
 * subsystems, in the order TillApp calls each one.
 */
#include "app/subsystems.h"

#include "backoffice/screens/backofficescreens.h"
#include "history/screens/historyscreens.h"
#include "reports/screens/reportsscreens.h"
#include "sales/screens/salesscreens.h"
#include "stock/screens/stockscreens.h"

QList<ScreenRegistration> subsystemRegistrations()
{
    return {registerSalesScreens, registerHistoryScreens, registerReportsScreens, registerStockScreens,
            registerBackofficeScreens};
}
