#include "reports/screens/takingschart.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>

TakingsChart::TakingsChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("chtTakings"));
    setAccessibleName(QStringLiteral("NET TOTAL chart"));
    setRenderHint(QPainter::Antialiasing);
    // The view comes with a chart of its own that it deletes with its scene;
    // a chart handed over with setChart() would leave that one orphaned.
    chart()->legend()->hide();
}

void TakingsChart::fill(QChart* chart, const QString& title, const QList<ChartBar>& bars)
{
    chart->removeAllSeries();
    // removeAxis() hands the axis back to us rather than deleting it.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    chart->legend()->hide();
    auto* set = new QBarSet(QStringLiteral("NET TOTAL"));
    QStringList labels;
    double top = 0;
    for (const ChartBar& b : bars) {
        const double pounds = double(b.pence) / 100.0;
        *set << pounds;
        labels << b.label;
        top = std::max(top, pounds);
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

void TakingsChart::setBars(const QString& title, const QList<ChartBar>& bars)
{
    fill(chart(), title, bars);
    m_bars = int(bars.size());
}

QImage TakingsChart::render(const QString& title, const QList<ChartBar>& bars, const QSize& size)
{
    // Laid out as a window that is never put on a screen, then grabbed.
    TakingsChart view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setBars(title, bars);
    view.resize(size);
    view.show();
    QCoreApplication::processEvents();
    const QImage image = view.grab().toImage();
    view.hide();
    return image;
}
