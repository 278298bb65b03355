#pragma once

#include <QWidget>

class ScreenRegistry;

/// The manager functions menu: twelve buttons in a centred frame opening the
/// back-office screens; "<< Back" returns to the main menu.
class frmManagerFunction : public QWidget {
    Q_OBJECT
public:
    explicit frmManagerFunction(ScreenRegistry& screens, QWidget* parent = nullptr);

private:
    ScreenRegistry& m_screens;
};
