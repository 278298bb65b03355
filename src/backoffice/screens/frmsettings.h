#pragma once

#include "backoffice/settingsstore.h"
#include "core/keypad.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class ScreenRegistry;
class ServerSettings;
class SettingsFile;
struct ConnectionSettings;
class frmKeyboard;
struct TillContext;

/// Settings: the shop-wide settings, one frame per group of keys, each with
/// its own Save. A main page and an advanced page laid over it. At the first
/// show every control takes the stored value (or, for a key never saved, the
/// value in force), so saving one frame never overwrites another key with a
/// start value; values typed afterwards stay while the program runs.
/// The connection settings and the administrator password go to the settings
/// file; password boxes are never filled in and are emptied after their Save.
/// When the database cannot be reached at start, the screen opens on the
/// advanced page with only the server settings usable, and Close ends the run.
class frmSettings : public QWidget, public KeypadReceiver
{
    Q_OBJECT
public:
    frmSettings(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                const SettingsFile* settingsFile, QWidget* parent = nullptr);
    ~frmSettings() override;

    // KeypadReceiver: target 15, the till float.
    void SKeyPadReturn() override;

    /// Reads the stored values into the controls (done at the first show).
    void LoadStored();

    /// The database could not be reached at start: shows the advanced page
    /// with the server frame usable and the frames that need the database,
    /// and Back, disabled.
    void ShowUnreachable();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* frame(const QString& name, const QString& caption, QWidget* page);
    QPushButton* saveButton(const QString& name, QGroupBox* frame);
    bool refuse(const QString& message);
    void save(const SettingsStore::KeyValues& keys);

    void cmdSaveCard_Click();
    void cmdSaveCashback_Click();
    void cmdSaveVKeyboard_Click();
    void cmdSavePole_Click();
    void cmdSaveDrawer_Click();
    void cmdSaveShop_Click();
    void cmdSaveAdvert_Click();
    void cmdSaveAutoreceipt_Click();
    void cmdSaveTillFloat_Click();
    void cmdAdminPwd_Click();
    void cmdMySQL_Click();
    void cmdCreateDB_Click();
    ConnectionSettings typedConnection() const;
    void loadConnection();
    void endProgram();

    TillContext& m_till;
    ScreenRegistry& m_screens;
    Keypad& m_keypad;
    SettingsStore m_store;
    std::unique_ptr<ServerSettings> m_server;
    bool m_loaded = false;
    bool m_connectionShown = false;
    bool m_unreachable = false;

    QStackedWidget* stkPages;
    QWidget* fraMain;
    QFrame* fraAdvSettings;
    QPushButton* cmdAdvanced;
    QPushButton* cmdBack;
    QPushButton* cmdClose;

    QGroupBox* fraCreditcard;
    QComboBox* cmbCreditcard;
    QLineEdit* txtIPAddress;
    QLineEdit* txtPortno;
    QGroupBox* fraCashback;
    QComboBox* cmbCashback;
    QComboBox* cmbVKeyboard;
    QComboBox* cmbPoledisplayport;
    QComboBox* cmbPoledisplaybaud;
    QComboBox* cmbPoledisplayparity;
    QComboBox* cmbPoledisplaydatabits;
    QComboBox* cmbPoledisplaystopbits;
    QLineEdit* txtCashDrawerCode;
    QLineEdit* txtCashDrawerPort;
    QGroupBox* fraAdminPassword;
    QLineEdit* txtPassword;
    QLineEdit* txtConfirm;

    QGroupBox* fraMySQL;
    QLineEdit* txtMySQLIPAddr;
    QLineEdit* txtMySQLUser;
    QLineEdit* txtMySQLPwd;
    QLineEdit* txtMySQLDriver;

    QGroupBox* fraShopDetails;
    QLineEdit* txtBusinessName;
    QPlainTextEdit* txtBusinessAddress;
    QGroupBox* fraAdvertisement;
    QPlainTextEdit* txtAdvertisement;
    QGroupBox* fraAutoreceipt;
    QComboBox* cmbAutoreceipt;
    QGroupBox* fraTillFloat;
    QLineEdit* txtTillFloat;
};
