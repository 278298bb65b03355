#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

/// Every screen of the program, created once and then only shown and hidden
/// so it keeps its state. Screens are found by their form name ("frmSales").
/// A name with no screen registered yet opens nothing. Screens made with
/// create() belong to the registry and go, newest first, when it goes.
class ScreenRegistry {
public:
    ScreenRegistry() = default;
    ScreenRegistry(const ScreenRegistry&) = delete;
    ScreenRegistry& operator=(const ScreenRegistry&) = delete;
    ~ScreenRegistry()
    {
        while (!m_owned.empty())
            m_owned.pop_back();
    }

    /// Creates a screen once, registers it under its form name and keeps it
    /// for the whole run.
    template <typename T, typename... Args> T* create(const QString& name, Args&&... args)
    {
        auto screen = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = screen.get();
        registerScreen(name, raw);
        m_owned.push_back(std::move(screen));
        return raw;
    }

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
    std::vector<std::unique_ptr<QWidget>> m_owned;
};
