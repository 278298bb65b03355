#include "app/subsystems.h"

#include "backoffice/screens/backofficescreens.h"
#include "history/screens/historyscreens.h"
#include "reports/screens/reportsscreens.h"
#include "sales/screens/salesscreens.h"

QList<ScreenRegistration> subsystemRegistrations()
{
    return {registerSalesScreens, registerHistoryScreens, registerReportsScreens, registerBackofficeScreens};
}
