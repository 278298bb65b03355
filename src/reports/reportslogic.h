#pragma once

#include "core/reportdocument.h"
#include "reports/daytotals.h"
#include "reports/reportscope.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Database;
struct TillContext;

/// One row of the reports grid: description, units and amount as shown.
struct ReportLine {
    QString description;
    QString units;
    QString amount;
    bool operator==(const ReportLine&) const = default;
};

/// One bar of the takings chart: NET TOTAL of a day or a month.
struct ChartBar {
    QString label;
    qint64 pence = 0;
    bool operator==(const ChartBar&) const = default;
};

/// The reports screen's logic: the chosen day, the takings reports (daily,
/// weekly, monthly, annual, X and Z), the profit reports, printing, and the
/// Z marker. Every figure is counted and summed by the server in a few
/// grouped statements, added exactly and rounded once to the penny.
class ReportsLogic {
public:
    enum Kind {
        XReport = 0,
        ZReport = 1,
        Daily = 2,
        Weekly = 3,
        Monthly = 4,
        Annual = 5,
        DailyProfit = 6,
        WeeklyProfit = 7,
        MonthlyProfit = 8,
        AnnualProfit = 9,
        XProfit = 10,
        CardX = 20,
        CardZ = 21
    };
    enum class Period { Week, Month, Year };

    explicit ReportsLogic(TillContext& till);

    // --- the chosen day -------------------------------------------------
    QDate reportDay() const { return m_day; }
    void setReportDay(const QDate& day) { m_day = day; }
    /// `ReportDate`: year-month-day without leading zeros.
    QString ReportDate() const;
    /// The day as the date button shows it: day/month/year, no leading zeros.
    QString dayCaption() const { return caption(m_day); }
    static QString caption(const QDate& d);
    /// The last day of a period starting on `start` (7 days, a month, a year).
    static QDate periodEnd(const QDate& start, Period period);

    // --- takings reports -------------------------------------------------
    bool GenerateDailyReport();
    bool GenerateWeeklyReport() { return periodReport(Period::Week, Weekly); }
    bool GenerateMonthlyReport() { return periodReport(Period::Month, Monthly); }
    bool GenerateAnnualReport() { return periodReport(Period::Year, Annual); }
    bool GenerateXReport();
    /// "Z Report" with "Sale": warns of unfinished invoices, asks, and on Yes
    /// takes the Z. True when a Z was taken (the caller then prints it).
    bool RequestZReport();
    /// Takes the Z under the server-wide lock: fixes the period, builds the
    /// rows and records the marker in one transaction. On failure nothing is
    /// recorded, the grid is emptied and the error says no Z was taken.
    bool GenerateZReport();

    // --- profit reports --------------------------------------------------
    bool DailyReportProfit();
    bool WeeklyReportProfit() { return periodProfit(Period::Week, WeeklyProfit); }
    bool MonthlyReportProfit() { return periodProfit(Period::Month, MonthlyProfit); }
    bool AnnualReportProfit() { return periodProfit(Period::Year, AnnualProfit); }
    bool XReportProfit();

    // --- what the grid shows ---------------------------------------------
    const QList<ReportLine>& rows() const { return m_rows; }
    const QString& title() const { return m_title; }
    /// NET TOTAL per day (weekly, monthly) or per month (annual) of the last
    /// weekly, monthly or annual takings report; empty after any other.
    const QList<ChartBar>& chart() const { return m_chart; }
    int ReportKind = XReport;
    QString PeriodEndText;
    qint64 LastZInvoiceId = 0;
    QString LastZTime = QStringLiteral("0000-00-00 00:00:00");
    /// Cash in the drawer in pence (daily, X and Z).
    qint64 CashInDrawer = 0;
    /// The invoices an X or Z report covered (after, up to].
    qint64 coveredAfter() const { return m_scope.afterInvoice; }
    qint64 coveredUpTo() const { return m_scope.upToInvoice; }

    /// The grid as a report document under the printed heading of
    /// `ReportKind`: one section of description, units and amount.
    ReportDocument document() const;
    /// The heading lines `PrintReport` prints for `ReportKind`.
    QStringList headingLines() const;

    /// A file name for the grid exported now: the report's kind, its day
    /// and the time it is made, with `extension`.
    QString exportFileName(const QString& extension) const;

    /// Dated reports take past days from the figures kept per day (false:
    /// every figure straight from the rows, as a check).
    bool useDayTotals = true;

    /// Seconds a Z waits for another till's Z to finish.
    int zLockSeconds = 10;
    /// Called once a Z's period is fixed and its lock held (tests use it to
    /// act from a second till while a Z runs).
    std::function<void()> onZPeriodFixed;

private:
    bool periodReport(Period period, Kind kind);
    bool periodProfit(Period period, Kind kind);
    /// Reads the newest marker and fixes the upper bounds of an X or Z.
    ReportScope zScope();
    enum class Flavour { Daily, Period, XZ };
    QList<ReportLine> takings(const ReportScope& scope, Flavour flavour, qint64* cashInDrawer);
    QList<ReportLine> profit(const ReportScope& scope);
    QList<ChartBar> netTotals(const QDate& from, const QDate& to, bool byMonth);
    /// Unfinished invoices after the newest marker (suspended, or open with
    /// live lines), which no later Z will count.
    QList<qint64> unfinishedInvoices();
    bool fail(const QString& text);

    TillContext& m_till;
    Database& m_db;
    DayTotals m_totals;
    QDate m_day;
    QString m_title = QStringLiteral("Report");
    QList<ReportLine> m_rows;
    QList<ChartBar> m_chart;
    ReportScope m_scope;
};
