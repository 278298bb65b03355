/*
 * Builds the main touch sales screen and forwards every key to the Sale, which holds all sale
 * state. The screen has the two display labels, the sale grid and its summary, plus
 * line-operation, department, digit and tender keys. Sale's changed signal calls refresh, which
 * redraws captions, enabled states, mode highlights and the summary from one snapshot. Typed text
 * is fed character by character to ProcessBarcode, whether the form, a key or the grid has focus.
 * Sale is loaded once, by whichever of ShowSales, IniPoleDisplay or the first show comes first.
 */
#include "sales/screens/frmsales.h"

#include "core/formatting.h"
#include "core/screens/menunavigation.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "core/screens/touchstyle.h"
#include "devices/poledisplay.h"
#include "sales/sale.h"
#include "sales/screens/salekey.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const char* const StyleSheet = R"(
#frmSales, #frmSales QStackedWidget, #frmSales QFrame { background: #14213d; }
QLabel#lblDisplay1, QLabel#lblDisplay2 { background: black; color: white; padding: 2px 12px; }
QLabel#lblDisplay1 { font-size: 20px; }
QLabel#lblDisplay2 { font-size: 38px; font-weight: bold; }
QLabel#lblMode { background: black; color: #ffd866; font-size: 18px; font-weight: bold; padding: 2px 12px; }
QLabel#lblSaleSummary { background: #0b1426; color: white; font-size: 18px; font-weight: bold; padding: 2px 8px;
  border: 1px solid #8a929c; border-top: none; }
QTableView#flexGridSale { background: white; font-size: 18px; border: 1px solid #8a929c;
  selection-background-color: #ffd866; selection-color: black; alternate-background-color: #f2f4f7; }
QPushButton { font-size: 15px; font-weight: bold; border: 1px solid #56606b; border-radius: 6px;
  background: #f7f8fa; color: #1d232a; padding: 2px 4px; min-height: 52px; min-width: 0px; }
QPushButton:pressed { background: #ffd866; }

QPushButton[role="department"] { background: #2f6fb5; color: white; font-size: 14px; padding: 2px 2px; }
QPushButton[role="page"] { background: #1c4573; color: white; }
QPushButton[role="digit"] { background: #e5e5e5; color: #14213d; font-size: 24px; }
QPushButton[role="clear"] { background: #b3402f; color: white; font-size: 22px; }
QPushButton[role="total"] { background: #14532d; color: white; font-size: 17px; }
QPushButton[role="tender"] { background: #2e8b57; color: white; }
QPushButton[role="adjust"] { background: #7a5c1d; color: white; }
QPushButton[role="mode"] { background: #5b4a8b; color: white; }
QPushButton[role="lineop"] { background: #c9712b; color: white; }
QPushButton[role]:disabled { background: #3b4252; color: #8a8f98; border-color: #4c566a; }
QPushButton[active="true"] { background: #ffd866; color: black; border: 3px solid white; }
)";

// Builds names like indexed("cmdmnu", 3) = "cmdmnu(3)", the same form button() looks up.
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
} // namespace

frmSales::frmSales(Sale& sale, Keypad& keypad, ScreenRegistry* screens, QWidget* parent)
    : QWidget(parent), m_sale(sale), m_keypad(keypad), m_screens(screens)
{
    setObjectName(QStringLiteral("frmSales"));
    setWindowTitle(QStringLiteral("Sales"));
    TouchStyle::makeFullScreenWindow(this);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QString::fromLatin1(StyleSheet));
    // The widgets must exist first: connectTenderKeys finds its keys by object name and silently
    // skips any it cannot find.
    buildUi();
    connectTenderKeys();
    connectLineOperations();
    m_keypad.registerTarget(Keypad::Sales, this);
    connect(&m_sale, &Sale::changed, this, &frmSales::refresh);
    // When Sale wants an amount typed, the keypad is asked with a title chosen from the pending
    // action, and the small keypad screen is brought up.
    connect(&m_sale, &Sale::keypadRequested, this, [this] {
        m_keypad.Ask({keypadTitle(), true});
        if (m_screens)
            m_screens->show(QStringLiteral("frmSmallKeypad"));
    });
    // Fills captions and labels before Sale has emitted any change.
    refresh();
}

frmSales::~frmSales()
{
    // Unregisters only if this form is still the Sales receiver, so a target registered later is
    // not cleared.
    if (m_keypad.receiver(Keypad::Sales) == this)
        m_keypad.registerTarget(Keypad::Sales, nullptr);
}

QPushButton* frmSales::makeButton(const QString& name, const QString& caption, const char* role)
{
    auto* b = new SaleKey(caption, this);
    b->setObjectName(name);
    b->setProperty("role", QString::fromLatin1(role));
    // Each key gets this form as event filter, so scanner characters reach the sale even while
    // that key has focus.
    b->installEventFilter(this);
    return b;
}

QPushButton* frmSales::button(const QString& name) const
{
    // Looks the key up by object name; null when no child has that name.
    return findChild<QPushButton*>(name);
}

void frmSales::buildUi()
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(buildDisplayAndGrid(), 1);
    left->addWidget(buildOperations());

    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(buildDepartments(), 6);
    cmdItems = makeButton(QStringLiteral("cmdItems"), QStringLiteral("ITEMS MODE"), "page");
    // The caption of this key flips between ITEMS MODE and DEPARTMENTS MODE in refresh.
    connect(cmdItems, &QPushButton::clicked, &m_sale, &Sale::ToggleItemsMode);
    middle->addWidget(cmdItems, 1);
    middle->addWidget(buildDigits(), 5);

    // Stretch factors 11:8:5 split the width between the grid column, the department and digit
    // column, and the tender column.
    root->addLayout(left, 11);
    root->addLayout(middle, 8);
    root->addWidget(buildTenders(), 5);
}

QWidget* frmSales::buildDisplayAndGrid()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    lblDisplay1 = new QLabel(QStringLiteral("SUB TOTAL"), box);
    lblDisplay1->setObjectName(QStringLiteral("lblDisplay1"));
    lblDisplay1->setMinimumHeight(34);
    // The scan and items modes in force, so the cashier sees why the next
    // scan or department key will act differently.
    lblMode = new QLabel(box);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(lblDisplay1, 1);
    top->addWidget(lblMode);
    lblDisplay2 = new QLabel(QStringLiteral("0.00"), box);
    lblDisplay2->setObjectName(QStringLiteral("lblDisplay2"));
    lblDisplay2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDisplay2->setMinimumHeight(58);
    v->addLayout(top);
    v->addWidget(lblDisplay2);
    v->addSpacing(6);

    flexGridSale = new QTableView(box);
    flexGridSale->setObjectName(QStringLiteral("flexGridSale"));
    // The grid shows Sale's own model, so lines appear as Sale changes it without any copying
    // here.
    flexGridSale->setModel(&m_sale.grid());
    flexGridSale->horizontalHeader()->hide();
    flexGridSale->verticalHeader()->hide();
    flexGridSale->verticalHeader()->setDefaultSectionSize(40);
    flexGridSale->setShowGrid(false);
    flexGridSale->setAlternatingRowColors(true);
    flexGridSale->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexGridSale->setSelectionMode(QAbstractItemView::SingleSelection);
    flexGridSale->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexGridSale->setFocusPolicy(Qt::NoFocus);
    flexGridSale->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The row code is never seen; the description takes what is left.
    flexGridSale->setColumnHidden(SaleGridModel::CodeColumn, true);
    QHeaderView* h = flexGridSale->horizontalHeader();
    h->setSectionResizeMode(SaleGridModel::DescriptionColumn, QHeaderView::Stretch);
    h->setSectionResizeMode(SaleGridModel::AmountColumn, QHeaderView::Fixed);
    h->setSectionResizeMode(SaleGridModel::MarginColumn, QHeaderView::Fixed);
    h->resizeSection(SaleGridModel::AmountColumn, 110);
    h->resizeSection(SaleGridModel::MarginColumn, 24);
    // The grid never takes focus, but the filter still catches key presses sent to it.
    flexGridSale->installEventFilter(this);
    // New lines arrive at the bottom; keep the newest in view.
    connect(&m_sale.grid(), &QAbstractItemModel::rowsInserted, flexGridSale, [this] { flexGridSale->scrollToBottom(); });
    v->addWidget(flexGridSale, 1);
    // The whole sale at a glance, whatever the display labels last showed.
    lblSaleSummary = new QLabel(box);
    lblSaleSummary->setObjectName(QStringLiteral("lblSaleSummary"));
    lblSaleSummary->setMinimumHeight(30);
    v->addWidget(lblSaleSummary);
    return box;
}

QWidget* frmSales::buildOperations()
{
    auto* box = new QWidget(this);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(6);
    auto* inquiry = makeButton(QStringLiteral("cmdPriceInquiry"), QStringLiteral("Price Inquiry"), "mode");
    auto* stock = makeButton(QStringLiteral("cmdStockInquiry"), QStringLiteral("Stock Inquiry"), "mode");
    auto* reduct = makeButton(QStringLiteral("cmdPriceReduct"), QStringLiteral("Price Reduct"), "mode");
    auto* customer = makeButton(QStringLiteral("cmdCustomer"), QStringLiteral("Customer"), "mode");
    connect(inquiry, &QPushButton::clicked, &m_sale, &Sale::PriceInquiry);
    connect(stock, &QPushButton::clicked, &m_sale, &Sale::StockInquiry);
    connect(reduct, &QPushButton::clicked, &m_sale, &Sale::PriceReduct);
    connect(customer, &QPushButton::clicked, this, [this] {
        if (m_screens)
            MenuNavigation::sayIfNotOpened(m_screens->show(QStringLiteral("frmCustomer")), m_sale.till().messages);
    });
    g->addWidget(inquiry, 0, 0);
    g->addWidget(stock, 0, 1);
    g->addWidget(reduct, 0, 2);
    g->addWidget(customer, 0, 3);

    // Line operations.
    g->addWidget(makeButton(QStringLiteral("cmdVoid"), QStringLiteral("Void"), "lineop"), 1, 0);
    g->addWidget(makeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), "lineop"), 1, 1);
    g->addWidget(makeButton(QStringLiteral("cmdSuspend"), QStringLiteral("Suspend"), "lineop"), 1, 2);
    g->addWidget(makeButton(QStringLiteral("cmdResume"), QStringLiteral("Resume"), "lineop"), 1, 3);
    g->addWidget(makeButton(QStringLiteral("cmdNoSale"), QStringLiteral("No Sale"), "lineop"), 2, 0);
    g->addWidget(makeButton(QStringLiteral("cmdReceipt"), QStringLiteral("RECEIPT"), "lineop"), 2, 1);
    g->addWidget(makeButton(QStringLiteral("cmdHome"), QStringLiteral("Home"), "lineop"), 2, 2, 1, 2);
    return box;
}

QWidget* frmSales::buildDepartments()
{
    m_departmentPages = new QStackedWidget(this);
    m_departmentPages->setObjectName(QStringLiteral("fraFirstDepartments"));
    // All department keys are made first, since they are split over two stacked pages below.
    for (int i = 0; i < Sale::DepartmentCount; ++i) {
        QPushButton* b = makeButton(indexed("cmdmnu", i), QString(), "department");
        connect(b, &QPushButton::clicked, &m_sale, [this, i] { m_sale.DepartmentKey(i); });
        cmdmnu.append(b);
    }

    auto* first = new QWidget(m_departmentPages);
    auto* g1 = new QGridLayout(first);
    g1->setContentsMargins(0, 0, 0, 0);
    g1->setSpacing(6);
    // Departments 0..7 fill four rows of two, with MORE spanning both columns in row 4.
    for (int i = 0; i < 8; ++i)
        g1->addWidget(cmdmnu[i], i / 2, i % 2);
    auto* more = makeButton(QStringLiteral("cmdMore"), QStringLiteral("MORE DEPARTMENTS >>"), "page");
    g1->addWidget(more, 4, 0, 1, 2);

    // Departments 9..25 cover the first page when asked for.
    fraDepartments = new QFrame(m_departmentPages);
    fraDepartments->setObjectName(QStringLiteral("fraDepartments"));
    auto* g2 = new QGridLayout(fraDepartments);
    g2->setContentsMargins(0, 0, 0, 0);
    g2->setSpacing(6);
    // The rest go three per row from index 8: index 8 is row 0, column 0; index 11 is row 1,
    // column 0. BACK sits in row 5, column 2.
    for (int i = 8; i < Sale::DepartmentCount; ++i)
        g2->addWidget(cmdmnu[i], (i - 8) / 3, (i - 8) % 3);
    auto* back = makeButton(QStringLiteral("cmdBack"), QStringLiteral("<<BACK"), "page");
    g2->addWidget(back, 5, 2);

    m_departmentPages->addWidget(first);
    m_departmentPages->addWidget(fraDepartments);
    // MORE shows the second page; BACK returns to page 0, the first page added.
    connect(more, &QPushButton::clicked, this, [this] { m_departmentPages->setCurrentWidget(fraDepartments); });
    connect(back, &QPushButton::clicked, this, [this] { m_departmentPages->setCurrentIndex(0); });
    return m_departmentPages;
}

QWidget* frmSales::buildDigits()
{
    auto* box = new QWidget(this);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(6);
    // Rows run 7-8-9 down to 1-2-3, the calculator layout.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int d = rows[r][c];
            QPushButton* b = makeButton(QStringLiteral("cmd%1").arg(d), QString::number(d), "digit");
            connect(b, &QPushButton::clicked, &m_sale, [this, d] { m_sale.DigitKey(d); });
            g->addWidget(b, r, c);
        }
    }
    QPushButton* zero = makeButton(QStringLiteral("cmd0"), QStringLiteral("0"), "digit");
    connect(zero, &QPushButton::clicked, &m_sale, [this] { m_sale.DigitKey(0); });
    QPushButton* zeros = makeButton(QStringLiteral("cmd00"), QStringLiteral("00"), "digit");
    connect(zeros, &QPushButton::clicked, &m_sale, &Sale::DoubleZeroKey);
    QPushButton* clear = makeButton(QStringLiteral("cmdC"), QStringLiteral("C"), "clear");
    connect(clear, &QPushButton::clicked, &m_sale, &Sale::ClearKey);
    QPushButton* times = makeButton(QStringLiteral("cmdX"), QStringLiteral("X"), "digit");
    connect(times, &QPushButton::clicked, &m_sale, &Sale::TimesKey);
    QPushButton* drop = makeButton(QStringLiteral("cmdBackSlash"), QStringLiteral("<"), "digit");
    connect(drop, &QPushButton::clicked, &m_sale, &Sale::BackSlashKey);
    // The % key is wired in connectTenderKeys, to Sale::PercentKey.
    QPushButton* percent = makeButton(QStringLiteral("cmdPercent"), QStringLiteral("%"), "digit");
    g->addWidget(clear, 0, 3);
    g->addWidget(times, 1, 3);
    g->addWidget(drop, 2, 3);
    g->addWidget(zero, 3, 0, 1, 2);
    g->addWidget(zeros, 3, 2);
    g->addWidget(percent, 3, 3);
    return box;
}

QWidget* frmSales::buildTenders()
{
    auto* box = new QWidget(this);
    auto* v = new QGridLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    int row = 0;
    // Adds a key spanning both tender columns on the current row and moves to the next row.
    auto full = [&](const char* name, const char* caption, const char* role) {
        QPushButton* b = makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), role);
        v->addWidget(b, row++, 0, 1, 2);
        return b;
    };
    full("cmdNetTotal", "NET TOTAL", "total");
    full("cmdDue", "Payment Due", "total");
    // Note keys fill two columns starting at the current row, note i at row + i/2, column i%2.
    for (int i = 0; i < Sale::NoteCount; ++i) {
        QPushButton* b = makeButton(indexed("cmdNote", i), QString(), "tender");
        v->addWidget(b, row + i / 2, i % 2);
        cmdNote.append(b);
        m_tenderKeys.append(b);
    }
    // Moving on by two rows leaves room for at most four note keys; more would be overlapped by
    // CASH.
    row += 2;
    m_tenderKeys.append(full("cmdCash", "CASH", "tender"));
    m_tenderKeys.append(full("cmdCard", "CARD", "tender"));
    m_tenderKeys.append(full("cmdCoupon", "Coupon", "tender"));
    m_tenderKeys.append(full("cmdLayaway", "Layaway", "tender"));
    // Cash Back stays out of m_tenderKeys because its enabled state has its own rule, set
    // separately in refresh.
    cmdCashBack = full("cmdCashBack", "Cash Back", "tender");
    m_tenderKeys.append(full("cmdDiscount", "Discount", "adjust"));
    m_tenderKeys.append(full("cmdCreditCharge", "Credit Card Charge", "adjust"));
    return box;
}

void frmSales::refresh()
{
    // One snapshot is read so all labels and keys reflect the same state of the sale.
    const SaleSnapshot sale = m_sale.snapshot();
    lblDisplay1->setText(m_sale.display1());
    lblDisplay2->setText(m_sale.display2());
    for (int i = 0; i < cmdmnu.size(); ++i)
        cmdmnu[i]->setText(sale.DepartmentNames.value(i));
    for (int i = 0; i < cmdNote.size(); ++i)
        cmdNote[i]->setText(sale.NoteCaptions.value(i));
    cmdItems->setText(sale.ItemsMode ? QStringLiteral("DEPARTMENTS MODE") : QStringLiteral("ITEMS MODE"));
    // All tender keys share one enabled state from Sale.
    for (QPushButton* b : std::as_const(m_tenderKeys))
        b->setEnabled(m_sale.tenderButtonsEnabled());
    cmdCashBack->setEnabled(m_sale.cashBackKeyEnabled());

    QStringList modes;
    // Each mode key is highlighted through the "active" property while its mode is on.
    const std::pair<const char*, bool> keys[] = {{"cmdPriceInquiry", sale.PriceInquiryMode},
                                                 {"cmdStockInquiry", sale.StockInquiryMode},
                                                 {"cmdPriceReduct", sale.PriceReductionMode},
                                                 {"cmdItems", sale.ItemsMode}};
    for (const auto& [name, on] : keys) {
        QPushButton* b = button(QString::fromLatin1(name));
        // Re-polishing only when the value changes avoids restyling four keys on every refresh.
        if (b->property("active").toBool() != on) {
            b->setProperty("active", on);
            // A dynamic property only restyles when the style looks again.
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
    }
    if (sale.PriceInquiryMode)
        modes << QStringLiteral("PRICE INQUIRY");
    if (sale.StockInquiryMode)
        modes << QStringLiteral("STOCK INQUIRY");
    if (sale.PriceReductionMode)
        modes << QStringLiteral("PRICE REDUCT");
    if (sale.ItemsMode)
        modes << QStringLiteral("ITEMS MODE");
    // Modes on together read as, for example, "PRICE INQUIRY + ITEMS MODE"; with none, the label
    // is hidden.
    lblMode->setText(modes.join(QStringLiteral(" + ")));
    lblMode->setVisible(!modes.isEmpty());

    // Sums units over every grid line, so "3 X ..." counts as three items.
    int items = 0;
    for (const GridRow& row : m_sale.grid().rows())
        items += unitsOf(row);
    lblSaleSummary->setText(QStringLiteral("Items: %1      Sub Total: %2").arg(items).arg(Fmt::Money(sale.SubTotal)));
}

int frmSales::unitsOf(const GridRow& row)
{
    // Item and department lines carry their line number as code; their
    // text starts "<units> X " for two units or more.
    bool line = false;
    // Rows whose code is not an integer count as zero units.
    row.code.toInt(&line);
    if (!line)
        return 0;
    static const QRegularExpression units(QStringLiteral("^(\\d+) X "));
    const QRegularExpressionMatch m = units.match(row.description);
    // "3 X Milk" gives 3; a numbered line without that prefix counts as 1.
    return m.hasMatch() ? m.captured(1).toInt() : 1;
}

QString frmSales::keypadTitle() const
{
    const SaleSnapshot sale = m_sale.snapshot();
    const int action = sale.PendingKeypadAction;
    // Actions 1..DepartmentCount are department keys; action 1 takes the name of department index
    // 0.
    if (action >= 1 && action <= Sale::DepartmentCount)
        return sale.DepartmentNames.value(action - 1);
    switch (action) {
    case Sale::ReducedPriceAction: return QStringLiteral("Reduced Price");
    case Sale::CardChargeAction: return QStringLiteral("Credit Card Charge");
    case Sale::LayawayAction: return QStringLiteral("Layaway");
    case Sale::DiscountAction: return QStringLiteral("Discount");
    case Sale::CardAction: return QStringLiteral("Card");
    case Sale::CouponAction: return QStringLiteral("Coupon");
    case Sale::CashBackAction: return QStringLiteral("Cash Back");
    }
    // Any other action gets the generic title.
    return QStringLiteral("Amount");
}

void frmSales::LoadOnce()
{
    // m_loaded guards Sale::Load, since startup, the pole display and showing the form can each
    // get here.
    if (m_loaded)
        return;
    m_loaded = true;
    m_sale.Load();
}

void frmSales::IniPoleDisplay()
{
    LoadOnce();
    // The sale is loaded before the pole display is set up.
    m_sale.pole().IniPoleDisplay();
}

void frmSales::ShowSales()
{
    LoadOnce();
    if (m_screens && m_screens->has(objectName()))
        m_screens->show(objectName());
    else
        show();
}

void frmSales::showEvent(QShowEvent* event)
{
    // Shown by a menu before the start-up loaded it: load it now.
    LoadOnce();
    QWidget::showEvent(event);
}

void frmSales::SKeyPadReturn()
{
    // The keypad's answer for the sales target is passed straight to the Sale.
    m_sale.SKeyPadReturn();
}

bool frmSales::routeKeys(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys with no text, such as Shift or arrows, go on to normal handling.
    if (text.isEmpty())
        return false;
    // Every character typed reaches the sale's barcode input, and the key is then consumed.
    for (const QChar c : text)
        m_sale.ProcessBarcode(c.unicode());
    return true;
}

void frmSales::keyPressEvent(QKeyEvent* event)
{
    if (!routeKeys(event))
        QWidget::keyPressEvent(event);
}

bool frmSales::eventFilter(QObject* watched, QEvent* event)
{
    // Scanner keys reach the buffer whichever control has the focus, and a
    // space in a code never presses a focused key.
    if (event->type() == QEvent::KeyPress && routeKeys(static_cast<QKeyEvent*>(event)))
        return true;
    // Events other than text key presses are handled as usual.
    return QWidget::eventFilter(watched, event);
}

// ---- Tendering keys -------------------------------------------------------

void frmSales::SKeypadPercentageReturn()
{
    // The keypad's percentage answer is passed straight to the Sale.
    m_sale.SKeypadPercentageReturn();
}

void frmSales::connectTenderKeys()
{
    // Each key name is paired with the Sale slot it triggers.
    const std::pair<const char*, void (Sale::*)()> keys[] = {
        {"cmdNetTotal", &Sale::NetTotalKey},   {"cmdDue", &Sale::PaymentDueKey},  {"cmdCash", &Sale::CashKey},
        {"cmdCard", &Sale::CardKey},           {"cmdCoupon", &Sale::CouponKey},   {"cmdLayaway", &Sale::LayawayKey},
        {"cmdCashBack", &Sale::CashBackKey},   {"cmdDiscount", &Sale::DiscountKey}, {"cmdPercent", &Sale::PercentKey},
        {"cmdCreditCharge", &Sale::CreditChargeKey}};
    // A name with no matching key is skipped instead of connecting a null sender.
    for (const auto& [name, key] : keys)
        if (QPushButton* b = button(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, &m_sale, key);
    // Note keys pass their index, so cmdNote(i) calls NoteKey(i).
    for (int i = 0; i < cmdNote.size(); ++i)
        connect(cmdNote[i], &QPushButton::clicked, &m_sale, [this, i] { m_sale.NoteKey(i); });
}
