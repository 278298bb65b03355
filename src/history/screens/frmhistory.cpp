/*
 * Builds the history screen and wires it to an InvoiceHistory, which holds the chosen day, the
 * search results and the invoice on display. Button clicks and grid clicks are forwarded to
 * InvoiceHistory, and its changed signal redraws the header and cancel label through refresh.
 * Refund All runs Refunds directly. Refund Item and Refund Offer run the same guard and then emit
 * refundDialogRequested with mode 0 or 1 and the shown invoice id. The first show loads today's
 * invoices once. Later shows keep the search.
 */
#include "history/screens/frmhistory.h"

#include "core/clock.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/touchstyle.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "history/invoicehistory.h"
#include "history/refunds.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The selectors match the object names and the "role" property set by makeButton and buildHeader,
// so renaming a widget or role drops its styling.
const char* const StyleSheet = R"(
#frmHistory { background: #14213d; }
#frmHistory QLabel { color: white; font-size: 15px; }
QLabel#lblHeading { font-size: 26px; font-weight: bold; }
QLabel[role="value"] { background: black; color: white; font-weight: bold; padding: 1px 6px; }
QLabel#lblCancel { background: #b3402f; color: white; font-size: 22px; font-weight: bold; padding: 2px 12px; }
QLineEdit { font-size: 22px; min-height: 48px; max-width: 60px; }
QTableView { background: white; font-size: 15px; selection-background-color: #ffd866; selection-color: black;
  alternate-background-color: #f2f4f7; }
QTableView#flexGridResults { font-size: 12px; }
QTableView#flexGridResults QHeaderView::section { font-size: 11px; padding: 2px 1px; }
QPushButton { font-size: 15px; font-weight: bold; border: 1px solid #56606b; border-radius: 6px;
  background: #f7f8fa; color: #1d232a; padding: 2px 8px; min-height: 52px; min-width: 60px; }
QPushButton:pressed { background: #ffd866; }
QPushButton[role="refund"] { background: #c9712b; color: white; }
QPushButton[role="close"] { background: #b3402f; color: white; }
QPushButton:disabled { background: #3b4252; color: #8a8f98; border-color: #4c566a; }
)";

/// Grid widths are given in twips; the screen works at 15 twips a pixel.
int twips(int t)
{
    // Integer division drops the remainder. For example, 1000 twips give 66 pixels and 3700 give
    // 246.
    return t / 15;
}
} // namespace

// The lambda reads m_suspendedInvoiceId each time the guard runs, so setSuspendedInvoiceId may be
// called after construction. Until then it reports 0.
frmHistory::frmHistory(TillContext& till, InvoiceReceipts* receipts, Keypad& keypad, frmKeyboard* keyboard, QWidget* parent)
    : QWidget(parent), m_till(till), m_keypad(keypad), m_keyboard(keyboard),
      m_history(new InvoiceHistory(till, receipts, this)),
      m_refunds(std::make_unique<Refunds>(till, *m_history, [this] {
          return m_suspendedInvoiceId ? m_suspendedInvoiceId() : 0;
      }))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    TouchStyle::makeFullScreenWindow(this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(StyleSheet));
    // Must run before the connects below, which find the refund buttons by object name.
    buildUi();
    // The destructor clears this registration only if this screen still holds it.
    m_keypad.registerTarget(Keypad::History, this);
    connect(m_history, &InvoiceHistory::changed, this, &frmHistory::refresh);
    connect(findChild<QPushButton*>(QStringLiteral("cmdRefundAll")), &QPushButton::clicked, this, &frmHistory::RefundAll);
    connect(findChild<QPushButton*>(QStringLiteral("cmdRefundItem")), &QPushButton::clicked, this,
            &frmHistory::RefundItem);
    connect(findChild<QPushButton*>(QStringLiteral("cmdRefundOffer")), &QPushButton::clicked, this,
            &frmHistory::RefundOffer);
    refresh();
}

void frmHistory::setSuspendedInvoiceId(std::function<qint64()> suspendedInvoiceId)
{
    m_suspendedInvoiceId = std::move(suspendedInvoiceId);
}

void frmHistory::RefundAll()
{
    m_refunds->RefundAll();
}

// Mode 0 is the item and department refund, matching RefundRequest's status.
void frmHistory::RefundItem()
{
    if (m_refunds->guard(Refunds::Button::Item))
        emit refundDialogRequested(0, m_history->ShownInvoiceId());
}

// Mode 1 is the offer refund.
void frmHistory::RefundOffer()
{
    if (m_refunds->guard(Refunds::Button::Offer))
        emit refundDialogRequested(1, m_history->ShownInvoiceId());
}

frmHistory::~frmHistory()
{
    // Another screen may have registered for History since; its registration is left alone.
    if (m_keypad.receiver(Keypad::History) == this)
        m_keypad.registerTarget(Keypad::History, nullptr);
}

QPushButton* frmHistory::makeButton(const char* name, const char* caption, const char* role)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // An empty role sets no property, so the button keeps the plain button style.
    if (*role)
        b->setProperty("role", QString::fromLatin1(role));
    // Without focus, a touch on the button leaves keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Each box takes at most two characters. It is watched by eventFilter, bound to the on-screen
// keyboard when there is one, and listed in m_timeBoxes, which eventFilter checks.
QLineEdit* frmHistory::makeTimeBox(const char* name, const QString& accessibleName)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(2);
    box->setAccessibleName(accessibleName);
    box->setAlignment(Qt::AlignCenter);
    box->installEventFilter(this);
    if (m_keyboard)
        m_keyboard->bindTextBox(box, m_till.session);
    m_timeBoxes << box;
    return box;
}

void frmHistory::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->setSpacing(8);

    // Day, time window, Find and Close along the top.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("History"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    top->addWidget(heading);
    top->addSpacing(10);
    cmdDate = makeButton("cmdDate", "11/12/2011");
    top->addWidget(cmdDate);
    // hh and mm are references to the member pointers, so each call fills txtStarthh/txtStartmm or
    // txtEndhh/txtEndmm.
    const auto timeGroup = [&](const char* caption, const char* captionName, const char* hhName, const char* mmName,
                               QLineEdit*& hh, QLineEdit*& mm) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QString::fromLatin1(captionName));
        hh = makeTimeBox(hhName, QString::fromLatin1(caption) + QStringLiteral(" HH"));
        mm = makeTimeBox(mmName, QString::fromLatin1(caption) + QStringLiteral(" MM"));
        hh->setPlaceholderText(QStringLiteral("HH"));
        mm->setPlaceholderText(QStringLiteral("MM"));
        // The caption names the hour box, the colon the minute box.
        label->setBuddy(hh);
        auto* colon = new QLabel(QStringLiteral(":"), this);
        colon->setObjectName(QString::fromLatin1(captionName) + QStringLiteral("mm"));
        colon->setBuddy(mm);
        top->addSpacing(6);
        top->addWidget(label);
        top->addWidget(hh);
        top->addWidget(colon);
        top->addWidget(mm);
    };
    timeGroup("Start Time", "lblStartTime", "txtStarthh", "txtStartmm", txtStarthh, txtStartmm);
    timeGroup("End Time", "lblEndTime", "txtEndhh", "txtEndmm", txtEndhh, txtEndmm);
    auto* cmdFind = makeButton("cmdFind", "Find");
    top->addSpacing(6);
    top->addWidget(cmdFind);
    top->addStretch(1);
    auto* cmdClose = makeButton("cmdClose", "Close", "close");
    top->addWidget(cmdClose);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    body->setSpacing(10);

    flexGridResults = new QTableView(this);
    flexGridResults->setObjectName(QStringLiteral("flexGridResults"));
    flexGridResults->setAccessibleName(QStringLiteral("Invoices found"));
    flexGridResults->setModel(&m_history->results());
    flexGridResults->verticalHeader()->hide();
    flexGridResults->verticalHeader()->setDefaultSectionSize(36);
    flexGridResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexGridResults->setSelectionMode(QAbstractItemView::SingleSelection);
    flexGridResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexGridResults->setAlternatingRowColors(true);
    flexGridResults->setFocusPolicy(Qt::NoFocus);
    // Columns past the four set below fall back to 1000 twips, which is 66 pixels.
    flexGridResults->horizontalHeader()->setDefaultSectionSize(twips(1000));
    // The four widths in twips, in column order: 66, 166, 66 and 76 pixels.
    const int resultWidths[] = {1000, 2500, 1000, 1150};
    for (int c = 0; c < 4; ++c)
        flexGridResults->setColumnWidth(c, twips(resultWidths[c]));
    body->addWidget(flexGridResults, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildHeader());
    lblCancel = new QLabel(this);
    lblCancel->setObjectName(QStringLiteral("lblCancel"));
    lblCancel->setAlignment(Qt::AlignCenter);
    lblCancel->hide();
    right->addWidget(lblCancel);

    flexGridHistory = new QTableView(this);
    flexGridHistory->setObjectName(QStringLiteral("flexGridHistory"));
    flexGridHistory->setAccessibleName(QStringLiteral("Invoice lines"));
    flexGridHistory->setModel(&m_history->lines());
    flexGridHistory->horizontalHeader()->hide();
    flexGridHistory->verticalHeader()->hide();
    flexGridHistory->verticalHeader()->setDefaultSectionSize(32);
    flexGridHistory->setShowGrid(false);
    flexGridHistory->setAlternatingRowColors(true);
    flexGridHistory->setSelectionMode(QAbstractItemView::NoSelection);
    flexGridHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexGridHistory->setFocusPolicy(Qt::NoFocus);
    // The row code is never seen; the line text is 3700 twips, left-aligned.
    flexGridHistory->setColumnHidden(InvoiceLinesModel::CodeColumn, true);
    flexGridHistory->setColumnWidth(InvoiceLinesModel::TextColumn, twips(3700));
    flexGridHistory->horizontalHeader()->setStretchLastSection(true);
    right->addWidget(flexGridHistory, 1);

    auto* steps = new QHBoxLayout;
    steps->setSpacing(6);
    auto* cmdFirst = makeButton("cmdFirst", "First");
    auto* cmdPrevious = makeButton("cmdPrevious", "Prev");
    auto* cmdNext = makeButton("cmdNext", "Next");
    auto* cmdLast = makeButton("cmdLast", "Last");
    auto* cmdPrint = makeButton("cmdPrint", "Print");
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdPrint})
        steps->addWidget(b);
    right->addLayout(steps);

    auto* refunds = new QHBoxLayout;
    refunds->setSpacing(6);
    // Their actions belong to the refund dialog; the menus set whether they
    // are enabled.
    for (QPushButton* b : {makeButton("cmdRefundAll", "Refund All", "refund"),
                           makeButton("cmdRefundItem", "Refund Item", "refund"),
                           makeButton("cmdRefundOffer", "Refund Offer", "refund")})
        refunds->addWidget(b);
    right->addLayout(refunds);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    // The calendar floats over the results while a day is chosen.
    calHistory = new QCalendarWidget(this);
    calHistory->setObjectName(QStringLiteral("calHistory"));
    calHistory->setGridVisible(true);
    calHistory->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calHistory->setMinimumSize(420, 320);
    calHistory->hide();

    connect(cmdDate, &QPushButton::clicked, this, [this] {
        calHistory->setSelectedDate(m_history->selectedDay());
        calHistory->resize(calHistory->minimumSize());
        // Places the calendar 4 pixels below the date button, in this widget's coordinates, and
        // raises it over the grids.
        calHistory->move(cmdDate->mapTo(this, QPoint(0, cmdDate->height() + 4)));
        calHistory->show();
        calHistory->raise();
    });
    // A clicked day goes to InvoiceHistory and the calendar hides. Closing the calendar without
    // clicking leaves the day unchanged.
    connect(calHistory, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        m_history->chooseDay(day);
        calHistory->hide();
    });
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        // The four boxes' raw texts are passed as typed, and may be empty; reading them as times
        // is InvoiceHistory's job.
        m_history->Find(txtStarthh->text(), txtStartmm->text(), txtEndhh->text(), txtEndmm->text());
    });
    connect(flexGridResults, &QTableView::clicked, this,
            [this](const QModelIndex& index) { m_history->ShowResult(index.row()); });
    connect(cmdFirst, &QPushButton::clicked, m_history, &InvoiceHistory::First);
    connect(cmdPrevious, &QPushButton::clicked, m_history, &InvoiceHistory::Prev);
    connect(cmdNext, &QPushButton::clicked, m_history, &InvoiceHistory::Next);
    connect(cmdLast, &QPushButton::clicked, m_history, &InvoiceHistory::Last);
    connect(cmdPrint, &QPushButton::clicked, m_history, &InvoiceHistory::Print);
    // Close only hides the screen; the loaded day and search stay for the next show.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

// Lays the twelve fields out two per row. Field i goes to row i/2, with its caption in column
// (i%2)*2 and its value one column to the right. For example, Credit Card Charge at index 5 lands
// in row 2, caption in column 2, value in column 3.
QWidget* frmHistory::buildHeader()
{
    auto* box = new QWidget(this);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    struct Field {
        QLabel** label;
        const char* name;
        const char* caption;
    };
    const Field fields[] = {
        {&lblInvoice, "lblInvoice", "Invoice ID"},       {&lblStaff, "lblStaff", "Staff"},
        {&lblDatetime, "lblDatetime", "Date - Time"},    {&lblCustomerid, "lblCustomerid", "Customer ID"},
        {&lblDiscount, "lblDiscount", "Discount"},       {&lblCardcharge, "lblCardcharge", "Credit Card Charge"},
        {&lblCash, "lblCash", "Cash"},                   {&lblCard, "lblCard", "Card"},
        {&lblCoupon, "lblCoupon", "Coupon"},             {&lblLayaway, "lblLayaway", "Layaway"},
        {&lblSubtotal, "lblSubtotal", "SUB TOTAL"},      {&lblNettotal, "lblNettotal", "NET TOTAL"},
    };
    int i = 0;
    for (const Field& f : fields) {
        auto* caption = new QLabel(QString::fromLatin1(f.caption), box);
        caption->setObjectName(QString::fromLatin1(f.name) + QStringLiteral("Caption"));
        auto* value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(f.name));
        value->setProperty("role", QStringLiteral("value"));
        value->setMinimumHeight(28);
        value->setAccessibleName(QString::fromLatin1(f.caption));
        caption->setBuddy(value);
        *f.label = value;
        const int row = i / 2, col = (i % 2) * 2;
        g->addWidget(caption, row, col);
        g->addWidget(value, row, col + 1);
        ++i;
    }
    // Only the two value columns stretch, so the captions keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return box;
}

void frmHistory::LoadOnce()
{
    // Guards the first-show setup, so later shows keep the chosen day, results and button states.
    if (m_loaded)
        return;
    m_loaded = true;
    lblCancel->hide();
    calHistory->hide();
    // Today comes from the till's clock, not the system date directly.
    const QDate today = m_till.clock.now().date();
    calHistory->setSelectedDate(today);
    m_history->chooseDay(today);
    // Refund All and Refund Item start disabled; Refund Offer is left as it is.
    findChild<QPushButton*>(QStringLiteral("cmdRefundAll"))->setEnabled(false);
    findChild<QPushButton*>(QStringLiteral("cmdRefundItem"))->setEnabled(false);
}

void frmHistory::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so the first frame already shows today.
    LoadOnce();
    QWidget::showEvent(event);
}

// Only the first character of the key's text is tested. For example, "7" and "." pass, "a" is
// refused, and a backspace, whose text is not printable, passes.
bool frmHistory::keyAllowedInTimeBox(const QString& text)
{
    // Digits and the point; keys that type nothing printable (backspace,
    // clear, the arrows) always pass.
    if (text.isEmpty())
        return true;
    const QChar c = text.at(0);
    return !c.isPrint() || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

bool frmHistory::eventFilter(QObject* watched, QEvent* event)
{
    // Filtering applies only with the session's virtual keyboard on. A watched object that is not
    // a line edit casts to null and matches no time box.
    if (event->type() == QEvent::KeyPress && m_till.session.VirtualKeyboard &&
        m_timeBoxes.contains(qobject_cast<QLineEdit*>(watched))) {
        // Returning true swallows the key, so it never reaches the box.
        if (!keyAllowedInTimeBox(static_cast<QKeyEvent*>(event)->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmHistory::refresh()
{
    const QDate day = m_history->selectedDay();
    // Day and month are not zero-padded in this format.
    cmdDate->setText(day.toString(QStringLiteral("d/M/yyyy")));
    const InvoiceHeaderText& h = m_history->header();
    lblInvoice->setText(h.invoice);
    lblStaff->setText(h.staff);
    lblDatetime->setText(h.datetime);
    lblCustomerid->setText(h.customerid);
    lblDiscount->setText(h.discount);
    lblCardcharge->setText(h.cardcharge);
    lblCash->setText(h.cash);
    lblCard->setText(h.card);
    lblCoupon->setText(h.coupon);
    lblLayaway->setText(h.layaway);
    lblSubtotal->setText(h.subtotal);
    lblNettotal->setText(h.nettotal);
    lblCancel->setText(m_history->cancelText());
    // The cancel banner appears only when InvoiceHistory gives a non-empty text.
    lblCancel->setVisible(!m_history->cancelText().isEmpty());
}

// These accessors and ReloadInvoice pass straight through to InvoiceHistory; the screen keeps no
// invoice state of its own.
QString frmHistory::SelectedDate() const
{
    return m_history->SelectedDate();
}

qint64 frmHistory::ShownInvoiceId() const
{
    return m_history->ShownInvoiceId();
}

int frmHistory::ShownInvoiceState() const
{
    return m_history->ShownInvoiceState();
}

double frmHistory::ShownRefundTotal() const
{
    return m_history->ShownRefundTotal();
}

void frmHistory::ReloadInvoice()
{
    m_history->ReloadInvoice();
}

void frmHistory::SKeyPadReturn()
{
    // The screen is shown, raised and activated before departmentReturn is emitted, so it is in
    // front when listeners react.
    show();
    raise();
    activateWindow();
    emit departmentReturn();
}
