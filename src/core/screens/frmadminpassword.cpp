/*
 * Builds a frameless, application-modal window that asks for a first administrator password in two
 * masked boxes. OK emits submitted with both texts exactly as typed and does no checking here.
 * Cancel only hides the window. Ask resets the window before each showing: it empties both boxes,
 * sizes the window to its layout, centres it and puts the caret in the first box.
 */
#include "core/screens/frmadminpassword.h"

#include "core/screens/touchstyle.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAdminPassword::frmAdminPassword(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAdminPassword"));
    setWindowTitle(QStringLiteral("Administrator Password"));
    // Application modality blocks input to every other window of the program while this one is
    // shown.
    setWindowModality(Qt::ApplicationModal);
    // Framed like the message windows, so it stands out over the login screen.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("role", QStringLiteral("dialog"));
    auto* lblTitle = new QLabel(QStringLiteral("Set the administrator password"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setProperty("role", QStringLiteral("title"));
    auto* lblHint = new QLabel(QStringLiteral("No administrator password is set yet. Choose one (6 - 35 characters)."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    txtNewPassword = new QLineEdit(this);
    txtNewPassword->setObjectName(QStringLiteral("txtNewPassword"));
    txtConfirmPassword = new QLineEdit(this);
    txtConfirmPassword->setObjectName(QStringLiteral("txtConfirmPassword"));
    auto* lblNewPassword = new QLabel(QStringLiteral("New Password"), this);
    lblNewPassword->setObjectName(QStringLiteral("lblNewPassword"));
    auto* lblConfirmPassword = new QLabel(QStringLiteral("Confirm Password"), this);
    lblConfirmPassword->setObjectName(QStringLiteral("lblConfirmPassword"));
    for (auto* box : {txtNewPassword, txtConfirmPassword}) {
        box->setEchoMode(QLineEdit::Password);
        // The 35-character cap enforces the upper bound stated in the hint; nothing in this window
        // enforces the 6-character minimum.
        box->setMaxLength(35);
        box->setMinimumWidth(360);
    }
    lblNewPassword->setBuddy(txtNewPassword);
    lblConfirmPassword->setBuddy(txtConfirmPassword);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (auto* b : {cmdOK, cmdCancel})
        b->setMinimumWidth(160);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setSpacing(12);
    form->addRow(lblNewPassword, txtNewPassword);
    form->addRow(lblConfirmPassword, txtConfirmPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(16);
    v->addWidget(lblTitle);
    v->addWidget(lblHint);
    v->addLayout(form);
    v->addLayout(buttons);

    // The boxes are not cleared on submit, so if the listener rejects the pair, the texts stay for
    // another attempt.
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { emit submitted(txtNewPassword->text(), txtConfirmPassword->text()); });
    // Cancel emits nothing, so the login screen is not told that the request was dropped.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);
    resize(640, 360);
}

void frmAdminPassword::Ask()
{
    txtNewPassword->clear();
    txtConfirmPassword->clear();
    // The size is recomputed from the layout before centring, so centreOnScreen works with the
    // final size and not the 640 x 360 set at construction.
    adjustSize();
    TouchStyle::centreOnScreen(this);
    show();
    raise();
    activateWindow();
    // Focus is set after show and activateWindow, so the caret lands in the visible new-password
    // box.
    txtNewPassword->setFocus();
}
