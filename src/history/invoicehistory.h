#pragma once

#include "history/invoicelinesmodel.h"
#include "history/invoicelookup.h"
#include "history/invoiceresultsmodel.h"

#include <QDate>
#include <QObject>

class InvoiceReceipts;
struct TillContext;

/// Browsing past invoices: the chosen day, the search results, the invoice
/// on display (its header, its lines and the values refunds act on) and the
/// actions that change them. Each action catches its own failure, shows it
/// and leaves what was filled before it; `changed` tells the screen to
/// redraw its labels (the two grids follow their models).
class InvoiceHistory : public QObject {
    Q_OBJECT

public:
    /// Said by Find when a time box is empty.
    static QString fillAllText() { return QStringLiteral("Please fill all of the text boxes"); }
    /// Said by Find when a time box holds anything but a whole hour or minute.
    static QString badTimeText()
    {
        return QStringLiteral("Please type the hours as a whole number from 0 to 23 and the minutes from 0 to 59");
    }
    /// Said by Print with no invoice on display.
    static QString selectInvoiceText() { return QStringLiteral("Please select any invoice"); }

    /// `receipts` may be null (no printer wired): Print then says so.
    InvoiceHistory(TillContext& till, InvoiceReceipts* receipts, QObject* parent = nullptr);

    // The day being browsed, today at the start.
    QDate selectedDay() const { return m_day; }
    /// The day as year-month-day without leading zeros (2011-12-5).
    QString SelectedDate() const;
    /// Choosing a day neither searches nor changes the invoice on display.
    void chooseDay(const QDate& day);

    // The invoice on display; they change only when an invoice is shown.
    qint64 ShownInvoiceId() const { return m_shownInvoiceId; }
    /// The invoice's cancel value: 0 normal, 1 cancelled, 2 refunded in full.
    int ShownInvoiceState() const { return m_shownInvoiceState; }
    double ShownRefundTotal() const { return m_shownRefundTotal; }

    const InvoiceHeaderText& header() const { return m_header; }
    /// "CANCELLED", "REFUNDED", or empty when the label is hidden.
    const QString& cancelText() const { return m_cancelText; }
    InvoiceResultsModel& results() { return m_results; }
    InvoiceLinesModel& lines() { return m_lines; }

    /// Lists the day's invoices started inside the window (both bounds whole
    /// minutes, inclusive). The boxes are the screen's text as typed.
    void Find(const QString& starthh, const QString& startmm, const QString& endhh, const QString& endmm);
    void First();
    void Last();
    /// One invoice number up or down, on the chosen day only.
    void Next();
    void Prev();
    /// Shows result `row` from the row itself; nothing when there is no such row.
    void ShowResult(int row);
    /// Shows invoice `id` when it is dated on the chosen day.
    void showInvoice(qint64 id);
    /// Clears the display and shows ShownInvoiceId again if it is dated on
    /// the chosen day; otherwise the display stays empty and the values stay.
    void ReloadInvoice();
    /// Empties the lines and the header labels; leaves the cancel label and
    /// the values alone.
    void ClearInvoiceDisplay();
    /// Reprints the invoice on display.
    void Print();

signals:
    void changed();

private:
    void showFound(const Row& invoice);
    void showStep(const std::function<std::optional<Row>()>& query);

    TillContext& m_till;
    InvoiceReceipts* m_receipts;
    InvoiceLookup m_lookup;
    InvoiceResultsModel m_results;
    InvoiceLinesModel m_lines;
    QDate m_day;
    qint64 m_shownInvoiceId = 0;
    int m_shownInvoiceState = 0;
    double m_shownRefundTotal = 0;
    InvoiceHeaderText m_header;
    QString m_cancelText;
};
