/*
 * Implements the non-modal numeric keypad window: a title, a quantity label, a read-only display
 * and a grid of touch keys. Each key forwards to the KeypadEntry, which holds the typed digits.
 * refresh() then redraws the title, display and quantity from the entry and from the shared
 * Keypad's Prompt and Result. Enter, Cancel and % go through finish(), which hides the window when
 * the entry's call returns true. Every showing refreshes the window and places it again beside the
 * focused text box. The Keypad's prompt-change callback keeps the window current and is detached
 * in the destructor.
 */
#include "core/screens/frmsmallkeypad.h"

#include "core/formatting.h"
#include "core/keypad.h"
#include "core/screens/touchkey.h"
#include "core/screens/touchstyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace {
// The style is scoped to #frmSmallKeypad, so it reaches only this window's children. The zero
// minimum sizes let the keys shrink into the fixed size that place() sets.
const char* const StyleSheet = R"(
#frmSmallKeypad { background-color: #0b1426; border: 3px solid #fca311; }
#frmSmallKeypad QPushButton { min-height: 0px; min-width: 0px; padding: 2px 4px; font-size: 26px; }
#frmSmallKeypad QPushButton#cmdEnter { background-color: #2e8b57; color: #ffffff; font-size: 22px; }
#frmSmallKeypad QPushButton#cmdCancel { background-color: #b3402f; color: #ffffff; font-size: 22px; }
#frmSmallKeypad QLabel#lblTitle { font-size: 24px; font-weight: bold; color: #fca311; }
#frmSmallKeypad QLabel#lblQuantity { font-size: 22px; font-weight: bold; color: #ffffff; }
)";
// Gap serves two purposes: it is the layout margin, and it is the distance place() keeps from the
// text box and from the screen edges.
constexpr int Gap = 8;

// True only for widgets that take typed text. place() moves beside the focus widget only when it
// is one of these. A focused button or list leaves the keypad at the screen's right.
bool typesText(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}
} // namespace

// The Tool, frameless and stay-on-top flags keep the keypad floating above the full-screen screen
// that asked for it. m_entry is built on the same Keypad, so the key actions and refresh() read
// one shared state.
frmSmallKeypad::frmSmallKeypad(Keypad& keypad, Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_keypad(keypad),
      m_entry(keypad, messages)
{
    setObjectName(QStringLiteral("frmSmallKeypad"));
    setWindowTitle(QStringLiteral("Keypad"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(StyleSheet));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblQuantity = new QLabel(this);
    lblQuantity->setObjectName(QStringLiteral("lblQuantity"));
    lblQuantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDisplay = new QLineEdit(this);
    txtDisplay->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay->setProperty("role", QStringLiteral("display"));
    txtDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDisplay->setReadOnly(true);
    // NoFocus on the display, as on the keys, keeps the caller's text box focused while the keypad
    // is used.
    txtDisplay->setFocusPolicy(Qt::NoFocus);
    txtDisplay->setAccessibleName(QStringLiteral("Keypad display"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(Gap, Gap, Gap, Gap);
    grid->addWidget(lblTitle, 0, 0, 1, 3);
    grid->addWidget(lblQuantity, 0, 3);
    grid->addWidget(txtDisplay, 1, 0, 1, 4);
    // Rows 0 and 1 keep their natural height; the keys share the rest.
    for (int r = 2; r <= 6; ++r)
        grid->setRowStretch(r, 1);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    auto* x = key(QStringLiteral("cmdX"), QStringLiteral("X"));
    auto* c = key(QStringLiteral("cmdC"), QStringLiteral("C"));
    auto* percent = key(QStringLiteral("cmdPercent"), QStringLiteral("%"));
    grid->addWidget(x, 2, 0);
    grid->addWidget(c, 2, 1);
    // % spans columns 2 and 3, so the top row has three keys across four columns.
    grid->addWidget(percent, 2, 2, 1, 2);
    // Grid rows 3 to 5 hold 7-8-9, 4-5-6 and 1-2-3 from top to bottom. For example,
    // digitRows[2][0] is 1, which is placed at row 5, column 0 under the name cmd1.
    const int digitRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            const int d = digitRows[r][col];
            auto* b = key(QStringLiteral("cmd%1").arg(d), QString::number(d));
            grid->addWidget(b, r + 3, col);
            // d is captured by value, so each key sends its own digit.
            connect(b, &QPushButton::clicked, this, [this, d] {
                m_entry.Digit(d);
                refresh();
            });
        }
    }
    auto* enter = key(QStringLiteral("cmdEnter"), QStringLiteral("Enter"));
    auto* cancel = key(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    // Enter covers rows 3 and 4 and Cancel covers rows 5 and 6, both in column 3 beside the
    // digits.
    grid->addWidget(enter, 3, 3, 2, 1);
    grid->addWidget(cancel, 5, 3, 2, 1);
    auto* back = key(QStringLiteral("cmdBackSlash"), QStringLiteral("<"));
    auto* zero = key(QStringLiteral("cmd0"), QStringLiteral("0"));
    auto* doubleZero = key(QStringLiteral("cmd00"), QStringLiteral("00"));
    grid->addWidget(back, 6, 0);
    grid->addWidget(zero, 6, 1);
    grid->addWidget(doubleZero, 6, 2);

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
    // These three keys may close the keypad. Each entry call returns whether to hide, and finish()
    // refreshes first so the display shows the entry's final state.
    connect(cancel, &QPushButton::clicked, this, [this] { finish(m_entry.Cancel()); });
    connect(enter, &QPushButton::clicked, this, [this] { finish(m_entry.Enter()); });
    connect(percent, &QPushButton::clicked, this, [this] { finish(m_entry.Percent()); });
    // This is only a starting size; place() sets a fixed size every time the window is shown.
    resize(380, 480);
    // A screen that calls Ask while the keypad is up gets the new title and display at once. The
    // destructor removes this callback by passing an empty function.
    m_keypad.onPromptChanged([this] { refresh(); });
}

frmSmallKeypad::~frmSmallKeypad()
{
    // Clearing the callback stops the Keypad from calling refresh() on a destroyed window.
    m_keypad.onPromptChanged({});
}

QPushButton* frmSmallKeypad::key(const QString& name, const QString& caption)
{
    auto* b = new TouchKey(caption, this);
    b->setObjectName(name);
    b->setProperty("role", QStringLiteral("key"));
    // The keypad must not take the focus from the caller's text box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString frmSmallKeypad::displayText() const
{
    return m_entry.display();
}

QString frmSmallKeypad::shownText() const
{
    return txtDisplay->text();
}

QString frmSmallKeypad::title() const
{
    return lblTitle->text();
}

void frmSmallKeypad::refresh()
{
    // The display is rebuilt from the entry on every call rather than edited key by key, so
    // Backspace and Clear need no display code of their own.
    const QString& typed = m_entry.display();
    // Entries are in hundredths: 1, 4, 5 is 1.45 when money is asked for.
    const bool money = m_keypad.Prompt.money && !typed.isEmpty();
    txtDisplay->setText(money ? Fmt::Money(typed.toDouble() / 100.0) : typed);
    lblTitle->setText(m_keypad.Prompt.title);
    // The quantity comes from the Keypad's Result, and only values above 1 are shown. For example,
    // 3 shows "3 X", while 1 or 0 shows nothing.
    const int quantity = m_keypad.Result.Quantity;
    lblQuantity->setText(quantity > 1 ? QStringLiteral("%1 X").arg(quantity) : QString());
}

// hideNow is the entry's answer to Enter, Cancel or %. When it is false the window stays up,
// showing the refreshed display.
void frmSmallKeypad::finish(bool hideNow)
{
    refresh();
    if (hideNow)
        hide();
}

// Refreshing before placing draws any prompt the caller set since the last showing.
void frmSmallKeypad::showEvent(QShowEvent* event)
{
    refresh();
    place();
    QWidget::showEvent(event);
}

void frmSmallKeypad::place()
{
    // On the screen the cashier is using, beside the text box being filled
    // (right of it, else left), or else at the right of the screen, where it
    // leaves a screen's own display and grid in view.
    QScreen* screen = TouchStyle::screenInUse(this);
    // If no screen is found, the window keeps its current size and position.
    if (!screen)
        return;
    if (this->screen() != screen)
        setScreen(screen);
    const QRect area = screen->geometry();
    // Worked example: on a 1920x1080 screen, h = min(600, 810) = 600 and w = min(1904, 480) = 480.
    // On a 1024x600 screen, h = 450 and w = min(1008, 360) = 360.
    const int h = std::min(600, area.height() * 3 / 4);
    const int w = std::min(area.width() - 2 * Gap, h * 4 / 5);
    setFixedSize(w, h);
    const int centreY = area.top() + (area.height() - h) / 2;
    // The default position is the screen's right edge less Gap, centred vertically.
    QPoint at(area.left() + area.width() - w - Gap, centreY);
    QWidget* focus = QApplication::focusWidget();
    // Focus inside the keypad itself is ignored. The box is taken in global coordinates so it can
    // be compared with the screen geometry.
    if (focus && focus->window() != this && typesText(focus)) {
        const QRect box(focus->mapToGlobal(QPoint(0, 0)), focus->size());
        // y centres the keypad on the box, clamped to stay Gap inside the screen's top and bottom.
        const int y = std::clamp(box.center().y() - h / 2, area.top() + Gap, area.top() + area.height() - h - Gap);
        // Positions are tried in order: right of the box, left of it, centred below it, then
        // centred above it. If none fits, the right-edge default stands.
        if (box.right() + Gap + w <= area.right())
            at = QPoint(box.right() + Gap, y);
        else if (box.left() - Gap - w >= area.left())
            at = QPoint(box.left() - Gap - w, y);
        else if (box.bottom() + Gap + h <= area.bottom())
            at = QPoint(area.left() + (area.width() - w) / 2, box.bottom() + Gap);
        else if (box.top() - Gap - h >= area.top())
            at = QPoint(area.left() + (area.width() - w) / 2, box.top() - Gap - h);
    }
    move(at);
}
