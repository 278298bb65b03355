#pragma once

#include "core/screens/menunavigation.h"

#include <QWidget>

class Messages;
class ScreenRegistry;

/// The manager functions menu: twelve buttons in a centred frame opening the
/// back-office screens; "<< Back" returns to the main menu. A button whose
/// screen is not built yet says so.
class frmManagerFunction : public QWidget {
    Q_OBJECT
public:
    frmManagerFunction(ScreenRegistry& screens, Messages& messages, QWidget* parent = nullptr);

    /// The buttons that open a screen, and the screen each opens.
    static QList<MenuTarget> menuTargets();

private:
    ScreenRegistry& m_screens;
    Messages& m_messages;
};
