/*
 * Settings screen for the till, laid out as two stacked pages of titled frames. Each frame's Save
 * writes only its own keys through SettingsStore. Connection settings, database setup and the
 * admin password go through ServerSettings, which exists only when a settings file was given. The
 * first show that finds stored values loads them, using the value in force for any key not stored,
 * and the first show with a server fills the connection boxes. The till float comes from the small
 * keypad under the Settings target. When the database cannot be reached, the screen opens itself
 * on the advanced page with most frames disabled, and Close then ends the program.
 */
#include "backoffice/screens/frmsettings.h"

#include "backoffice/serversettings.h"
#include "core/appfolder.h"
#include "core/messages.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{
/// A column of frames, each at its own height, added to `columns`.
QVBoxLayout* column(QHBoxLayout* columns, std::initializer_list<QWidget*> frames)
{
    // The trailing stretch pushes the frames to the top, so each keeps its own height instead of
    // sharing the column's; stretch 1 shares spare width evenly among columns.
    auto* v = new QVBoxLayout;
    for (QWidget* f : frames)
        v->addWidget(f);
    v->addStretch(1);
    columns->addLayout(v, 1);
    return v;
}

const QStringList YesNo = {QStringLiteral("Yes"), QStringLiteral("No")};

QStringList numbers(int from, int to)
{
    // Both ends included: numbers(1, 10) gives "1" to "10"; from above to gives an empty list.
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QString::number(n);
    return out;
}

/// Picks `value` when the list has it; otherwise the list stays as it is.
void pick(QComboBox* box, const QString& value)
{
    // findText matches the whole text exactly by default, so a stored value missing from the list,
    // such as an unknown baud rate, keeps the previous selection.
    const int i = box->findText(value);
    if (i >= 0)
        box->setCurrentIndex(i);
}
} // namespace

frmSettings::frmSettings(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                         const SettingsFile* settingsFile, QWidget* parent)
    : QWidget(parent), m_till(till), m_screens(screens), m_keypad(keypad), m_store(till)
{
    // Without a settings file there is no ServerSettings: the admin password and MySQL frames are
    // disabled further down, and every server call checks m_server first.
    if (settingsFile)
        m_server = std::make_unique<ServerSettings>(till, *settingsFile,
                                                    AppFolder::filePath(QStringLiteral("retaildbstructure.sql")));
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    TouchStyle::makeFullScreenWindow(this);

    auto* heading = new QLabel(QStringLiteral("Settings"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setProperty("role", QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);

    fraMain = new QWidget(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* mainColumns = new QHBoxLayout(fraMain);
    fraAdvSettings = new QFrame(this);
    fraAdvSettings->setObjectName(QStringLiteral("fraAdvSettings"));
    fraAdvSettings->setProperty("role", QStringLiteral("frame"));
    auto* advColumns = new QHBoxLayout(fraAdvSettings);

    // Combo and line boxes are created as named children of their frame, so each can be found by
    // object name.
    const auto combo = [](const QString& name, const QStringList& items, QWidget* parentFrame) {
        auto* box = new QComboBox(parentFrame);
        box->setObjectName(name);
        box->addItems(items);
        return box;
    };
    const auto line = [](const QString& name, QWidget* parentFrame) {
        auto* box = new QLineEdit(parentFrame);
        box->setObjectName(name);
        return box;
    };
    // A secret shows as "*" and never leaves its box but for its Save.
    const auto secret = [&line](const QString& name, QWidget* parentFrame, int maxLength) {
        QLineEdit* box = line(name, parentFrame);
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        box->setMaxLength(maxLength);
        // Without a context menu, the box offers no right-click actions on its hidden text.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        return box;
    };
    // Frames come from frame(), which always gives them a QFormLayout; the casts in row and
    // rowWithSave rely on that.
    const auto row = [](QGroupBox* f, const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, f);
        label->setBuddy(control);
        static_cast<QFormLayout*>(f->layout())->addRow(label, control);
    };
    // A frame of one control keeps its Save beside it, which leaves the
    // columns short enough for a 768-line display.
    const auto rowWithSave = [](QGroupBox* f, const QString& caption, QWidget* control, const QString& saveName) {
        auto* save = new QPushButton(QStringLiteral("Save"), f);
        save->setObjectName(saveName);
        auto* beside = new QHBoxLayout;
        beside->addWidget(control, 1);
        beside->addWidget(save);
        // An empty caption lets control and Save fill the whole row without a label, as the
        // virtual keyboard frame uses.
        if (caption.isEmpty()) {
            static_cast<QFormLayout*>(f->layout())->addRow(beside);
        } else {
            auto* label = new QLabel(caption, f);
            label->setBuddy(control);
            static_cast<QFormLayout*>(f->layout())->addRow(label, beside);
        }
        return save;
    };

    // Main page.
    fraCreditcard =
        frame(QStringLiteral("fraCreditcard"), QStringLiteral("YESPay Credit Card Processing"), fraMain);
    cmbCreditcard = combo(QStringLiteral("cmbCreditcard"), YesNo, fraCreditcard);
    txtIPAddress = line(QStringLiteral("txtIPAddress"), fraCreditcard);
    // Validators only limit the characters: digits and dots for the address, digits for the port.
    // Full checks run on Save through checkIpAddress and checkPort.
    txtIPAddress->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    txtPortno = line(QStringLiteral("txtPortno"), fraCreditcard);
    txtPortno->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    row(fraCreditcard, QStringLiteral("Credit Card"), cmbCreditcard);
    row(fraCreditcard, QStringLiteral("IP Address"), txtIPAddress);
    row(fraCreditcard, QStringLiteral("Port No"), txtPortno);
    connect(saveButton(QStringLiteral("cmdSaveCreditcard"), fraCreditcard), &QPushButton::clicked, this,
            &frmSettings::cmdSaveCard_Click);

    fraCashback = frame(QStringLiteral("fraCashback"), QStringLiteral("Cash Back"), fraMain);
    cmbCashback = combo(QStringLiteral("cmbCashback"), YesNo, fraCashback);
    connect(rowWithSave(fraCashback, QStringLiteral("Cash Back"), cmbCashback, QStringLiteral("cmdSaveCashback")), &QPushButton::clicked, this,
            &frmSettings::cmdSaveCashback_Click);
    // Cash back is usable only while card processing shows Yes. LoadStored sets the same state
    // itself, because pick may leave the text unchanged and then this signal does not fire.
    connect(cmbCreditcard, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { fraCashback->setEnabled(text == QLatin1String("Yes")); });

    auto* fraVKeyboard = frame(QStringLiteral("fraVKeyboard"), QStringLiteral("Virtual Keyboard"), fraMain);
    cmbVKeyboard = combo(QStringLiteral("cmbVKeyboard"), YesNo, fraVKeyboard);
    // The frame's caption names the list: a label beside it would only
    // repeat it and make the column too wide for a 1024-pixel display.
    cmbVKeyboard->setAccessibleName(QStringLiteral("Virtual Keyboard"));
    connect(rowWithSave(fraVKeyboard, QString(), cmbVKeyboard, QStringLiteral("cmdSaveVKeyboard")), &QPushButton::clicked, this,
            &frmSettings::cmdSaveVKeyboard_Click);

    auto* fraPole = frame(QStringLiteral("fraPoledisplay"), QStringLiteral("Pole Display Settings"), fraMain);
    // Ports 1 to 10; data bits below offer 5 to 9.
    cmbPoledisplayport = combo(QStringLiteral("cmbPoledisplayport"), numbers(1, 10), fraPole);
    cmbPoledisplaybaud = combo(QStringLiteral("cmbPoledisplaybaud"),
                               {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("38400"),
                                QStringLiteral("57600"), QStringLiteral("115200")},
                               fraPole);
    cmbPoledisplayparity = combo(QStringLiteral("cmbPoledisplayparity"),
                                 {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E"),
                                  QStringLiteral("M"), QStringLiteral("S")},
                                 fraPole);
    cmbPoledisplaydatabits = combo(QStringLiteral("cmbPoledisplaydatabits"), numbers(5, 9), fraPole);
    cmbPoledisplaystopbits =
        combo(QStringLiteral("cmbPoledisplaystopbits"),
              {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}, fraPole);
    row(fraPole, QStringLiteral("COMM Port No"), cmbPoledisplayport);
    row(fraPole, QStringLiteral("Baud Rate"), cmbPoledisplaybaud);
    row(fraPole, QStringLiteral("Parity"), cmbPoledisplayparity);
    row(fraPole, QStringLiteral("Data Bits"), cmbPoledisplaydatabits);
    row(fraPole, QStringLiteral("Stop Bits"), cmbPoledisplaystopbits);
    auto* cmdPoledisplaydefaults = new QPushButton(QStringLiteral("Defaults"), fraPole);
    cmdPoledisplaydefaults->setObjectName(QStringLiteral("cmdPoledisplaydefaults"));
    // Defaults and Save side by side: this is the page's tallest frame.
    auto* cmdSavePoledisplay = new QPushButton(QStringLiteral("Save"), fraPole);
    cmdSavePoledisplay->setObjectName(QStringLiteral("cmdSavePoledisplay"));
    static_cast<QFormLayout*>(fraPole->layout())->addRow(cmdPoledisplaydefaults, cmdSavePoledisplay);
    // Defaults only set the lists; nothing is stored until Save is pressed.
    connect(cmdPoledisplaydefaults, &QPushButton::clicked, this, [this] {
        pick(cmbPoledisplayport, QStringLiteral("1"));
        pick(cmbPoledisplaybaud, QStringLiteral("9600"));
        pick(cmbPoledisplayparity, QStringLiteral("N"));
        pick(cmbPoledisplaydatabits, QStringLiteral("8"));
        pick(cmbPoledisplaystopbits, QStringLiteral("1"));
    });
    connect(cmdSavePoledisplay, &QPushButton::clicked, this,
            &frmSettings::cmdSavePole_Click);

    auto* fraDrawer = frame(QStringLiteral("fraCashDrawer"), QStringLiteral("Cash Drawer"), fraMain);
    txtCashDrawerCode = line(QStringLiteral("txtCashDrawerCode"), fraDrawer);
    txtCashDrawerPort = line(QStringLiteral("txtCashDrawerPort"), fraDrawer);
    row(fraDrawer, QStringLiteral("Cash Drawer Code"), txtCashDrawerCode);
    row(fraDrawer, QStringLiteral("Port Name"), txtCashDrawerPort);
    auto* cmdCashDrawerDefault = new QPushButton(QStringLiteral("Defaults"), fraDrawer);
    cmdCashDrawerDefault->setObjectName(QStringLiteral("cmdCashDrawerDefault"));
    auto* cmdSaveCashDrawer = new QPushButton(QStringLiteral("Save"), fraDrawer);
    cmdSaveCashDrawer->setObjectName(QStringLiteral("cmdSaveCashDrawer"));
    static_cast<QFormLayout*>(fraDrawer->layout())->addRow(cmdCashDrawerDefault, cmdSaveCashDrawer);
    // Fills the drawer code and empties the port name; as with the pole display, only Save stores
    // them.
    connect(cmdCashDrawerDefault, &QPushButton::clicked, this, [this] {
        txtCashDrawerCode->setText(QStringLiteral("27,112,0,25,250"));
        txtCashDrawerPort->clear();
    });
    connect(cmdSaveCashDrawer, &QPushButton::clicked, this,
            &frmSettings::cmdSaveDrawer_Click);

    fraAdminPassword = frame(QStringLiteral("fraAdminPassword"), QStringLiteral("Admin Password"), fraMain);
    // Both boxes take up to 35 characters, and the pair is handed to SaveAdminPassword together.
    txtPassword = secret(QStringLiteral("txtPassword"), fraAdminPassword, 35);
    txtConfirm = secret(QStringLiteral("txtConfirm"), fraAdminPassword, 35);
    row(fraAdminPassword, QStringLiteral("Password"), txtPassword);
    row(fraAdminPassword, QStringLiteral("Confirm"), txtConfirm);
    auto* cmdAdminPwd = saveButton(QStringLiteral("cmdAdminPwd"), fraAdminPassword);
    connect(cmdAdminPwd, &QPushButton::clicked, this, &frmSettings::cmdAdminPwd_Click);

    // Three columns of frames stacked each at its own height: the tallest
    // column then sets the page's height, which fits a 768-line display.
    column(mainColumns, {fraCreditcard, fraDrawer});
    column(mainColumns, {fraCashback, fraVKeyboard, fraAdminPassword});
    column(mainColumns, {fraPole});

    // Advanced page.
    fraMySQL = frame(QStringLiteral("fraMySQL"), QStringLiteral("MySQL Server"), fraAdvSettings);
    txtMySQLIPAddr = line(QStringLiteral("txtMySQLIPAddr"), fraMySQL);
    txtMySQLUser = line(QStringLiteral("txtMySQLUser"), fraMySQL);
    txtMySQLPwd = secret(QStringLiteral("txtMySQLPwd"), fraMySQL, 30);
    txtMySQLDriver = line(QStringLiteral("txtMySQLDriver"), fraMySQL);
    // The settings file keeps 30 characters of each.
    for (QLineEdit* box : {txtMySQLIPAddr, txtMySQLUser, txtMySQLDriver})
        box->setMaxLength(30);
    row(fraMySQL, QStringLiteral("IP Address"), txtMySQLIPAddr);
    row(fraMySQL, QStringLiteral("Username"), txtMySQLUser);
    row(fraMySQL, QStringLiteral("Password"), txtMySQLPwd);
    row(fraMySQL, QStringLiteral("Driver Version"), txtMySQLDriver);
    connect(saveButton(QStringLiteral("cmdMySQL"), fraMySQL), &QPushButton::clicked, this,
            &frmSettings::cmdMySQL_Click);
    auto* cmdCreateDB = new QPushButton(QStringLiteral("Setup Database"), fraMySQL);
    cmdCreateDB->setObjectName(QStringLiteral("cmdCreateDB"));
    static_cast<QFormLayout*>(fraMySQL->layout())->addRow(cmdCreateDB);
    connect(cmdCreateDB, &QPushButton::clicked, this, &frmSettings::cmdCreateDB_Click);
    // Disabled for a missing server. showEvent recomputes the admin frame on each show, but
    // nothing here enables the MySQL frame again.
    if (!m_server) {
        fraAdminPassword->setEnabled(false);
        fraMySQL->setEnabled(false);
    }

    fraShopDetails = frame(QStringLiteral("fraShopDetails"), QStringLiteral("Shop Details"), fraAdvSettings);
    txtBusinessName = line(QStringLiteral("txtBusinessName"), fraShopDetails);
    txtBusinessAddress = new QPlainTextEdit(fraShopDetails);
    txtBusinessAddress->setObjectName(QStringLiteral("txtBusinessAddress"));
    row(fraShopDetails, QStringLiteral("Business Name"), txtBusinessName);
    row(fraShopDetails, QStringLiteral("Address"), txtBusinessAddress);
    connect(saveButton(QStringLiteral("cmdSaveShopDetails"), fraShopDetails), &QPushButton::clicked, this,
            &frmSettings::cmdSaveShop_Click);

    fraAdvertisement = frame(QStringLiteral("fraAdvertisement"), QStringLiteral("Receipt Advertisement Text"),
                             fraAdvSettings);
    txtAdvertisement = new QPlainTextEdit(fraAdvertisement);
    txtAdvertisement->setObjectName(QStringLiteral("txtAdvertisement"));
    static_cast<QFormLayout*>(fraAdvertisement->layout())->addRow(txtAdvertisement);
    connect(saveButton(QStringLiteral("cmdSaveAdvertisement"), fraAdvertisement), &QPushButton::clicked, this,
            &frmSettings::cmdSaveAdvert_Click);

    fraAutoreceipt =
        frame(QStringLiteral("fraAutoreceipt"), QStringLiteral("Auto Receipt Print"), fraAdvSettings);
    cmbAutoreceipt = combo(QStringLiteral("cmbAutoreceipt"), YesNo, fraAutoreceipt);
    connect(rowWithSave(fraAutoreceipt, QStringLiteral("Auto Receipt"), cmbAutoreceipt, QStringLiteral("cmdSaveAutoreceipt")), &QPushButton::clicked, this,
            &frmSettings::cmdSaveAutoreceipt_Click);

    fraTillFloat = frame(QStringLiteral("fraTillFloat"), QStringLiteral("Till Float Money"), fraAdvSettings);
    txtTillFloat = line(QStringLiteral("txtTillFloat"), fraTillFloat);
    // Read-only, so the float cannot be typed; a press on it opens the keypad through eventFilter
    // instead.
    txtTillFloat->setReadOnly(true);
    txtTillFloat->installEventFilter(this);
    connect(rowWithSave(fraTillFloat, QStringLiteral("Amount"), txtTillFloat, QStringLiteral("cmdSaveTillFloat")), &QPushButton::clicked, this,
            &frmSettings::cmdSaveTillFloat_Click);

    cmdBack = new QPushButton(QStringLiteral("Back"), fraAdvSettings);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    // Back goes under the shortest column, at the page's foot.
    column(advColumns, {fraMySQL})->addWidget(cmdBack, 0, Qt::AlignLeft);
    column(advColumns, {fraShopDetails, fraAutoreceipt});
    column(advColumns, {fraAdvertisement, fraTillFloat});

    cmdAdvanced = new QPushButton(QStringLiteral("Advanced Settings"), this);
    cmdAdvanced->setObjectName(QStringLiteral("cmdAdvanced"));
    cmdAdvanced->setProperty("role", QStringLiteral("menu"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setProperty("role", QStringLiteral("menu"));
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        hide();
        // Nothing else is open when the database could not be reached.
        if (m_unreachable)
            endProgram();
    });

    // The page keys share the heading's row, leaving the frames the height
    // of a 768-line display.
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(cmdAdvanced);
    top->addWidget(cmdClose);

    // The advanced page lies over the main page.
    stkPages = new QStackedWidget(this);
    stkPages->setObjectName(QStringLiteral("stkPages"));
    stkPages->addWidget(fraMain);
    stkPages->addWidget(fraAdvSettings);
    stkPages->setCurrentWidget(fraMain);
    // Advanced and Back only switch the stacked page; neither saves anything.
    connect(cmdAdvanced, &QPushButton::clicked, this, [this] { stkPages->setCurrentWidget(fraAdvSettings); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { stkPages->setCurrentWidget(fraMain); });
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(7, 16, 7, 7);
    outer->addLayout(top, 0, 0);
    outer->addWidget(stkPages, 1, 0);
    outer->setRowStretch(1, 1);

    // The on-screen keyboard is bound to the free-text boxes only; the till float is filled from
    // the keypad and the lists need no typing.
    if (keyboard)
        for (QWidget* box :
             std::initializer_list<QWidget*>{txtIPAddress, txtPortno, txtCashDrawerCode, txtCashDrawerPort,
                                             txtPassword, txtConfirm, txtMySQLIPAddr, txtMySQLUser, txtMySQLPwd,
                                             txtMySQLDriver, txtBusinessName, txtBusinessAddress, txtAdvertisement})
            keyboard->bindTextBox(box, till.session);
    // Makes this form the Settings receiver, so SKeyPadReturn gets the float amount.
    m_keypad.registerTarget(Keypad::Settings, this);
    // Connected last, once every widget ShowUnreachable touches exists.
    connect(&till.events, &TillEvents::databaseUnreachable, this, &frmSettings::ShowUnreachable);
}

frmSettings::~frmSettings()
{
    // Clears the target only while it still points here, so a screen that has since taken it keeps
    // it.
    if (m_keypad.receiver(Keypad::Settings) == this)
        m_keypad.registerTarget(Keypad::Settings, nullptr);
}

QGroupBox* frmSettings::frame(const QString& name, const QString& caption, QWidget* page)
{
    auto* f = new QGroupBox(caption, page);
    f->setObjectName(name);
    // The layout is owned by the frame; row, rowWithSave and saveButton reach it again through
    // layout().
    new QFormLayout(f);
    return f;
}

QPushButton* frmSettings::saveButton(const QString& name, QGroupBox* frame)
{
    auto* b = new QPushButton(QStringLiteral("Save"), frame);
    b->setObjectName(name);
    // Added as the frame's next row, so Save sits under the rows already added when it is called.
    static_cast<QFormLayout*>(frame->layout())->addRow(b);
    return b;
}

void frmSettings::showEvent(QShowEvent* event)
{
    // Stored values load once, on the first show that finds them, so edits not yet saved survive
    // hiding and showing; while unreachable nothing is loaded.
    if (!m_loaded && !m_unreachable)
        LoadStored();
    // The flag is set only when a server exists, so without one this runs on every show and
    // returns at once.
    if (!m_connectionShown)
        loadConnection();
    // Whoever is logged in now: only the administrator sets that password.
    fraAdminPassword->setEnabled(m_server && m_till.session.CurrentStaff == QLatin1String("Administrator"));
    QWidget::showEvent(event);
}

void frmSettings::loadConnection()
{
    if (!m_server)
        return;
    m_connectionShown = true;
    // Only address, user and driver version are filled; the password box stays empty.
    const ConnectionSettings shown = m_server->Shown();
    txtMySQLIPAddr->setText(shown.server);
    txtMySQLUser->setText(shown.user);
    txtMySQLDriver->setText(shown.driverVersion);
}

void frmSettings::ShowUnreachable()
{
    // The flag also stops LoadStored on later shows, makes Close end the program, and makes
    // SetupDatabase be told the till is not connected.
    m_unreachable = true;
    stkPages->setCurrentWidget(fraAdvSettings);
    for (QWidget* w : std::initializer_list<QWidget*>{fraAdvertisement, fraShopDetails, fraTillFloat, fraAutoreceipt,
                                                      cmdBack})
        w->setEnabled(false);
    // Brings this screen up through the registry under its own object name.
    m_screens.show(objectName());
}

void frmSettings::endProgram()
{
    hide();
    // The screen is hidden first, then the end request is emitted for the rest of the program to
    // handle.
    emit m_till.events.endRequested();
}

void frmSettings::LoadStored()
{
    // A null result leaves every box as it was and m_loaded false, so the next show tries again.
    const auto stored = m_store.Stored();
    if (!stored)
        return;
    m_loaded = true;
    const auto value = [&](const char* key) {
        const QString k = QString::fromLatin1(key);
        // Keys absent from the stored set fall back to SettingsStore::valueInForce.
        return stored->contains(k) ? stored->value(k) : SettingsStore::valueInForce(k);
    };
    // A flag is on only when it is exactly "Yes".
    const auto flag = [&](const char* key) {
        // Matching is exact and case-sensitive: "yes" or "YES" shows as No.
        return value(key) == QLatin1String("Yes") ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    pick(cmbCreditcard, flag("cardprocess"));
    fraCashback->setEnabled(cmbCreditcard->currentText() == QLatin1String("Yes"));
    txtIPAddress->setText(value("yespayip"));
    txtPortno->setText(value("yespayport"));
    pick(cmbCashback, flag("cashback"));
    pick(cmbVKeyboard, flag("vkeyboard"));
    // Parsing and printing with no decimals turns " 3 " or "3.0" into "3"; text that is not a
    // number becomes "0", which is not in the list, so the selection stays.
    pick(cmbPoledisplayport, QString::number(value("poledisplayport").trimmed().toDouble(), 'f', 0));
    // Split in the order cmdSavePole_Click joins, so "9600,N,8,1" fills baud, parity, data bits
    // and stop bits. Fewer parts fill only the first lists, and extra parts are ignored.
    const QStringList comm = value("poledisplaysettings").split(QLatin1Char(','));
    QList<QComboBox*> commBoxes{cmbPoledisplaybaud, cmbPoledisplayparity, cmbPoledisplaydatabits,
                                cmbPoledisplaystopbits};
    for (int i = 0; i < commBoxes.size() && i < comm.size(); ++i)
        pick(commBoxes[i], comm[i].trimmed());
    txtCashDrawerCode->setText(value("cashdrawercode"));
    txtCashDrawerPort->setText(value("cashdrawerport"));
    txtBusinessName->setText(value("businessname"));
    txtBusinessAddress->setPlainText(value("businessaddress"));
    txtAdvertisement->setPlainText(value("receiptadvert"));
    pick(cmbAutoreceipt, flag("autoreceipt"));
    const QString tillFloat = value("tillfloat");
    // An empty float stays empty rather than showing 0.00; "50" shows as 50.00, and text that is
    // not a number shows as 0.00.
    txtTillFloat->setText(tillFloat.isEmpty() ? QString() : QString::number(tillFloat.toDouble(), 'f', 2));
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Only while the box is enabled, so the float frame disabled by ShowUnreachable opens no
    // keypad; the press is still passed on to the base filter.
    if (watched == txtTillFloat && event->type() == QEvent::MouseButtonPress && txtTillFloat->isEnabled()) {
        // The keypad is reset and aimed at this screen's target before the question is set and the
        // keypad screen is shown.
        m_keypad.ResetKeypad();
        m_keypad.KeypadTarget = Keypad::Settings;
        m_keypad.Ask({QStringLiteral("Amount"), true});
        m_screens.show(QStringLiteral("frmSmallKeypad"));
    }
    return QWidget::eventFilter(watched, event);
}

void frmSettings::SKeyPadReturn()
{
    // Two decimals, so the float is saved as text such as 50.00.
    txtTillFloat->setText(QString::number(m_keypad.Result.Value, 'f', 2));
}

bool frmSettings::refuse(const QString& message)
{
    // Checkers return an empty message for valid input; any other text is shown as an error and
    // stops the save.
    if (message.isEmpty())
        return false;
    m_till.messages.ShowError(message);
    return true;
}

void frmSettings::save(const SettingsStore::KeyValues& keys)
{
    m_store.Save(keys);
}

void frmSettings::cmdSaveCard_Click()
{
    // The || stops at the first refusal, so only one error shows: a bad address hides a bad port
    // until the address passes.
    if (refuse(SettingsStore::checkIpAddress(txtIPAddress->text())) ||
        refuse(SettingsStore::checkPort(txtPortno->text())))
        return;
    // The three card keys are saved together, so the switch and its address and port are stored as
    // one set.
    save({{QStringLiteral("cardprocess"), cmbCreditcard->currentText()},
          {QStringLiteral("yespayip"), txtIPAddress->text()},
          {QStringLiteral("yespayport"), txtPortno->text()}});
}

void frmSettings::cmdSaveCashback_Click()
{
    save({{QStringLiteral("cashback"), cmbCashback->currentText()}});
}

void frmSettings::cmdSaveVKeyboard_Click()
{
    save({{QStringLiteral("vkeyboard"), cmbVKeyboard->currentText()}});
}

void frmSettings::cmdSavePole_Click()
{
    // Port alone, then the four communication values joined with commas in the order LoadStored
    // splits them.
    save({{QStringLiteral("poledisplayport"), cmbPoledisplayport->currentText()},
          {QStringLiteral("poledisplaysettings"),
           QStringList{cmbPoledisplaybaud->currentText(), cmbPoledisplayparity->currentText(),
                       cmbPoledisplaydatabits->currentText(), cmbPoledisplaystopbits->currentText()}
               .join(QLatin1Char(','))}});
}

void frmSettings::cmdSaveDrawer_Click()
{
    // Only the drawer code is checked; the port name is saved as typed.
    if (refuse(SettingsStore::checkDrawerCode(txtCashDrawerCode->text())))
        return;
    save({{QStringLiteral("cashdrawercode"), txtCashDrawerCode->text()},
          {QStringLiteral("cashdrawerport"), txtCashDrawerPort->text()}});
}

void frmSettings::cmdSaveShop_Click()
{
    save({{QStringLiteral("businessname"), txtBusinessName->text()},
          {QStringLiteral("businessaddress"), txtBusinessAddress->toPlainText()}});
}

void frmSettings::cmdSaveAdvert_Click()
{
    save({{QStringLiteral("receiptadvert"), txtAdvertisement->toPlainText()}});
}

void frmSettings::cmdSaveAutoreceipt_Click()
{
    save({{QStringLiteral("autoreceipt"), cmbAutoreceipt->currentText()}});
}

void frmSettings::cmdSaveTillFloat_Click()
{
    if (refuse(SettingsStore::checkTillFloat(txtTillFloat->text())))
        return;
    // Saved as the box shows it, with the two decimals SKeyPadReturn wrote.
    save({{QStringLiteral("tillfloat"), txtTillFloat->text()}});
}

void frmSettings::cmdAdminPwd_Click()
{
    // The boxes are emptied whether or not a server exists, so the typed password stays no longer
    // than the click.
    if (m_server)
        m_server->SaveAdminPassword(txtPassword->text(), txtConfirm->text());
    txtPassword->clear();
    txtConfirm->clear();
}

ConnectionSettings frmSettings::typedConnection() const
{
    // Reads all four boxes in the order ConnectionSettings takes them, password included.
    return {txtMySQLIPAddr->text(), txtMySQLUser->text(), txtMySQLPwd->text(), txtMySQLDriver->text()};
}

void frmSettings::cmdMySQL_Click()
{
    const ConnectionSettings typed = typedConnection();
    // The password box is cleared before the save is tried, so it leaves the screen even when
    // saving fails; a successful save ends the program.
    txtMySQLPwd->clear();
    if (m_server && m_server->SaveConnectionSettings(typed))
        endProgram();
}

void frmSettings::cmdCreateDB_Click()
{
    // The connected flag is false whenever the database was reported unreachable; a true result
    // from the setup ends the program.
    if (m_server && m_server->SetupDatabase(typedConnection(), !m_unreachable && m_till.session.DbConnected))
        endProgram();
}
