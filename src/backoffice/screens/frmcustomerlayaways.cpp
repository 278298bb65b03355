/*
 * Lists one customer's layaways and payments between two days picked on popup calendars. The
 * customer id arrives through setCustomerid. Each date key keeps its day twice: as text in
 * StartDateText or EndDateText, which cmdFind_Click parses back, and as its own caption. Find
 * passes the id and both days to the CustomerStore member and fills the two grids.
 */
#include "backoffice/screens/frmcustomerlayaways.h"

#include "core/clock.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTableView>

frmCustomerLayaways::frmCustomerLayaways(TillContext& till, ScreenRegistry& screens, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmCustomerLayaways"), QStringLiteral("Customer Layaways/Payments"), screens,
                      parent),
      m_store(till)
{
    setWindowTitle(QStringLiteral("Customer Layaways"));
    using F = ColumnSpec::Format;
    // The kit puts each grid above the last one: payments go below.
    m_payments = new QueryTableModel({{QStringLiteral("Date"), QStringLiteral("date"), F::Date},
                                      {QStringLiteral("Amount"), QStringLiteral("amount"), F::Money},
                                      {QStringLiteral("Due"), QStringLiteral("due"), F::Money}},
                                     this);
    flexGridPayment = addListGrid(QStringLiteral("flexGridPayment"), m_payments);
    m_layaways = new QueryTableModel({{QStringLiteral("Invoice ID"), QStringLiteral("invoiceid"), F::Integer},
                                      {QStringLiteral("Date"), QStringLiteral("date"), F::Date},
                                      {QStringLiteral("Layaway"), QStringLiteral("layaway"), F::Money}},
                                     this);
    flexGridLayaway = addListGrid(QStringLiteral("flexGridLayaway"), m_layaways);
    // All three columns of both grids get the same width of 150.
    for (QTableView* grid : {flexGridLayaway, flexGridPayment})
        for (int c = 0; c < 3; ++c)
            grid->setColumnWidth(c, 150);

    // Each date key owns its own calendar and writes its day into its own text member.
    cmdStartDate = dateButton("cmdStartDate", "calStart", calStart, StartDateText);
    cmdEndDate = dateButton("cmdEndDate", "calEnd", calEnd, EndDateText);
    startButtonRow();
    const auto lower = [](QPushButton* b) {
        b->setProperty("role", QStringLiteral("widekey"));
        return b;
    };
    connect(lower(addButton(QStringLiteral("cmdFind"), QStringLiteral("Find"))), &QPushButton::clicked, this,
            &frmCustomerLayaways::cmdFind_Click);
    connect(lower(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"))), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmCustomer")); });

    // Both days start at the till clock's date when the screen is built, so a first Find covers
    // that one day.
    const QDate today = till.clock.now().date();
    setDay(cmdStartDate, calStart, StartDateText, today);
    setDay(cmdEndDate, calEnd, EndDateText, today);
}

// Builds one date key with a hidden popup calendar. cal is set through the reference so the
// caller's member holds the calendar. text is captured by reference, so it must be a member that
// outlives the calendar.
QPushButton* frmCustomerLayaways::dateButton(const char* button, const char* calendar, QCalendarWidget*& cal,
                                             QString& text)
{
    QPushButton* b = addButton(QString::fromLatin1(button), QString());
    b->setProperty("role", QStringLiteral("widekey"));
    cal = new QCalendarWidget(this);
    cal->setObjectName(QString::fromLatin1(calendar));
    cal->setWindowFlags(Qt::Popup);
    cal->hide();
    QCalendarWidget* c = cal;
    connect(b, &QPushButton::clicked, this, [b, c] {
        // Moves the calendar up by its own height so it opens just above the key.
        c->move(b->mapToGlobal(QPoint(0, -c->sizeHint().height())));
        c->show();
    });
    // A picked day updates the key, the calendar and the text together, then closes the popup.
    connect(c, &QCalendarWidget::clicked, this, [this, b, c, &text](const QDate& d) {
        setDay(b, c, text, d);
        c->hide();
    });
    return b;
}

void frmCustomerLayaways::setDay(QPushButton* button, QCalendarWidget* calendar, QString& text, const QDate& day)
{
    calendar->setSelectedDate(day);
    // The text form has no leading zeros on month or day and is the form cmdFind_Click parses; the
    // key shows the day-first form.
    text = day.toString(QStringLiteral("yyyy-M-d"));
    button->setText(day.toString(QStringLiteral("d/M/yyyy")));
}

void frmCustomerLayaways::cmdFind_Click()
{
    m_layaways->setRows({});
    m_payments->setRows({});
    // Parsed with the same format that setDay wrote.
    const QDate start = QDate::fromString(StartDateText, QStringLiteral("yyyy-M-d"));
    const QDate end = QDate::fromString(EndDateText, QStringLiteral("yyyy-M-d"));
    // customerid stays 0 until setCustomerid is called.
    m_layaways->setRows(m_store.Layaways(customerid, start, end));
    m_payments->setRows(m_store.Payments(customerid, start, end));
}
