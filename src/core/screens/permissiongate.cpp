/*
 * Finds each gated button as a named child of its registered screen. Enabling every table entry
 * first means a button denied at one login is enabled again at the next unless it is denied again.
 */
#include "core/screens/permissiongate.h"

#include "core/screens/screenregistry.h"

#include <QWidget>

namespace {
QWidget* button(const ScreenRegistry& screens, const QString& screen, const QString& name)
{
    QWidget* w = screens.screen(screen);
    return w ? w->findChild<QWidget*>(name) : nullptr;
}
} // namespace

void PermissionGate::Apply(const ScreenRegistry& screens, const QList<Permissions::Button>& denied)
{
    for (const Permissions::Entry& e : Permissions::table())
        if (QWidget* b = button(screens, e.screen, e.button))
            b->setEnabled(true);
    for (const Permissions::Button& d : denied)
        if (QWidget* b = button(screens, d.screen, d.button))
            b->setEnabled(false);
}
