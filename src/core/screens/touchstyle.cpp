/*
 * The touch look: one application-wide style sheet whose variants are chosen by the widget
 * property "role", plus helpers that place windows on screens. makeFullScreenWindow strips the
 * frame and attaches a FullScreenFit child, which resizes the window to its screen on every Show
 * event. screenOf resolves a window, or for a dialog the window of its parent, to a QScreen.
 * screenInUse and centreOnScreen build on screenOf.
 */
#include "core/screens/touchstyle.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QWidget>

QString TouchStyle::sheet()
{
    // The [role] attribute selectors are more specific than the plain type rules, so they override
    // them. A widget whose role is changed after it has been polished needs a re-polish to pick up
    // the new rules.
    return QStringLiteral(R"(
QWidget { font-size: 20px; color: #f5f7fa; background-color: #14213d; }
QLabel { background: transparent; }
QLabel[role="title"] { font-size: 24px; font-weight: bold; color: #fca311; }
QLabel[role="heading"] { font-size: 40px; font-weight: bold; color: #fca311; }
QLabel[role="product"] { font-size: 64px; font-weight: bold; color: #fca311; }
QLabel[role="status"] { font-size: 22px; font-weight: bold; color: #e5e5e5; }
QWidget[role="dialog"] { background-color: #1d2d50; border: 4px solid #fca311; }
QFrame[role="frame"] { background-color: #1d2d50; border: 2px solid #3a5a99; border-radius: 12px; }
QPushButton {
  min-height: 56px; padding: 6px 14px; font-size: 22px; font-weight: bold;
  color: #14213d; background-color: #e5e5e5; border: 2px solid #ffffff; border-radius: 10px;
}
QPushButton:pressed { background-color: #fca311; }
QPushButton:focus { border-color: #fca311; }
QPushButton:disabled { color: #8a8f98; background-color: #3b4252; border-color: #4c566a; }
QPushButton[role="menu"] { min-height: 96px; min-width: 270px; font-size: 22px; }
QPushButton[role="key"] { min-height: 64px; min-width: 56px; font-size: 26px; }
QPushButton[role="widekey"] { min-height: 64px; min-width: 170px; font-size: 22px; }
QPushButton[role="danger"] { background-color: #d62828; color: #ffffff; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox {
  min-height: 48px; font-size: 22px; color: #000000; background-color: #ffffff;
  border: 2px solid #3a5a99; border-radius: 6px; padding: 2px 8px;
}
QLineEdit { lineedit-password-character: 42; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: #fca311; }
QLineEdit[role="display"] { font-size: 34px; color: #ffffff; background-color: #000000; }
QTableView, QTableWidget { color: #000000; background-color: #ffffff; gridline-color: #9aa5b1; }
QHeaderView::section { color: #ffffff; background-color: #3a5a99; font-weight: bold; padding: 4px; }
QScrollBar:vertical { width: 40px; }
QScrollBar:horizontal { height: 40px; }
)");
}

void TouchStyle::apply(QApplication& app)
{
    // Set on the application, so every widget takes it, including widgets created later.
    app.setStyleSheet(sheet());
}

namespace {
/// Gives its window the whole screen whenever the window is shown.
class FullScreenFit : public QObject {
public:
    explicit FullScreenFit(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("fullScreenFit"));
        // The filter is a child of the window, so it is deleted with the window and needs no other
        // owner.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Show events of the watched window count; the geometry is compared first so a window
        // already covering its screen is not set again.
        if (watched == m_window && event->type() == QEvent::Show)
            if (QScreen* s = TouchStyle::screenOf(m_window); s && m_window->geometry() != s->geometry())
                m_window->setGeometry(s->geometry());
        // Returns false so the Show event still reaches the window and any other filters.
        return false;
    }

private:
    QWidget* m_window;
};
} // namespace

void TouchStyle::makeFullScreenWindow(QWidget* window)
{
    // Changing window flags hides a widget that is visible, so a window made full screen while
    // shown must be shown again.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The object name marks a filter already installed, so calling this twice on one window still
    // leaves a single FullScreenFit.
    if (!window->findChild<QObject*>(QStringLiteral("fullScreenFit"), Qt::FindDirectChildrenOnly))
        new FullScreenFit(window);
}

QScreen* TouchStyle::screenOf(const QWidget* window)
{
    // A dialog belongs on the screen of the window it was opened from.
    if (window && window->isWindow() && window->parentWidget())
        return screenOf(window->parentWidget()->window());
    if (window && window->screen())
        return window->screen();
    // A null window, or one with no screen yet, falls back to the primary screen, which is null
    // only when no screen is attached.
    return QGuiApplication::primaryScreen();
}

QScreen* TouchStyle::screenInUse(const QWidget* self)
{
    QWidget* active = QApplication::activeWindow();
    // `self` is skipped so a dialog that asks where to appear is not steered by itself.
    if (active && active != self && active->isVisible())
        return screenOf(active);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w->isVisible() && w->windowType() == Qt::Window)
            return screenOf(w);
    return screenOf(self);
}

void TouchStyle::centreOnScreen(QWidget* window)
{
    if (QScreen* s = screenOf(window))
        window->move(s->geometry().center() - window->rect().center());
}

QPushButton* TouchStyle::menuButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // role "menu" selects the QPushButton[role="menu"] rule, which makes the button at least 96px
    // tall and 270px wide.
    b->setProperty("role", QStringLiteral("menu"));
    return b;
}
