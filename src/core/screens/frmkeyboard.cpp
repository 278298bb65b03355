/*
 * Builds a frameless, always-on-top tool window with 44 numbered keys and five command keys. It
 * types into the last touched bound text box by sending that box synthetic key press and release
 * events. bindTextBox makes this widget an event filter on each box, on its viewport and on its
 * window. eventFilter then makes the touched box the target and places and shows the keyboard
 * while the session's VirtualKeyboard flag is on. Letter keys add m_caseOffset to the capital
 * letter to pick its case, and the caps key toggles that offset. sizeFor gives the size, and
 * SetLocation or placeFor fixes that size before moving the window.
 */
#include "core/screens/frmkeyboard.h"

#include "core/screens/touchkey.h"
#include "core/screens/touchstyle.h"
#include "core/session.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Keys 0 to 25 follow this string, so key i types Letters[i]: key 0 is Q and key 25 is M.
constexpr char Letters[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr int CapsKey = 28;
constexpr int SpaceKey = 29;
constexpr int BackSpaceKey = 41;
constexpr int KeyCount = 44;

// Key 30 to 38 show i - 29, so key 30 shows 1 and key 38 shows 9. Zero is key 39, and any index
// outside 0 to 43 gets an empty caption.
QString caption(int i)
{
    if (i < 26)
        return QString(QLatin1Char(Letters[i]));
    if (i >= 30 && i <= 38)
        return QString::number(i - 29);
    switch (i) {
    case 26: return QStringLiteral(".");
    case 27: return QStringLiteral("-");
    case CapsKey: return QStringLiteral("CAPS ON");
    case SpaceKey: return QStringLiteral("SPACE");
    case 39: return QStringLiteral("0");
    case 40: return QStringLiteral("_");
    case BackSpaceKey: return QStringLiteral("BACK SPACE");
    case 42: return QStringLiteral("@");
    case 43: return QStringLiteral(",");
    }
    return {};
}

const char* const StyleSheet = R"(
#frmKeyboard { background-color: #0b1426; border: 3px solid #3a5a99; }
#frmKeyboard QPushButton { min-height: 0px; min-width: 0px; padding: 2px 4px; font-size: 24px; border-radius: 8px; }
#frmKeyboard QPushButton[role="widekey"] { font-size: 17px; background-color: #c9d3e0; }
)";
// Gap is the spacing between keys, the window margin, and the distance kept from the screen edge
// and from the text box.
constexpr int Gap = 6;
constexpr int MaxWidth = 1180;
constexpr int MaxHeight = 420;
constexpr int Rows = 5;

// The text box behind a combo box is its line edit.
QWidget* editorOf(QWidget* w)
{
    // A non-editable combo returns itself; typeKey still sends it keys, but clear, copy and paste
    // match none of their casts and do nothing.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    return w;
}
} // namespace

frmKeyboard::frmKeyboard(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmKeyboard"));
    setWindowTitle(QStringLiteral("Keyboard"));
    // This attribute together with WindowDoesNotAcceptFocus keeps focus in the text box's window
    // while the keyboard is shown or touched.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(StyleSheet));
    for (int i = 0; i < KeyCount; ++i) {
        auto* b = new TouchKey(caption(i), this);
        b->setObjectName(QStringLiteral("frmAlphabet%1").arg(i));
        b->setProperty("role", QStringLiteral("key"));
        b->setFocusPolicy(Qt::NoFocus);
        // Each key captures its own index, and press() switches on that index.
        connect(b, &QPushButton::clicked, this, [this, i] { press(i); });
        m_keys.append(b);
    }
    // Command keys are kept out of m_keys, so alphabetKey reaches only keys 0 to 43.
    auto command = [this](const char* name, const char* text, auto action) {
        auto* b = new TouchKey(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("role", QStringLiteral("widekey"));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* cmdDelete = command("cmdDelete", "DEL", [this] {
        // m_textBox is a QPointer, so it is null both before any box is touched and after the box
        // is destroyed.
        if (!m_textBox) {
            hide(); // nothing to delete in: the keyboard goes away
            return;
        }
        typeKey(Qt::Key_Delete, {});
    });
    auto* cmdClear = command("cmdClear", "CLEAR", [this] { clearText(); });
    auto* cmdCopy = command("cmdCopy", "COPY", [this] { copyText(); });
    auto* cmdPaste = command("cmdPaste", "PASTE", [this] { pasteText(); });
    auto* cmdExit = command("cmdExit", "Exit", [this] { hide(); });

    // Rows share the width by stretch, so the keyboard takes whatever width
    // the display gives it; the wide keys get half as much again.
    auto* rows = new QVBoxLayout(this);
    rows->setSpacing(Gap);
    rows->setContentsMargins(Gap, Gap, Gap, Gap);
    auto row = [&](std::initializer_list<QWidget*> keys) {
        auto* h = new QHBoxLayout;
        h->setSpacing(Gap);
        // Ordinary keys get stretch 2 and wide keys 3, so a wide key in a row takes 1.5 times an
        // ordinary key's share.
        for (QWidget* k : keys)
            h->addWidget(k, k->property("role").toString() == QLatin1String("widekey") ? 3 : 2);
        rows->addLayout(h, 1);
        return h;
    };
    auto k = [this](int i) { return static_cast<QWidget*>(m_keys.at(i)); };
    // The roles must be set before the rows are built, because row() reads the role to choose the
    // stretch.
    m_keys.at(BackSpaceKey)->setProperty("role", QStringLiteral("widekey"));
    m_keys.at(CapsKey)->setProperty("role", QStringLiteral("widekey"));
    row({k(30), k(31), k(32), k(33), k(34), k(35), k(36), k(37), k(38), k(39), k(27), k(40), k(BackSpaceKey)});
    row({k(0), k(1), k(2), k(3), k(4), k(5), k(6), k(7), k(8), k(9), k(42), cmdDelete});
    row({k(CapsKey), k(10), k(11), k(12), k(13), k(14), k(15), k(16), k(17), k(18), cmdClear});
    row({k(19), k(20), k(21), k(22), k(23), k(24), k(25), k(43), k(26), cmdCopy, cmdPaste});
    m_keys.at(SpaceKey)->setProperty("role", QStringLiteral("widekey"));
    auto* last = row({k(SpaceKey), cmdExit});
    // These stretches replace the 3 and 3 that row() gave the two wide keys, making space six
    // times as wide as Exit.
    last->setStretch(0, 6);
    last->setStretch(1, 1);
    // This starting place, (6, 20) at 1000 x 400, lasts only until SetLocation or placeFor fixes
    // the size and moves the window.
    move(100 / 15, 300 / 15);
    resize(1000, 400);
}

QSize frmKeyboard::sizeFor(const QRect& area, int room) const
{
    const int w = std::min(area.width() - 2 * Gap, MaxWidth);
    // Never less than five rows of 48 px keys.
    const int least = Rows * 48 + (Rows + 1) * Gap + 8;
    // For example, with a 1920 x 1080 area and room 540, w = min(1908, 1180) = 1180 and h =
    // max(284, min(420, 540, 1068)) = 420; the floor is 5 * 48 + 6 * 6 + 8 = 284.
    const int h = std::max(least, std::min({MaxHeight, room, area.height() - 2 * Gap}));
    return {w, h};
}

QPushButton* frmKeyboard::alphabetKey(int index) const
{
    return m_keys.value(index);
}

void frmKeyboard::press(int i)
{
    if (i < 26) {
        const char upper = Letters[i];
        // The key code is always the capital letter's code; only the text changes case: 'Q' (81) +
        // 32 = 113 gives 'q', and with offset 0 it stays 'Q'.
        typeKey(Qt::Key_A + (upper - 'A'), QString(QChar(char16_t(upper + m_caseOffset))));
    } else if (i == CapsKey) {
        // The caption names the state the next press switches to, so the keyboard starts in lower
        // case and shows CAPS ON.
        m_caseOffset = m_caseOffset == LowerCase ? UpperCase : LowerCase;
        m_keys.at(CapsKey)->setText(m_caseOffset == UpperCase ? QStringLiteral("CAPS OFF") : QStringLiteral("CAPS ON"));
    } else if (i == SpaceKey) {
        typeKey(Qt::Key_Space, QStringLiteral(" "));
    } else if (i == BackSpaceKey) {
        typeKey(Qt::Key_Backspace, {});
    } else {
        const QString text = m_keys.at(i)->text();
        // The key code is derived from the caption through QKeySequence, and the caption itself is
        // sent as the text.
        typeKey(QKeySequence(text)[0].key(), text);
    }
}

void frmKeyboard::typeKey(int key, const QString& text)
{
    // With no bound box, or a box that is gone, the key is dropped.
    QWidget* box = m_textBox ? editorOf(m_textBox) : nullptr;
    if (!box)
        return;
    // The box gets focus first, so it shows its caret and handles the events as the focused
    // editor.
    box->setFocus(Qt::OtherFocusReason);
    // A real key press: the box inserts at the caret, replacing a selection,
    // and runs its own validators and signals.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // The events go straight to the box, not through the focused window, so the keyboard never has
    // to take focus.
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

void frmKeyboard::clearText()
{
    QWidget* box = m_textBox ? editorOf(m_textBox) : nullptr;
    // Only these three editor types are cleared; a null box or any other widget is left as it is.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->clear();
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->clear();
}

void frmKeyboard::copyText()
{
    QWidget* box = m_textBox ? editorOf(m_textBox) : nullptr;
    // Only the Normal echo mode copies, so Password, NoEcho and PasswordEchoOnEdit boxes leave the
    // clipboard unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // A password never goes to the clipboard, where anyone could paste it.
        if (line->echoMode() == QLineEdit::Normal)
            QApplication::clipboard()->setText(line->text());
    }
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        QApplication::clipboard()->setText(plain->toPlainText());
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        QApplication::clipboard()->setText(rich->toPlainText());
}

void frmKeyboard::pasteText()
{
    QWidget* box = m_textBox ? editorOf(m_textBox) : nullptr;
    const QString clip = QApplication::clipboard()->text();
    // Unlike typed keys, paste appends the clipboard text at the end of the whole text, ignoring
    // the caret and any selection.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(line->text() + clip);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(plain->toPlainText() + clip);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(rich->toPlainText() + clip);
}

void frmKeyboard::SetLocation(const QRect& area)
{
    // For example, a 1024 x 768 area gives room 384, so the size is 1012 x 384 and the window sits
    // at left + 6, top + 768 - 384 - 6 = top + 378.
    setFixedSize(sizeFor(area, area.height() / 2));
    move(area.left() + (area.width() - width()) / 2, area.top() + area.height() - height() - Gap);
}

void frmKeyboard::placeFor(QWidget* textBox)
{
    // If the box's window has no screen, the keyboard keeps its size and place.
    QScreen* screen = TouchStyle::screenOf(textBox->window());
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Both rectangles are in global coordinates, so they can be compared with the screen's
    // geometry.
    const QRect box(textBox->mapToGlobal(QPoint(0, 0)), textBox->size());
    const int below = area.bottom() - box.bottom() - Gap;
    const int above = box.top() - area.top() - Gap;
    // Along the bottom of the screen while that leaves the box free,
    // otherwise along the top; on the side with more room when neither is
    // quite enough, made as low as that side needs.
    const bool bottom = below >= sizeFor(area, MaxHeight).height() || below >= above;
    // The window moves to the box's screen before sizing, so the fixed size and position apply on
    // that screen.
    if (this->screen() != screen)
        setScreen(screen);
    // The size is fixed to the chosen side's room less one more Gap, so the keyboard stops short
    // of the box.
    setFixedSize(sizeFor(area, (bottom ? below : above) - Gap));
    const int x = area.left() + (area.width() - width()) / 2;
    move(x, bottom ? area.top() + area.height() - height() - Gap : area.top() + Gap);
}

void frmKeyboard::bindTextBox(QWidget* textBox, const Session& session)
{
    if (!textBox)
        return;
    // A single-line box gets its touches and keys directly, so filtering the box itself is enough.
    textBox->installEventFilter(this);
    // A multi-line box is touched on its viewport, which is not the box.
    QWidget* viewport = nullptr;
    // Only scroll-area editors have a viewport; for other boxes viewport stays null.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(textBox)) {
        viewport = area->viewport();
        viewport->installEventFilter(this);
    }
    // The keyboard goes when the screen of its text box goes.
    if (QWidget* window = textBox->window(); window != textBox)
        window->installEventFilter(this);
    // Only the session's address is stored, so the session must outlive these bindings; binding a
    // box twice adds a second entry, and the first one found wins.
    m_bindings.append({textBox, viewport, &session});
}

bool frmKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    // When the bound box's screen is hidden, the keyboard is hidden too.
    if (event->type() == QEvent::Hide && m_textBox && watched == m_textBox->window() && watched != this) {
        hide();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        for (const Binding& b : std::as_const(m_bindings)) {
            // VirtualKeyboard is read on every event, so switching it takes effect without binding
            // again.
            if ((b.box == watched || (b.viewport && b.viewport == watched)) && b.session->VirtualKeyboard) {
                const bool otherBox = m_textBox != b.box;
                setTextBox(b.box);
                // The keyboard is placed only when it is hidden or the box has changed, so
                // repeated taps in the same box do not move it.
                if (!isVisible() || otherBox) {
                    placeFor(b.box);
                    show();
                    raise();
                }
                break;
            }
        }
    }
    // Events are never consumed here, so the box still gets the click or key that brought the
    // keyboard up.
    return QWidget::eventFilter(watched, event);
}
