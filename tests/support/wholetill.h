#pragma once

#include "app/tillapp.h"
#include "recordingdevices.h"
#include "testdatabase.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

class QTableView;

/// The whole program offscreen against a test database: a settings file in
/// a temporary application folder (TILLORA_HOME points there), and a TillApp
/// started through the login screen's load with a member of staff signed in.
/// Screen tests find their controls by objectName through it.
class WholeTill {
public:
    explicit WholeTill(TestDatabase& t) : m_t(t) {}

    /// Once per test program (initTestCase): the folder and its settings file.
    [[nodiscard]] bool writeSettings(QString* error);

    /// The options every test starts from: this test's database, recording
    /// messages, the fixed clock and the recording pole display. Add devices
    /// or a launcher before passing them to start().
    TillApp::Options options();
    /// A fresh program, not yet through the login screen's load.
    void create(TillApp::Options options);
    /// Starts the program (a fresh one each time) and signs `staff` in
    /// (nobody when empty).
    [[nodiscard]] bool start(const QString& staff, TillApp::Options options);
    [[nodiscard]] bool start(const QString& staff) { return start(staff, options()); }
    void stop() { m_app.reset(); }

    TillApp& app() { return *m_app; }
    QWidget* screen(const QString& name);
    template <typename T = QPushButton> T* control(const char* form, const char* name)
    {
        QWidget* s = screen(QString::fromLatin1(form));
        return s ? s->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    RecordingPoleDisplay pole;

private:
    TestDatabase& m_t;
    QTemporaryDir m_home;
    std::unique_ptr<TillApp> m_app;
};

/// A mouse click on a control; a missing control fails the test function.
void click(QWidget* w);
/// A touch on a grid row, selected and clicked as a finger does; a missing
/// grid or row fails the test function.
void touchRow(QTableView* grid, int row);
