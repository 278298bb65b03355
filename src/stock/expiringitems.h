#pragma once

#include "core/recordstore.h"
#include "core/reportdocument.h"

#include <QDate>
#include <QList>
#include <optional>

/// One batch on the expiring items list, as its grid row shows it.
struct ExpiryBatch {
    qint64 addid = 0;
    qint64 itemcode = 0;
    QString description;
    QDate expiredate;
    /// Expiry date minus today; negative once the date has passed.
    int daysLeft = 0;
    QString expireQty = QStringLiteral("0");
    QString remove = QStringLiteral("No");
};

/// The expiring items screen's work: list the intake batches whose expiry
/// date is near (by each product's own days of alert, or one window of days
/// for all), record how many units of a batch expired and take a batch off
/// the list, and make the list's report.
class ExpiringItems : public RecordStore
{
public:
    enum KeypadFieldNo { NoField = 0, ExpireQtyField = 1, DaysField = 2 };

    using RecordStore::RecordStore;

    QList<ExpiryBatch> rows;
    int KeypadField = NoField;

    /// Replaces the list: with `days` above 0 every batch due within that
    /// many days, otherwise within its product's days of alert. False when
    /// the query failed (the list is then empty).
    bool GenerateList(int days);
    /// Records the expired units and the remove flag of the batch on `row`;
    /// the row shows them only once they are stored.
    bool Edit(int row, const QString& expireQty, const QString& remove);
    /// "Please generate the list" when there is no row to print.
    bool CanPrint();
    /// The list as the report rptExpireItems ("Please generate the list"
    /// when empty).
    std::optional<ReportDocument> Print();
    /// The report of the rows as they stand, however many.
    ReportDocument document() const;

    /// The expiry date as the list shows it: day-month-year, no leading zeros.
    static QString dateText(const QDate& day) { return day.toString(QStringLiteral("d-M-yyyy")); }
};
