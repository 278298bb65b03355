#pragma once

#include "reports/reportslogic.h"

#include <QImage>
#include <QtCharts/QChartView>

/// A bar chart of NET TOTAL per day (weekly, monthly) or per month (annual)
/// for the reports screen and the PDF export.
class TakingsChart : public QChartView {
    Q_OBJECT

public:
    explicit TakingsChart(QWidget* parent = nullptr);

    /// Shows these bars (none: an empty chart).
    void setBars(const QString& title, const QList<ChartBar>& bars);
    int barCount() const { return m_bars; }

    /// The chart drawn offscreen at `size`, for a file or a PDF page.
    static QImage render(const QString& title, const QList<ChartBar>& bars, const QSize& size);

private:
    static void fill(QChart* chart, const QString& title, const QList<ChartBar>& bars);
    int m_bars = 0;
};
