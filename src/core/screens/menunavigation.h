#pragma once

#include <QList>
#include <QString>

class ScreenRegistry;
class Messages;

/// A menu button and the screen it opens.
struct MenuTarget {
    QString button;
    QString screen;
};

/// What the two menus do with other screens, shared by both: open a screen
/// by name (nothing when it is not built), the history screen with or
/// without its refund buttons, and the paid in/out screen in its mode.
class MenuNavigation {
public:
    /// The screen a menu's button opens, from the menu's own list.
    static QString screenFor(const QList<MenuTarget>& targets, const QString& button);
    /// Said by a menu button whose screen is not built yet.
    static QString notAvailableText() { return QStringLiteral("This screen is not available yet"); }
    /// Says notAvailableText unless `opened`.
    static void sayIfNotOpened(bool opened, Messages& messages);
    /// Shows the screen; false when there is none.
    static bool open(ScreenRegistry& screens, const QString& name);
    /// Hides every screen except `keep` (errors shown one by one, the next
    /// still hidden), then shows `name`. Nothing happens when `name` is not
    /// built.
    static bool openAlone(ScreenRegistry& screens, const QString& name, const QString& keep, Messages& messages);
    /// frmHistory, with cmdRefundAll, cmdRefundItem and cmdRefundOffer
    /// enabled only when opened for refunds.
    static bool openHistory(ScreenRegistry& screens, bool refunds);
    /// frmPaidinout after calling its SetPaidIN / SetPaidOUT.
    static bool openPaidInOut(ScreenRegistry& screens, bool paidOut);
};
