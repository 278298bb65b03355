#pragma once

#include "backoffice/loginhistorystore.h"
#include "core/screens/maintenanceform.h"

#include <QDate>

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Login History: the logins of one day, of everyone or of one name, with
/// when each ended and how. The date button brings up a calendar.
class frmLoginHistory : public MaintenanceForm {
    Q_OBJECT
public:
    frmLoginHistory(TillContext& till, ScreenRegistry& screens, QWidget* parent = nullptr);

    /// The day Find looks at.
    QDate day() const { return m_day; }
    void setDay(const QDate& day);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdFind_Click();

    LoginHistoryStore m_store;
    const TillContext& m_till;
    QDate m_day;
    QueryTableModel* m_model;
    QTableView* flexGridLoginHistory;
    QPushButton* cmdDate;
    QCalendarWidget* calLoginHistory;
    QComboBox* cmbNames;
};
