#include "core/screens/frmsmallkeypad.h"

#include "core/keypad.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

frmSmallKeypad::frmSmallKeypad(Keypad& keypad, Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_entry(keypad, messages)
{
    setObjectName(QStringLiteral("frmSmallKeypad"));
    setWindowTitle(QStringLiteral("Keypad"));
    txtDisplay = new QLineEdit(this);
    txtDisplay->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay->setProperty("role", QStringLiteral("display"));
    txtDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDisplay->setReadOnly(true);
    txtDisplay->setFocusPolicy(Qt::NoFocus);
    txtDisplay->setAccessibleName(QStringLiteral("Keypad display"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->addWidget(txtDisplay, 0, 0, 1, 4);
    auto* x = key(QStringLiteral("cmdX"), QStringLiteral("X"));
    auto* c = key(QStringLiteral("cmdC"), QStringLiteral("C"));
    auto* percent = key(QStringLiteral("cmdPercent"), QStringLiteral("%"));
    grid->addWidget(x, 1, 0);
    grid->addWidget(c, 1, 1);
    grid->addWidget(percent, 1, 2, 1, 2);
    const int digitRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            const int d = digitRows[r][col];
            auto* b = key(QStringLiteral("cmd%1").arg(d), QString::number(d));
            grid->addWidget(b, r + 2, col);
            connect(b, &QPushButton::clicked, this, [this, d] {
                m_entry.Digit(d);
                refresh();
            });
        }
    }
    auto* enter = key(QStringLiteral("cmdEnter"), QStringLiteral("Enter"));
    auto* cancel = key(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    for (auto* tall : {enter, cancel})
        tall->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    grid->addWidget(enter, 2, 3, 2, 1);
    grid->addWidget(cancel, 4, 3, 2, 1);
    auto* back = key(QStringLiteral("cmdBackSlash"), QStringLiteral("<"));
    auto* zero = key(QStringLiteral("cmd0"), QStringLiteral("0"));
    auto* doubleZero = key(QStringLiteral("cmd00"), QStringLiteral("00"));
    grid->addWidget(back, 5, 0);
    grid->addWidget(zero, 5, 1);
    grid->addWidget(doubleZero, 5, 2);

    connect(zero, &QPushButton::clicked, this, [this] {
        m_entry.Digit(0);
        refresh();
    });
    connect(doubleZero, &QPushButton::clicked, this, [this] {
        m_entry.DoubleZero();
        refresh();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        m_entry.Backspace();
        refresh();
    });
    connect(c, &QPushButton::clicked, this, [this] {
        m_entry.Clear();
        refresh();
    });
    connect(x, &QPushButton::clicked, this, [this] {
        m_entry.Times();
        refresh();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(m_entry.Cancel()); });
    connect(enter, &QPushButton::clicked, this, [this] { finish(m_entry.Enter()); });
    connect(percent, &QPushButton::clicked, this, [this] { finish(m_entry.Percent()); });
    resize(380, 480);
}

QPushButton* frmSmallKeypad::key(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setProperty("role", QStringLiteral("key"));
    // The keypad must not take the focus from the caller's text box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString frmSmallKeypad::displayText() const
{
    return txtDisplay->text();
}

void frmSmallKeypad::refresh()
{
    txtDisplay->setText(m_entry.display());
}

void frmSmallKeypad::finish(bool hideNow)
{
    refresh();
    if (hideNow)
        hide();
}

void frmSmallKeypad::showEvent(QShowEvent* event)
{
    refresh();
    if (QScreen* s = screen() ? screen() : QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}
