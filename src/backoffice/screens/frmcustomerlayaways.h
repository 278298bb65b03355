#pragma once

#include "backoffice/customerstore.h"
#include "core/screens/maintenanceform.h"

#include <QDate>

class QCalendarWidget;
class QPushButton;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Customer Layaways: one customer's invoices put on account and payments
/// made, between a start and an end day chosen on calendars. Both days
/// start at the day the screen was made; Close goes back to the customer
/// screen.
class frmCustomerLayaways : public MaintenanceForm {
    Q_OBJECT
public:
    frmCustomerLayaways(TillContext& till, ScreenRegistry& screens, QWidget* parent = nullptr);

    /// The customer whose history is listed.
    void setCustomerid(qint64 id) { customerid = id; }

    QString StartDateText;
    QString EndDateText;

private:
    void cmdFind_Click();
    void setDay(QPushButton* button, QCalendarWidget* calendar, QString& text, const QDate& day);
    QPushButton* dateButton(const char* button, const char* calendar, QCalendarWidget*& cal, QString& text);

    CustomerStore m_store;
    qint64 customerid = 0;
    QueryTableModel* m_layaways;
    QueryTableModel* m_payments;
    QTableView* flexGridLayaway;
    QTableView* flexGridPayment;
    QPushButton* cmdStartDate;
    QPushButton* cmdEndDate;
    QCalendarWidget* calStart = nullptr;
    QCalendarWidget* calEnd = nullptr;
};
