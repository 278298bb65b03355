#pragma once

#include <QString>

class QApplication;
class QPushButton;
class QScreen;
class QWidget;

/// The program's one look for a touch screen: large high-contrast buttons,
/// big text, dark screens. Widgets pick variants through the dynamic
/// property "role" (title, heading, product, menu, key, widekey, danger, display, status,
/// frame).
namespace TouchStyle {
QString sheet();
void apply(QApplication& app);
/// Full-screen window without a title bar (a till has no window manager
/// decorations to touch). Each time it is shown it covers its whole screen,
/// also where no window manager acts on a full-screen request; its layouts
/// then scale the contents to that screen.
void makeFullScreenWindow(QWidget* window);
/// Puts a window in the middle of the screen it belongs to.
void centreOnScreen(QWidget* window);
/// The screen a window is on (a dialog: the one of the window it belongs
/// to), or the primary one.
QScreen* screenOf(const QWidget* window);
/// The screen the cashier is working on: that of the active window, else of
/// a screen window (not a dialog or a tool window) that is shown, else the
/// one of `self`.
QScreen* screenInUse(const QWidget* self);
/// A large menu button with its objectName and caption.
QPushButton* menuButton(QWidget* parent, const char* name, const char* caption);
} // namespace TouchStyle
