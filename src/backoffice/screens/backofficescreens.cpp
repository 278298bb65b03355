#include "backoffice/screens/backofficescreens.h"

#include "backoffice/screens/frmcurrencysettings.h"
#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"

void registerBackofficeScreens(AppServices& app, ScreenRegistry& screens)
{
    screens.create<frmCurrencySettings>(QStringLiteral("frmCurrencySettings"), app.till, screens, app.keypad,
                                        &app.keyboard);
}
