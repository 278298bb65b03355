/*
 * Shows a frameless splash window with a text logo, the product name and a version line. After
 * Start(), it counts one-second timer ticks. When the count reaches TicksShown, the timer stops,
 * the window hides and finished is emitted.
 */
#include "core/screens/frmsplash.h"

#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto* imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    // A till drawn in text: the shop's picture, without shipping an image.
    imgLogo->setText(QStringLiteral("\u25A3"));
    imgLogo->setStyleSheet(QStringLiteral("font-size: 120px; color: #fca311;"));
    auto* lblProductName = new QLabel(QStringLiteral("Tillora"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setProperty("role", QStringLiteral("product"));
    lblProductName->setAlignment(Qt::AlignCenter);
    auto* lblVersion = new QLabel(QStringLiteral("Version 1.0"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setProperty("role", QStringLiteral("status"));
    lblVersion->setAlignment(Qt::AlignCenter);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(48, 48, 48, 48);
    v->addStretch();
    v->addWidget(imgLogo);
    v->addWidget(lblProductName);
    v->addWidget(lblVersion);
    v->addStretch();
    resize(640, 420);

    // The interval is set once here. Start() only resets the count and starts the timer, so every
    // tick lasts one second.
    Timer2.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &frmSplash::tick);
}

void frmSplash::Start()
{
    // Resetting the count lets Start() be called again and still wait the full TicksShown ticks.
    m_ticks = 0;
    Timer2.start();
}

void frmSplash::tick()
{
    ++m_ticks;
    // With TicksShown at 3, ticks 1 and 2 return early. The third stops the timer before hiding,
    // so finished is emitted once per Start().
    if (m_ticks < TicksShown)
        return;
    Timer2.stop();
    hide();
    emit finished();
}
