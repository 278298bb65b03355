/*
 * Drives the till's reports screen: a kind selector, a date button with a pop-up calendar, a
 * three-column grid with an optional takings chart under it, and a block of buttons. Each report
 * button asks ReportsLogic for a sale or profit report, and then refresh copies the logic's title,
 * document and chart into the widgets. The "Card" kind sends requests to the card terminal
 * instead; the terminal's answer arrives later through the cardReportShown signal and goes into
 * the grid. ReportKind in the logic is the shared state that tells Print and Export whether the
 * grid holds a till report or a card terminal report.
 */
#include "reports/screens/frmreport.h"

#include "card/cardterminal.h"
#include "core/appfolder.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/reporttablemodel.h"
#include "core/screens/touchstyle.h"
#include "core/tillcontext.h"
#include "devices/printlayout.h"
#include "reports/reportoutput.h"
#include "reports/reportslogic.h"
#include "reports/screens/takingschart.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Rules select by object name and by the "role" property that makeButton sets, so the Z and Close
// buttons look different from the rest.
const char* const StyleSheet = R"(
#frmReport { background: #14213d; }
#frmReport QLabel { color: white; font-size: 15px; }
QLabel#lblTitle { font-size: 24px; font-weight: bold; }
QComboBox { font-size: 18px; min-height: 48px; min-width: 140px; }
QTableView { background: white; font-size: 15px; selection-background-color: #ffd866; selection-color: black; }
QPushButton { font-size: 15px; font-weight: bold; border: 1px solid #56606b; border-radius: 6px;
  background: #f7f8fa; color: #1d232a; padding: 2px 8px; min-height: 56px; min-width: 120px; }
QPushButton:pressed { background: #ffd866; }
QPushButton[role="z"] { background: #c9712b; color: white; }
QPushButton[role="close"] { background: #b3402f; color: white; }
)";

/// Grid widths are given in twips; the screen works at 15 twips a pixel.
int twips(int t)
{
    // Integer division drops the remainder: the grid's 2775, 1695 and 2295 twips become 185, 113
    // and 153 pixels.
    return t / 15;
}
} // namespace

// m_reports is built in the initializer list, so it exists before buildUi hands its document to
// the grid model.
frmReport::frmReport(TillContext& till, Printer* printer, QWidget* parent)
    : QWidget(parent), m_till(till), m_printer(printer), m_reports(std::make_unique<ReportsLogic>(till))
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Report"));
    TouchStyle::makeFullScreenWindow(this);
    // Without WA_StyledBackground a plain QWidget does not paint the background that the
    // stylesheet gives #frmReport.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(StyleSheet));
    // buildUi must run before refresh, because refresh writes into the label, date button, model
    // and chart that buildUi creates.
    buildUi();
    refresh();
}

frmReport::~frmReport() = default;

void frmReport::setCardTerminal(CardTerminal* card)
{
    m_card = card;
    // With a null terminal nothing is connected, and the card buttons end in cardAvailable's
    // error.
    if (m_card)
        connect(m_card, &CardTerminal::cardReportShown, this, &frmReport::showCardReport);
}

bool frmReport::cardAvailable()
{
    // The missing terminal is reported to the user here, so callers only have to stop on false.
    if (m_card)
        return true;
    m_till.messages.ShowError(QStringLiteral("Card processing is not available on this till."));
    return false;
}

void frmReport::showCardReport(const CardReport& report)
{
    // The document is built here and not through ReportsLogic, so the logic's own rows, title and
    // chart stay as the last sale or profit report left them.
    ReportDocument doc;
    doc.title = report.title;
    ReportSection section;
    // There are three untitled text columns: each terminal row puts its label in column 0, leaves
    // column 1 blank and puts its value in column 2.
    section.columns = {{QString(), ReportColumn::Kind::Text, false},
                       {QString(), ReportColumn::Kind::Text, false},
                       {QString(), ReportColumn::Kind::Text, false}};
    for (const CardReportRow& row : report.rows)
        section.rows.append({row.label, QString(), row.value});
    doc.sections.append(section);
    // Marking the kind as CardX or CardZ sends a later Print to the terminal and makes Export
    // refuse, because both compare ReportKind with CardX.
    m_reports->ReportKind = report.z ? ReportsLogic::CardZ : ReportsLogic::CardX;
    lblTitle->setText(report.title);
    m_model->setDocument(doc);
    // The chart is hidden whatever it showed before, because a card report has no bars.
    chtTakings->setVisible(false);
}

QPushButton* frmReport::makeButton(const char* name, const char* caption, const char* role)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Only a non-empty role sets the property; the empty default leaves the button on the
    // stylesheet's plain QPushButton rule.
    if (*role)
        b->setProperty("role", QString::fromLatin1(role));
    // A tapped button does not take keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void frmReport::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->setSpacing(8);

    lblTitle = new QLabel(QStringLiteral("Report"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    root->addWidget(lblTitle);

    auto* top = new QHBoxLayout;
    auto* lblType = new QLabel(QStringLiteral("Type"), this);
    lblType->setObjectName(QStringLiteral("lblType"));
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->addItems({QStringLiteral("Sale"), QStringLiteral("Profit"), QStringLiteral("Card")});
    lblType->setBuddy(cmbType);
    cmdDate = makeButton("cmdDate", "");
    top->addWidget(lblType);
    top->addWidget(cmbType);
    top->addWidget(cmdDate);
    top->addStretch(1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    flexGridReport = new QTableView(this);
    flexGridReport->setObjectName(QStringLiteral("flexGridReport"));
    flexGridReport->setAccessibleName(QStringLiteral("Report"));
    // The model starts from whatever document the new logic already holds, before any report has
    // run.
    m_model = new ReportTableModel(m_reports->document(), 0, this);
    flexGridReport->setModel(m_model);
    flexGridReport->verticalHeader()->hide();
    flexGridReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexGridReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexGridReport->setColumnWidth(0, twips(2775));
    flexGridReport->setColumnWidth(1, twips(1695));
    flexGridReport->setColumnWidth(2, twips(2295));
    auto* left = new QVBoxLayout;
    left->addWidget(flexGridReport, 2);
    chtTakings = new TakingsChart(this);
    chtTakings->setMinimumHeight(200);
    // The chart stays hidden until refresh finds bars to show.
    chtTakings->hide();
    left->addWidget(chtTakings, 1);
    body->addLayout(left, 1);

    // Two columns of buttons, so the column fits a 768-pixel-high display.
    auto* buttons = new QGridLayout;
    auto* cmdDaily = makeButton("cmdDaily", "Daily Report");
    auto* cmdWeekly = makeButton("cmdWeekly", "Weekly Report");
    auto* cmdMonthly = makeButton("cmdMonthly", "Monthly Report");
    auto* cmdAnnual = makeButton("cmdAnnual", "Annual Report");
    auto* cmdXReport = makeButton("cmdXReport", "X Report");
    auto* cmdZReport = makeButton("cmdZReport", "Z Report", "z");
    auto* cmdPrint = makeButton("cmdPrint", "Print");
    auto* cmdExportCsv = makeButton("cmdExportCsv", "Export CSV");
    auto* cmdExportPdf = makeButton("cmdExportPdf", "Export PDF");
    auto* cmdClose = makeButton("cmdClose", "Close", "close");
    // Nine buttons fill two columns from left to right: at runs from 0 to 8, so at / 2 gives rows
    // 0 to 4 and at % 2 gives the column.
    int at = 0;
    for (QPushButton* b :
         {cmdDaily, cmdWeekly, cmdMonthly, cmdAnnual, cmdXReport, cmdZReport, cmdPrint, cmdExportCsv, cmdExportPdf}) {
        buttons->addWidget(b, at / 2, at % 2);
        ++at;
    }
    // After the loop at is 9, so row 5 is an empty row that stretches, and Close spans both
    // columns in row 6, apart from the others at the bottom.
    buttons->setRowStretch(at / 2 + 1, 1);
    buttons->addWidget(cmdClose, at / 2 + 2, 0, 1, 2);
    body->addLayout(buttons);
    root->addLayout(body, 1);

    // The calendar is a child widget outside every layout, so it floats over the screen when shown
    // and has to be sized and placed by hand.
    calReport = new QCalendarWidget(this);
    calReport->setObjectName(QStringLiteral("calReport"));
    calReport->setGridVisible(true);
    calReport->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calReport->setMinimumSize(420, 320);
    calReport->setSelectedDate(m_reports->reportDay());
    calReport->hide();

    connect(cmdDate, &QPushButton::clicked, this, [this] {
        // The calendar opens on the logic's current day, even if setReportDay was called from
        // somewhere else.
        calReport->setSelectedDate(m_reports->reportDay());
        calReport->resize(calReport->minimumSize());
        // mapTo turns the point 4 pixels below the button's bottom-left corner into this widget's
        // coordinates, so the calendar opens just under the date button.
        calReport->move(cmdDate->mapTo(this, QPoint(0, cmdDate->height() + 4)));
        calReport->show();
        // raise puts the calendar above the grid and buttons, which were added earlier.
        calReport->raise();
    });
    // Choosing a day rebuilds no report.
    connect(calReport, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        m_reports->setReportDay(day);
        calReport->hide();
        cmdDate->setText(m_reports->dayCaption());
    });
    connect(cmdDaily, &QPushButton::clicked, this, &frmReport::DailyClicked);
    connect(cmdWeekly, &QPushButton::clicked, this, &frmReport::WeeklyClicked);
    connect(cmdMonthly, &QPushButton::clicked, this, &frmReport::MonthlyClicked);
    connect(cmdAnnual, &QPushButton::clicked, this, &frmReport::AnnualClicked);
    connect(cmdXReport, &QPushButton::clicked, this, &frmReport::XClicked);
    connect(cmdZReport, &QPushButton::clicked, this, &frmReport::ZClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &frmReport::PrintReport);
    connect(cmdExportCsv, &QPushButton::clicked, this, [this] { ExportReport(false); });
    connect(cmdExportPdf, &QPushButton::clicked, this, [this] { ExportReport(true); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

bool frmReport::saleSelected() const
{
    // Both checks compare the visible text, so they depend on the item texts added in buildUi; a
    // selection that is neither Sale nor Profit is treated as Card.
    return cmbType->currentText() == QLatin1String("Sale");
}

bool frmReport::profitSelected() const
{
    return cmbType->currentText() == QLatin1String("Profit");
}

void frmReport::refresh()
{
    // refresh only reads the logic's state, so it also runs after a failed report and shows
    // whatever that failure left.
    cmdDate->setText(m_reports->dayCaption());
    lblTitle->setText(m_reports->title());
    m_model->setDocument(m_reports->document());
    // The chart goes with the weekly, monthly and annual takings.
    chtTakings->setBars(QStringLiteral("NET TOTAL"), m_reports->chart());
    chtTakings->setVisible(!m_reports->chart().isEmpty());
}

QImage frmReport::chartImage() const
{
    // With no bars the result is a null QImage; otherwise the chart is drawn at 900 by 450 pixels
    // under the report's title.
    if (m_reports->chart().isEmpty())
        return {};
    return TakingsChart::render(m_reports->title(), m_reports->chart(), QSize(900, 450));
}

void frmReport::DailyClicked()
{
    // The report's result is ignored: refresh shows whatever the logic now holds, whether the
    // report succeeded or not. The card kind returns first and leaves the grid untouched; the
    // weekly, monthly and annual handlers follow the same pattern.
    if (saleSelected())
        m_reports->GenerateDailyReport();
    else if (profitSelected())
        m_reports->DailyReportProfit();
    else
        return; // the card terminal has no daily report
    refresh();
}

void frmReport::WeeklyClicked()
{
    if (saleSelected())
        m_reports->GenerateWeeklyReport();
    else if (profitSelected())
        m_reports->WeeklyReportProfit();
    else
        return;
    refresh();
}

void frmReport::MonthlyClicked()
{
    if (saleSelected())
        m_reports->GenerateMonthlyReport();
    else if (profitSelected())
        m_reports->MonthlyReportProfit();
    else
        return;
    refresh();
}

void frmReport::AnnualClicked()
{
    if (saleSelected())
        m_reports->GenerateAnnualReport();
    else if (profitSelected())
        m_reports->AnnualReportProfit();
    else
        return;
    refresh();
}

void frmReport::XClicked()
{
    if (saleSelected())
        m_reports->GenerateXReport();
    else if (profitSelected())
        m_reports->XReportProfit();
    else {
        // The terminal's answer comes later and fills the grid.
        if (cardAvailable())
            m_card->RequestCardXReport();
        // Returning before refresh keeps refresh from writing the logic's last document back over
        // the grid that the terminal's answer will fill.
        return;
    }
    refresh();
}

void frmReport::ZClicked()
{
    // A tap with Profit selected does nothing and keeps the grid as it is.
    if (profitSelected())
        return; // there is no profit Z report
    // Any selection other than Sale is Card here; nothing is sent unless a terminal exists and the
    // user answers Yes.
    if (!saleSelected()) {
        // The terminal closes its batch and the report prints as it comes.
        if (cardAvailable()
            && m_till.messages.AskConfirm(QStringLiteral("Are you sure to get credit/debit card Z report ?")) == Messages::Yes)
            m_card->RequestCardZReport();
        return;
    }
    // RequestZReport asks its own questions. The refresh that follows runs in every case, whether
    // the Z was taken, declined or failed.
    const bool taken = m_reports->RequestZReport();
    refresh();
    // Only a Z that was taken is printed: a failed one has recorded nothing.
    if (taken)
        PrintReport();
}

bool frmReport::PrintReport()
{
    // CardX and CardZ are the only kinds at 20 or above, so this branch catches exactly the
    // terminal's reports and leaves printing to the terminal.
    if (m_reports->ReportKind >= ReportsLogic::CardX)
        return cardAvailable() && m_card->PrintCardReport();
    // The constructor accepts a null printer; in that case printing ends here with an error
    // message.
    if (!m_printer) {
        m_till.messages.ShowError(QStringLiteral("There is no printer to print the report on."));
        return false;
    }
    // The layout is built for each print over the printer, messages and log, and ReportOutput is
    // given the logic itself, not the grid's model.
    PrintLayout out(*m_printer, m_till.messages, m_till.log);
    return ReportOutput::PrintReport(*m_reports, out);
}

bool frmReport::ExportReport(bool pdf)
{
    // Card reports are refused because the grid then holds a document that the logic does not
    // have.
    if (m_reports->ReportKind >= ReportsLogic::CardX) {
        m_till.messages.ShowInfo(QStringLiteral("The card terminal's report is printed with Print."));
        return false;
    }
    QString path;
    // The chart picture is drawn only for a PDF; a CSV gets a null image. path receives the saved
    // file's name, which the message below shows.
    if (!ReportOutput::Export(*m_reports, m_till, pdf ? ReportOutput::Format::Pdf : ReportOutput::Format::Csv,
                              AppFolder::filePath(QStringLiteral("reports")), &path, pdf ? chartImage() : QImage()))
        return false;
    m_till.messages.ShowInfo(QStringLiteral("Report saved as ") + path);
    return true;
}
