#include "core/screens/waitingdialog.h"

#include "core/screens/touchstyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPainter>
#include <QScreen>

namespace {
/// A picture of the screen as it was, darkened, covering the screen while a
/// dialog waits: the dialog stands out and the screen behind reads as
/// unavailable. Drawn from a grab so it needs no compositing window manager.
class Backdrop : public QWidget {
public:
    Backdrop()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("dialogBackdrop"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void cover(QScreen* screen)
    {
        if (!screen)
            return;
        m_picture = screen->grabWindow(0);
        setGeometry(screen->geometry());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x14, 0x21, 0x3d));
        if (!m_picture.isNull())
            p.drawPixmap(rect(), m_picture);
        p.fillRect(rect(), QColor(0, 0, 0, 160));
    }

private:
    QPixmap m_picture;
};
} // namespace

WaitingDialog::WaitingDialog(QWidget* parent)
    // Above everything, as its cover is: a window manager must never stack
    // the cover over the dialog the whole program is waiting on.
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_backdrop(new Backdrop)
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("role", QStringLiteral("dialog"));
    // The window itself takes the keys: Enter and Escape answer it, the rest
    // is kept for the screen behind (a button with the focus would take a
    // scanned space as a press).
    setFocusPolicy(Qt::StrongFocus);
}

WaitingDialog::~WaitingDialog()
{
    delete m_backdrop;
}

void WaitingDialog::waitUntilReady()
{
    if (m_depth == 0 && !isVisible()) {
        m_returnWindow = QApplication::activeWindow();
        m_returnFocus = QApplication::focusWidget();
        QScreen* screen = TouchStyle::screenInUse(this);
        if (screen && this->screen() != screen)
            setScreen(screen);
        static_cast<Backdrop*>(m_backdrop)->cover(screen);
    }
    adjustSize();
    TouchStyle::centreOnScreen(this);
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    ++m_depth;
    // Wait here while the rest of the program keeps running: timers, sockets
    // and other screens may still act, and may show another message.
    while (!Ready)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (--m_depth == 0)
        finish();
}

void WaitingDialog::finish()
{
    hide();
    m_backdrop->hide();
    QWidget* target = m_returnFocus ? m_returnFocus.data() : m_returnWindow.data();
    if (m_returnWindow && m_returnWindow->isVisible())
        m_returnWindow->activateWindow();
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::ActiveWindowFocusReason);
    // Posted, not sent: the routine that showed the message finishes first,
    // then the kept keys arrive as if typed now.
    if (target)
        for (const Key& k : std::as_const(m_keptKeys))
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
    m_keptKeys.clear();
    m_returnFocus = nullptr;
    m_returnWindow = nullptr;
}

void WaitingDialog::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // A scanner ends its code with a line feed; that belongs to the code.
    const bool lineFeed = text == QLatin1String("\n");
    if (!lineFeed && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        enterPressed();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return;
    }
    if (!text.isEmpty()) {
        m_keptKeys.append({event->key(), event->modifiers(), text});
        return;
    }
    QWidget::keyPressEvent(event);
}

void WaitingDialog::closeEvent(QCloseEvent* event)
{
    // Closed by the window system instead of a button: the waiting routine
    // must still end.
    Ready = true;
    QWidget::closeEvent(event);
}

QLabel* WaitingDialog::makeTitle(const QString& text)
{
    auto* title = new QLabel(text, this);
    title->setObjectName(QStringLiteral("lblMessage"));
    title->setProperty("role", QStringLiteral("title"));
    return title;
}

QLabel* WaitingDialog::makeIcon(const QString& name, QStyle::StandardPixmap icon)
{
    auto* image = new QLabel(this);
    image->setObjectName(name);
    image->setPixmap(style()->standardIcon(icon).pixmap(64, 64));
    return image;
}

QPlainTextEdit* WaitingDialog::makeMessageBox(int minimumHeight)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QStringLiteral("txtMessage"));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setMinimumSize(420, minimumHeight);
    return box;
}
