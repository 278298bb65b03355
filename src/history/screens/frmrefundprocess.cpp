/*
 * Builds the refund window around a RefundDialog it owns as a child: a message label, a
 * single-row-selection table bound to the dialog's list model, and Barcode, Enter and Close
 * buttons. Each button and the keypad's Enter forward to one dialog call, and the dialog's signals
 * steer the window back: keypadRequested brings up the small keypad screen, closeRequested hides
 * it and shows the history screen, and showRequested and a model reset redraw the label and column
 * widths. Key presses on the window, its buttons and its table all go through HandleRefundKey, so
 * scanner input reaches the dialog whichever widget has focus.
 */
#include "history/screens/frmrefundprocess.h"

#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "history/refunddialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Widths are kept in twips as the lists give them; 15 twips to a pixel.
int pixels(int twips)
{
    // Integer division truncates: 1000 twips gives 66 pixels, and anything under 15 twips gives 0.
    return twips / 15;
}
} // namespace

frmRefundProcess::frmRefundProcess(TillContext& till, Keypad& keypad, Refunds& refunds, ScreenRegistry* screens,
                                   QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_keypad(keypad), m_screens(screens),
      m_dialog(new RefundDialog(till, keypad, refunds, this))
{
    setObjectName(QStringLiteral("frmRefundProcess"));
    setWindowTitle(QStringLiteral("Refund"));
    setFocusPolicy(Qt::StrongFocus);

    auto* root = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    root->addWidget(lblMessage);

    flexGridRefund = new QTableView(this);
    flexGridRefund->setObjectName(QStringLiteral("flexGridRefund"));
    flexGridRefund->setModel(&m_dialog->list());
    flexGridRefund->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexGridRefund->setSelectionMode(QAbstractItemView::SingleSelection);
    flexGridRefund->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexGridRefund->verticalHeader()->hide();
    flexGridRefund->setAccessibleName(QStringLiteral("Refund lines"));
    root->addWidget(flexGridRefund, 1);

    auto* buttons = new QHBoxLayout;
    cmdBarcode = new QPushButton(this);
    cmdBarcode->setObjectName(QStringLiteral("cmdBarcode"));
    cmdBarcode->setAccessibleName(QStringLiteral("Key in a barcode"));
    cmdEnter = new QPushButton(QStringLiteral("Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdBarcode, cmdEnter, cmdClose}) {
        b->setMinimumHeight(56);
        // Filtering the buttons' keys lets a scan land on the dialog even while a button has
        // focus.
        b->installEventFilter(this);
        buttons->addWidget(b);
    }
    flexGridRefund->installEventFilter(this);
    root->addLayout(buttons);
    resize(560, 420);

    connect(cmdBarcode, &QPushButton::clicked, m_dialog, &RefundDialog::cmdBarcode);
    connect(cmdEnter, &QPushButton::clicked, this, [this] {
        const QModelIndex current = flexGridRefund->selectionModel()->currentIndex();
        // A current index can outlive the selection, so Enter sends a row only when that row is
        // also selected and sends -1 otherwise.
        const bool selected = current.isValid() && flexGridRefund->selectionModel()->isRowSelected(current.row(), {});
        m_dialog->cmdEnter(selected ? current.row() : -1);
    });
    connect(cmdClose, &QPushButton::clicked, this, &frmRefundProcess::backToHistory);
    connect(m_dialog, &RefundDialog::keypadRequested, this, [this] {
        if (m_screens)
            m_screens->show(QStringLiteral("frmSmallKeypad"));
    });
    connect(m_dialog, &RefundDialog::closeRequested, this, &frmRefundProcess::backToHistory);
    connect(m_dialog, &RefundDialog::showRequested, this, [this] {
        refresh();
        show();
        raise();
        activateWindow();
    });
    // A reset brings a new list whose column widths may differ, so the widths are applied again.
    connect(&m_dialog->list(), &QAbstractItemModel::modelReset, this, &frmRefundProcess::refresh);
    m_keypad.registerTarget(Keypad::RefundProcess, this);
    refresh();
}

frmRefundProcess::~frmRefundProcess()
{
    // The slot is cleared only while this window still holds it, so a receiver registered for
    // target 12 after it stays in place.
    if (m_keypad.receiver(Keypad::RefundProcess) == this)
        m_keypad.registerTarget(Keypad::RefundProcess, nullptr);
}

void frmRefundProcess::refresh()
{
    lblMessage->setText(m_dialog->message());
    // Widths come in twips, one per column from the left; columns past the end of the list keep
    // their current width.
    const QList<int>& widths = m_dialog->list().widths();
    for (int i = 0; i < widths.size(); ++i)
        flexGridRefund->setColumnWidth(i, pixels(widths.at(i)));
}

void frmRefundProcess::backToHistory()
{
    hide();
    if (m_screens)
        m_screens->show(QStringLiteral("frmHistory"));
}

void frmRefundProcess::open(int status, qint64 invoiceno)
{
    m_dialog->values.invoiceno = invoiceno;
    // Status 1 is offer mode; any other value takes item mode and loads the categories.
    if (status == 1) {
        SetOfferRefund();
    } else {
        SetItemRefund();
        LoadCategory();
    }
    // show() on a window already visible sends no show event, so the window is centred here as
    // well as in showEvent.
    TouchStyle::centreOnScreen(this);
    show();
    raise();
    activateWindow();
    setFocus();
}

void frmRefundProcess::SetItemRefund()
{
    m_dialog->SetItemRefund();
    refresh();
}

void frmRefundProcess::SetOfferRefund()
{
    m_dialog->SetOfferRefund();
    refresh();
}

void frmRefundProcess::LoadCategory()
{
    m_dialog->LoadCategory();
}

void frmRefundProcess::LoadOffer()
{
    m_dialog->LoadOffer();
}

void frmRefundProcess::showEvent(QShowEvent* event)
{
    // However it is shown, it sits in the middle of the till's screen.
    TouchStyle::centreOnScreen(this);
    QWidget::showEvent(event);
}

void frmRefundProcess::SKeyPadReturn()
{
    m_dialog->SKeyPadReturn(m_keypad.Result);
}

bool frmRefundProcess::HandleRefundKey(QKeyEvent* event)
{
    // The scanner ends each code with a line feed; Return counts the same.
    const QString text = event->text();
    // A line feed, a carriage return or either Enter key reaches the dialog as code 10 with empty
    // text, so it sees one end-of-code however the code ended.
    if (text == QLatin1String("\n") || text == QLatin1String("\r") || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        m_dialog->HandleRefundKey(10, QString());
        return true;
    }
    // Keys without printable text, such as arrows, Tab or Escape, return false so the focused
    // widget handles them as usual.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    m_dialog->HandleRefundKey(event->key(), text);
    return true;
}

bool frmRefundProcess::eventFilter(QObject* watched, QEvent* event)
{
    // A handled key is consumed here, so a Return on a focused button ends the code and does not
    // reach the button.
    if (event->type() == QEvent::KeyPress && HandleRefundKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmRefundProcess::keyPressEvent(QKeyEvent* event)
{
    if (!HandleRefundKey(event))
        QWidget::keyPressEvent(event);
}
