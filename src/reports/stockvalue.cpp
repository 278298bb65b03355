/*
 * Builds the departmental stock value document from one grouped query. The total is kept in pence,
 * so totalText and totalPence agree with the printed rows. m_doc and m_total change only when the
 * query succeeds.
 */
#include "reports/stockvalue.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "reports/reportscope.h"

bool StockValueReport::run()
{
    ReportDocument doc;
    doc.title = QStringLiteral("Stock Report (Departmental)");
    ReportSection s;
    s.columns = {{QStringLiteral("Department"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Stock Value"), ReportColumn::Kind::Money, true}};
    qint64 total = 0;
    try {
        const Rows rows = m_till.db.query(
            QStringLiteral("select category, ") +
                ReportMoney::microSum(ReportMoney::exact(QStringLiteral("unitprice")) + QStringLiteral(" * stock")) +
                QStringLiteral(" as stockvalue from item group by category order by category"));
        for (const Row& r : rows) {
            // The query's sum is turned into whole pence by ReportMoney::pence before it is used,
            // so each row and the total rest on the same figure.
            const qint64 pence = ReportMoney::pence(r.integer(QStringLiteral("stockvalue")));
            s.addRow({r.text(QStringLiteral("category")), double(pence) / 100.0});
            total += pence; // the total is the sum of the printed departments
        }
    } catch (const DbError& e) {
        m_till.messages.ShowError(e.text());
        // Returning before the assignments below leaves the previous document and total in place.
        return false;
    }
    doc.sections.append(s);
    m_total = total;
    doc.parameters.append({QStringLiteral("Total :"), ReportDocument::moneyText(total)});
    m_doc = doc;
    return true;
}

QString StockValueReport::totalText() const
{
    return ReportDocument::moneyText(m_total);
}
