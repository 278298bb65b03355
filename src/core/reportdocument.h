#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

/// One column of a report section: its header, what its cells hold, and
/// whether the section totals it.
struct ReportColumn {
    enum class Kind { Text, Integer, Money, Date };
    QString header;
    Kind kind = Kind::Text;
    /// Summed into the section's total row (Integer and Money columns only).
    bool totalled = false;

    bool isFigure() const { return kind == Kind::Integer || kind == Kind::Money; }
};

/// A titled block of rows under one set of columns. Money cells hold whole
/// pence (qint64), so a total is the exact sum of the lines printed above it.
/// Build a section, then append it to the document's sections.
struct ReportSection {
    QString heading;
    QList<ReportColumn> columns;
    QList<QVariantList> rows;

    /// Appends a row; money cells are given in pounds and kept as pence,
    /// rounded once here.
    void addRow(const QVariantList& cells);
    bool hasTotals() const;
    /// The sum of a totalled column (pence for money); 0 for any other.
    qint64 total(int column) const;
};

/// A printed or shown report as plain data: a title, the parameters it was
/// asked with, sections of typed rows, and closing totals. The screen's
/// model, the printer, PDF and CSV all render this one structure, so they
/// cannot disagree about a figure.
class ReportDocument {
public:
    struct Parameter {
        QString label;
        QString value;
    };
    /// A closing total in pence, e.g. the day's takings.
    struct Total {
        QString label;
        qint64 pence = 0;
    };

    QString title;
    QList<Parameter> parameters;
    QList<ReportSection> sections;
    QList<Total> totals;

    void addTotal(const QString& label, qint64 pence) { totals.append({label, pence}); }

    /// A cell as every renderer shows it: money "0.00", dates dd/MM/yyyy.
    static QString cellText(const ReportColumn& column, const QVariant& cell);
    /// A money amount in pence as text ("12.30").
    static QString moneyText(qint64 pence);
};
