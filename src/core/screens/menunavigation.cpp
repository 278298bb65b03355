/*
 * Static helpers the menus use to reach other screens through the registry. A menu looks up the
 * screen for a pressed button in its own target list, opens it, and passes a false result to
 * sayIfNotOpened so the cashier is told. openHistory and openPaidInOut set up their screen before
 * or after showing it: refund buttons by child name, or the paid in/out mode by invoking a slot by
 * name.
 */
#include "core/screens/menunavigation.h"

#include "core/messages.h"
#include "core/screens/screenregistry.h"

#include <QMetaObject>
#include <QWidget>

// The first entry with this button wins when a button is listed twice; an empty string when none
// has it.
QString MenuNavigation::screenFor(const QList<MenuTarget>& targets, const QString& button)
{
    for (const MenuTarget& t : targets)
        if (t.button == button)
            return t.screen;
    return {};
}

void MenuNavigation::sayIfNotOpened(bool opened, Messages& messages)
{
    if (!opened)
        messages.ShowInfo(notAvailableText());
}

bool MenuNavigation::open(ScreenRegistry& screens, const QString& name)
{
    return screens.show(name);
}

bool MenuNavigation::openAlone(ScreenRegistry& screens, const QString& name, const QString& keep, Messages& messages)
{
    if (!screens.has(name))
        return false;
    // `name` is kept as well as `keep`, so the screen about to be shown is not hidden first.
    screens.hideAllExcept({keep, name}, [&messages](const QString& error) { messages.ShowError(error); });
    return screens.show(name);
}

bool MenuNavigation::openHistory(ScreenRegistry& screens, bool refunds)
{
    QWidget* history = screens.screen(QStringLiteral("frmHistory"));
    if (!history)
        return false;
    // The refund flag is applied on every call, so opening without refunds disables buttons that
    // an earlier refund visit left enabled.
    screens.show(QStringLiteral("frmHistory"));
    for (const char* name : {"cmdRefundAll", "cmdRefundItem", "cmdRefundOffer"})
        if (QWidget* b = history->findChild<QWidget*>(QString::fromLatin1(name)))
            b->setEnabled(refunds);
    return true;
}

bool MenuNavigation::openPaidInOut(ScreenRegistry& screens, bool paidOut)
{
    QWidget* paid = screens.screen(QStringLiteral("frmPaidinout"));
    if (!paid)
        return false;
    // The mode is set before the screen is shown; invokeMethod returns false without calling
    // anything when no such invokable exists, and that result is ignored.
    QMetaObject::invokeMethod(paid, paidOut ? "SetPaidOUT" : "SetPaidIN");
    return screens.show(QStringLiteral("frmPaidinout"));
}
