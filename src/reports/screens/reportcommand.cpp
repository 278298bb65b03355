/*
 * Runs one report from the command line. The "stock" kind goes through StockValueReport; every
 * other kind is looked up in a table of ReportsLogic members and run on a fresh ReportsLogic for
 * the requested day. The result is printed to out as tab-separated text when no file is named, or
 * written to CSV, PDF or both through writeFiles. Errors are shown through the till's messages and
 * returned as the exit code.
 */
#include "reports/screens/reportcommand.h"

#include "core/messages.h"
#include "core/reportcsv.h"
#include "core/tillcontext.h"
#include "devices/reportpdf.h"
#include "reports/reportslogic.h"
#include "reports/screens/takingschart.h"
#include "reports/stockvalue.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <functional>

namespace ReportCommand {

QDate parseDay(const QString& text)
{
    // The pattern is anchored and applied to the trimmed text: a four-digit year, then a month and
    // a day of one or two digits. So "2024-3-5" and "2024-03-05" both match, while "24-3-5" does
    // not.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // Out-of-range fields still match the pattern but give an invalid QDate, for example
    // "2023-2-30".
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

namespace {

bool writeFiles(TillContext& till, const ReportDocument& doc, const QString& csvFile, const QString& pdfFile,
                const QImage& picture = {})
{
    QString error;
    // The CSV is written first, and a failure there stops before the PDF is tried. An empty file
    // name skips that format.
    if (!csvFile.isEmpty() && !ReportCsv::write(doc, csvFile, &error)) {
        till.messages.ShowError(error);
        return false;
    }
    // Only the PDF is given the picture.
    if (!pdfFile.isEmpty() && !ReportPdf::write(doc, pdfFile, &error, picture)) {
        till.messages.ShowError(error);
        return false;
    }
    return true;
}

} // namespace

int run(TillContext& till, const QString& kind, const QString& date, const QString& csvFile, const QString& pdfFile,
        QTextStream& out)
{
    // Stock has its own report class and does not use ReportsLogic or the date.
    if (kind == QLatin1String("stock")) {
        StockValueReport stock(till);
        if (!stock.run())
            return 1;
        if (csvFile.isEmpty() && pdfFile.isEmpty()) {
            out << stock.document().title << "\n";
            for (const QVariantList& r : stock.document().sections.value(0).rows)
                out << r.value(0).toString() << '\t' << ReportDocument::moneyText(r.value(1).toLongLong()) << "\n";
            out << "Total :\t" << stock.totalText() << Qt::endl;
            return 0;
        }
        return writeFiles(till, stock.document(), csvFile, pdfFile) ? 0 : 1;
    }

    using Run = std::function<bool(ReportsLogic&)>;
    // Plain member-function pointers convert to std::function<bool(ReportsLogic&)>, which calls
    // them on the object passed in. "z" maps to RequestZReport, so a Z run from the command line
    // goes through the same confirmation and records a marker.
    static const QList<QPair<QString, Run>> kinds = {
        {QStringLiteral("daily"), &ReportsLogic::GenerateDailyReport},
        {QStringLiteral("weekly"), &ReportsLogic::GenerateWeeklyReport},
        {QStringLiteral("monthly"), &ReportsLogic::GenerateMonthlyReport},
        {QStringLiteral("annual"), &ReportsLogic::GenerateAnnualReport},
        {QStringLiteral("x"), &ReportsLogic::GenerateXReport},
        {QStringLiteral("z"), &ReportsLogic::RequestZReport},
        {QStringLiteral("profit-daily"), &ReportsLogic::DailyReportProfit},
        {QStringLiteral("profit-weekly"), &ReportsLogic::WeeklyReportProfit},
        {QStringLiteral("profit-monthly"), &ReportsLogic::MonthlyReportProfit},
        {QStringLiteral("profit-annual"), &ReportsLogic::AnnualReportProfit},
        {QStringLiteral("profit-x"), &ReportsLogic::XReportProfit},
    };
    Run report;
    // A linear scan over the table; an unknown kind leaves report empty.
    for (const auto& [name, r] : kinds)
        if (name == kind)
            report = r;
    if (!report) {
        till.messages.ShowError(QStringLiteral("Unknown report \"%1\"").arg(kind));
        return 2;
    }
    // Without a date the logic keeps its own starting day.
    ReportsLogic reports(till);
    if (!date.isEmpty()) {
        const QDate day = parseDay(date);
        if (!day.isValid()) {
            till.messages.ShowError(QStringLiteral("--date needs a day as year-month-day, not \"%1\"").arg(date));
            return 2;
        }
        reports.setReportDay(day);
    }
    // A false result returns exit code 1 and writes nothing to out.
    if (!report(reports))
        return 1;
    if (csvFile.isEmpty() && pdfFile.isEmpty()) {
        out << reports.title() << "\n";
        for (const ReportLine& l : reports.rows())
            out << l.description << '\t' << l.units << '\t' << l.amount << "\n";
        out.flush();
        return 0;
    }
    // The weekly, monthly and annual takings carry their chart in the PDF.
    // The chart is drawn with widgets: only under a QApplication.
    const bool widgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    const QImage chart = reports.chart().isEmpty() || pdfFile.isEmpty() || !widgets
                             ? QImage()
                             : TakingsChart::render(reports.title(), reports.chart(), QSize(900, 450));
    return writeFiles(till, reports.document(), csvFile, pdfFile, chart) ? 0 : 1;
}

} // namespace ReportCommand
