#pragma once

#include <QString>
#include <QStringList>

/// Every window of the program by its form name, built or still to come,
/// and the screen behind each keypad target. The menus, the permission
/// table and the keypad name their screens from here; the start-up test
/// checks that each name they use is on this list and, once that screen is
/// built, that it is registered and has the named button, so a mistyped
/// name fails a test instead of opening nothing.
namespace ScreenNames {
QStringList all();
/// The form that takes the keypad's Enter for KeypadTarget `target`.
QString keypadTarget(int target);
} // namespace ScreenNames
