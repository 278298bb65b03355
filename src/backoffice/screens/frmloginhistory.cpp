/*
 * Shows the logins of one chosen day for the name picked in a combo. The day lives in m_day, which
 * setDay fills from the till clock at build time and later from a popup calendar. The names are
 * reread from the LoginHistoryStore member at each show. Find passes the day and the name to the
 * store and fills the grid.
 */
#include "backoffice/screens/frmloginhistory.h"

#include "core/clock.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

frmLoginHistory::frmLoginHistory(TillContext& till, ScreenRegistry& screens, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmLoginHistory"), QStringLiteral("Login History"), screens, parent),
      m_store(till), m_till(till)
{
    using F = ColumnSpec::Format;
    m_model = new QueryTableModel({{QStringLiteral("Staff"), QStringLiteral("staff")},
                                   {QStringLiteral("Start Date"), QStringLiteral("startdate"), F::Date},
                                   {QStringLiteral("Start Time"), QStringLiteral("starttime")},
                                   {QStringLiteral("End Date"), QStringLiteral("enddate"), F::Date},
                                   {QStringLiteral("End Time"), QStringLiteral("endtime")},
                                   {QStringLiteral("Status"), QStringLiteral("status")}},
                                  this);
    flexGridLoginHistory = addListGrid(QStringLiteral("flexGridLoginHistory"), m_model);
    // The widths of the columns in proportion 1750 : 1250 x 4 : 1750.
    const int widths[] = {175, 125, 125, 125, 125, 175};
    for (int c = 0; c < 6; ++c)
        flexGridLoginHistory->setColumnWidth(c, widths[c]);

    // The caption is filled by setDay with the chosen day.
    cmdDate = addButton(QStringLiteral("cmdDate"), QString());
    cmbNames = addChoice(QStringLiteral("cmbNames"), QStringLiteral("Name"), {});
    calLoginHistory = new QCalendarWidget(this);
    calLoginHistory->setObjectName(QStringLiteral("calLoginHistory"));
    calLoginHistory->setWindowFlags(Qt::Popup);
    calLoginHistory->hide();
    connect(cmdDate, &QPushButton::clicked, this, [this] {
        // The calendar opens on the current day, placed just above the date key.
        calLoginHistory->setSelectedDate(m_day);
        calLoginHistory->move(cmdDate->mapToGlobal(QPoint(0, -calLoginHistory->sizeHint().height())));
        calLoginHistory->show();
    });
    connect(calLoginHistory, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        setDay(d);
        calLoginHistory->hide();
    });
    connect(addButton(QStringLiteral("cmdFind"), QStringLiteral("Find")), &QPushButton::clicked, this,
            &frmLoginHistory::cmdFind_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmManagerFunction")); });
    // The first day shown is the till clock's date when the screen is built.
    setDay(m_till.clock.now().date());
}

void frmLoginHistory::setDay(const QDate& day)
{
    m_day = day;
    cmdDate->setText(day.toString(QStringLiteral("d/M/yyyy")));
}

void frmLoginHistory::showEvent(QShowEvent* event)
{
    // Read at each show: someone added or renamed since is listed as now.
    cmbNames->clear();
    cmbNames->addItems(m_store.Names());
    // The last name is chosen by default. With no names the index is -1, and Find gets an empty
    // name.
    cmbNames->setCurrentIndex(cmbNames->count() - 1);
    MaintenanceForm::showEvent(event);
}

void frmLoginHistory::cmdFind_Click()
{
    // Emptied first, so a search that returns nothing clears the grid.
    m_model->setRows({});
    m_model->setRows(m_store.Find(m_day, cmbNames->currentText()));
}
