#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

/// Every screen of the program, created once and then only shown and hidden
/// so it keeps its state. Screens are found by their form name ("frmSales").
/// A name with no screen registered yet opens nothing.
class ScreenRegistry {
public:
    void registerScreen(const QString& name, QWidget* screen)
    {
        if (!m_screens.contains(name))
            m_order.append(name);
        m_screens.insert(name, screen);
    }
    QWidget* screen(const QString& name) const { return m_screens.value(name); }
    template <typename T> T* screenAs(const QString& name) const { return qobject_cast<T*>(screen(name)); }
    bool has(const QString& name) const { return m_screens.contains(name); }
    QStringList names() const { return m_order; }

    /// Shows a registered screen; false (and nothing happens) when there is none.
    bool show(const QString& name)
    {
        QWidget* w = screen(name);
        if (!w)
            return false;
        w->show();
        w->raise();
        w->activateWindow();
        return true;
    }

    /// Hides every screen but the ones named; an error on one screen is passed
    /// to `onError` and the next is still hidden.
    void hideAllExcept(const QStringList& keep, const std::function<void(const QString&)>& onError = {})
    {
        for (const QString& name : m_order) {
            if (keep.contains(name))
                continue;
            try {
                if (QWidget* w = m_screens.value(name))
                    w->hide();
            } catch (const std::exception& e) {
                if (onError)
                    onError(QString::fromLocal8Bit(e.what()));
            }
        }
    }

    /// The program is ending: no screen takes input any more.
    void disableAll()
    {
        for (QWidget* w : std::as_const(m_screens))
            if (w)
                w->setEnabled(false);
    }

private:
    QHash<QString, QWidget*> m_screens;
    QStringList m_order;
};
