#pragma once

#include "reports/reportscope.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

/// The report figures of past days, kept in tables of their own
/// (daytotalinvoice, daytotalsale, daytotaltax, daytotalother) so that a
/// month or a year adds a few rows a day instead of every invoice and sale
/// line. Triggers on every table the reports read mark a changed row's day in
/// daytotalstale; a marked day is worked out again from its rows before it is
/// used (the mark is removed first, so a change made meanwhile marks it
/// again). Today and later days are always read from the rows themselves.
class DayTotals {
public:
    /// What one kind of per-day row holds.
    enum Source {
        Invoices, // per day and staff: net takings, tenders, discounts, the drawer
        Lines,    // per day, category and voidcancel: sale lines, units, amount, profit
        Taxes,    // per day and tax name: tax still due (exact) and units
        Others    // per day and what: offers, paper, wastage, paidout, paidin
    };

    /// A derived table (in brackets) and its parameters.
    struct Rows {
        QString sql;
        QVariantList params;
    };

    explicit DayTotals(Database& db) : m_db(db) {}

    /// The per-day rows of `source` over `scope`, with the columns of its
    /// table (date first). A dated scope takes the days before `today` from
    /// the kept figures (working out stale days first) and the rest live;
    /// an X/Z scope, or `useKept` false, reads every row live.
    Rows rows(Source source, const ReportScope& scope, const QDate& today, bool useKept = true);

    /// Works out again the marked days among [from, to] from their rows.
    /// Returns the number of marked days worked out.
    int refresh(const QDate& from, const QDate& to);

    /// The per-day statement of `source` over `scope`, straight from the rows.
    static Rows live(Source source, const ReportScope& scope);

private:
    Database& m_db;
};
