#pragma once

#include <QString>

class QApplication;
class QPushButton;
class QWidget;

/// The program's one look for a touch screen: large high-contrast buttons,
/// big text, dark screens. Widgets pick variants through the dynamic
/// property "role" (title, heading, product, menu, key, widekey, danger, display, status,
/// frame).
namespace TouchStyle {
QString sheet();
void apply(QApplication& app);
/// Full-screen window without a title bar (a till has no window manager
/// decorations to touch).
void makeFullScreenWindow(QWidget* window);
/// A large menu button with its objectName and caption.
QPushButton* menuButton(QWidget* parent, const char* name, const char* caption);
} // namespace TouchStyle
