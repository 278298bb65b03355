/*
 * Drives the whole TillApp for screen tests. writeSettings points TILLORA_HOME at a temporary
 * folder and creates the settings file there from the test server's settings. options() fills
 * TillApp::Options from the TestDatabase fixture, and start() builds a fresh app, runs the login
 * load and signs staff in.
 */
#include "wholetill.h"

#include "core/appfolder.h"
#include "core/screens/screenregistry.h"
#include "core/settingsfile.h"

#include <QTableView>
#include <QTest>

bool WholeTill::writeSettings(QString* error)
{
    if (!m_home.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    qputenv("TILLORA_HOME", m_home.path().toLocal8Bit());
    SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
    return settings.Create(TestDatabase::serverSettings(), error);
}

TillApp::Options WholeTill::options()
{
    TillApp::Options o;
    o.databaseName = m_t.databaseName();
    o.messages = &m_t.messages();
    o.clock = &m_t.clock();
    o.poleDisplay = &pole;
    return o;
}

void WholeTill::create(TillApp::Options options)
{
    // The old app is destroyed before the new one is built, so two never exist at once.
    m_app.reset();
    m_app = std::make_unique<TillApp>(options);
}

bool WholeTill::start(const QString& staff, TillApp::Options options)
{
    create(options);
    if (!m_app->LoginLoad())
        return false;
    // The staff name is written straight into the session after the load. An empty name leaves the
    // session as the load left it.
    if (!staff.isEmpty())
        m_app->context().session.CurrentStaff = staff;
    return true;
}

QWidget* WholeTill::screen(const QString& name)
{
    return m_app ? m_app->screens().screen(name) : nullptr;
}

void click(QWidget* w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

void touchRow(QTableView* grid, int row)
{
    QVERIFY(grid && grid->model());
    QVERIFY2(row >= 0 && row < grid->model()->rowCount(), "no such row");
    grid->selectRow(row);
    emit grid->clicked(grid->model()->index(row, 0));
}
