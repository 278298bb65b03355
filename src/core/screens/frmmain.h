#pragma once

#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "core/screens/menunavigation.h"

class AnalysisLink;
class LoginService;
class MainMenuLogic;
class QLabel;
class QPushButton;
class ScreenRegistry;
class frmKeyboard;
struct TillContext;

/// The main menu: twelve buttons in a centred frame, the staff name and the
/// clock. Its first showing after a login runs the start-up steps (gating,
/// settings, pole display, expiry warning); later logins redo the staff
/// name and the gating.
class frmMain : public QWidget {
    Q_OBJECT
public:
    frmMain(TillContext& till, ScreenRegistry& screens, LoginService& login, MainMenuLogic& logic,
            AnalysisLink& analysis, frmKeyboard& keyboard, QWidget* parent = nullptr);

    /// The buttons that open a screen, and the screen each opens.
    static QList<MenuTarget> menuTargets();

    /// Shows the menu after a login: the first time with every load step,
    /// afterwards with the new staff name and gating.
    void ShowAfterLogin();
    /// Enables every gated button, then disables those denied to CurrentStaff.
    void ApplyPermissionGating();
    bool loaded() const { return m_loaded; }
    QSize ScreenSize() const { return m_screenSize; }
    /// Timer4's work: the clock label.
    void UpdateClock();

signals:
    /// Shut Down finished: the program ends.
    void shutDownRequested();
    /// The first load after the settings are read: the till is opening and
    /// the subsystems do their start-up work (the pole display).
    void tillOpening();
    /// Logout or shut-down closed the till: the pole display says so.
    void terminalClosed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormLoad();
    void placeKeyboard();
    void cmdLogout_Click();
    void cmdShutdown_Click();
    void cmdGotWindows_Click();
    void showTerminalClosed();

    TillContext& m_till;
    ScreenRegistry& m_screens;
    LoginService& m_login;
    MainMenuLogic& m_logic;
    AnalysisLink& m_analysis;
    frmKeyboard& m_keyboard;
    bool m_loaded = false;
    QSize m_screenSize;
    QWidget* fraMain;
    QLabel* lblStaff;
    QLabel* lblTime;
    QPushButton* cmdBusinessAnalysis = nullptr;
    bool m_analysisDenied = false;
    QTimer Timer4;
};
