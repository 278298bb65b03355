#include "history/screens/historyscreens.h"

#include "core/screens/appservices.h"
#include "core/screens/screenregistry.h"
#include "history/screens/frmhistory.h"

void registerHistoryScreens(AppServices& app, ScreenRegistry& screens)
{
    screens.create<frmHistory>(QStringLiteral("frmHistory"), app.till, app.receipts, app.keypad, &app.keyboard);
}
