#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

/// The splash screen: the product name and version for three one-second
/// ticks, then `finished` (the login screen follows).
class frmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int TicksShown = 3;

    explicit frmSplash(QWidget* parent = nullptr);

    /// Starts the three ticks.
    void Start();
    int ticks() const { return m_ticks; }
    QTimer& timer() { return Timer2; }

signals:
    void finished();

private:
    void tick();

    QTimer Timer2;
    int m_ticks = 0;
};
