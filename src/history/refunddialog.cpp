/*
 * The refund dialog's logic and the model for its list. RefundDialog works in item mode (status 0,
 * from SetItemRefund) or offer mode (status 1, from SetOfferRefund). A code arrives either key by
 * key from the scanner through HandleRefundKey, or typed on the keypad after cmdBarcode; key 10
 * ends a code. In item mode an ended code asks for a quantity. With no code, cmdEnter takes the
 * selected line from LoadCategory and asks for a quantity. In offer mode an ended code fills the
 * list with LoadOffer, and cmdEnter hands the chosen offer to Refunds. SKeyPadReturn acts on the
 * keypad's answer according to EntryMode, and `values` carries everything handed to Refunds.
 */
#include "history/refunddialog.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/tillcontext.h"

QVariant RefundListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return m_lines.at(index.row()).cells.value(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == m_leftColumn ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                                  : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant RefundListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
        return {};
    return m_headings.at(section);
}

void RefundListModel::clear()
{
    if (m_lines.isEmpty())
        return;
    // The rows are removed but the headings and widths stay, so the grid keeps its columns while
    // empty.
    beginRemoveRows({}, 0, int(m_lines.size()) - 1);
    m_lines.clear();
    endRemoveRows();
}

void RefundListModel::setLines(const QStringList& headings, const QList<int>& widths, const QList<Line>& lines,
                               int leftColumn)
{
    // Headings, widths and lines change inside one reset, so a view never pairs new headings with
    // old rows.
    beginResetModel();
    m_headings = headings;
    m_widths = widths;
    m_lines = lines;
    m_leftColumn = leftColumn;
    endResetModel();
}

RefundDialog::RefundDialog(TillContext& till, Keypad& keypad, Refunds& refunds, QObject* parent)
    : QObject(parent), m_till(till), m_keypad(keypad), m_refunds(refunds)
{
}

void RefundDialog::SetItemRefund()
{
    // The code and the ended flag are reset, so a code read in the other mode is not reused.
    values.status = 0;
    values.barcode.clear();
    m_codeEnded = false;
    m_message = itemPrompt();
    m_list.clear();
}

void RefundDialog::SetOfferRefund()
{
    values.status = 1;
    values.barcode.clear();
    m_codeEnded = false;
    m_message = offerPrompt();
    m_list.clear();
}

void RefundDialog::LoadCategory()
{
    try {
        QList<RefundListModel::Line> lines;
        // Each line keeps its stored department and unit price: the shown
        // amount divided by the units need not match the stored price.
        for (const Row& r : m_till.db.query(
                 QStringLiteral("select units,description,totalamount,unitprice,category from sale where units>0 and "
                                "voidcancel=0 and barcode='0' and invoiceid=? order by saleid"),
                 {values.invoiceno})) {
            // The shown cells are units, description and amount. The department and the stored
            // unit price ride along unseen for cmdEnter.
            lines.append({{r.text(QStringLiteral("units")), r.text(QStringLiteral("description")),
                           Fmt::Money(r.number(QStringLiteral("totalamount")))},
                          r.text(QStringLiteral("category")),
                          r.number(QStringLiteral("unitprice"))});
        }
        m_list.setLines({QStringLiteral("Units"), QStringLiteral("Department"), QStringLiteral("Amount")},
                        {1500, 1500, 1500}, lines);
    } catch (const DbError& e) {
        m_till.messages.ShowError(e.text());
    }
}

void RefundDialog::LoadOffer()
{
    try {
        QList<RefundListModel::Line> lines;
        // The query lists only offers on this invoice that are not yet refunded and include the
        // scanned code, one row per matching offer item.
        for (const Row& r : m_till.db.query(
                 QStringLiteral("select invoiceoffer.invoiceofferid,invoiceoffer.description as offername, "
                                "invoiceoffer.reduction, invoiceofferitems.quantity, item.description from invoiceoffer "
                                "inner join invoiceofferitems on "
                                "invoiceoffer.invoiceofferid=invoiceofferitems.invoiceofferid join item on "
                                "invoiceofferitems.barcode=item.barcode where invoiceoffer.refunded=0 and "
                                "invoiceoffer.invoiceid=? and invoiceofferitems.barcode=? order by "
                                "invoiceoffer.invoiceofferid"),
                 {values.invoiceno, values.barcode})) {
            // The first cell is the offer's id, which cmdEnter reads back as the offer to refund.
            // Offer lines carry no department and a price of 0.
            lines.append({{r.text(QStringLiteral("invoiceofferid")), r.text(QStringLiteral("offername")),
                           r.text(QStringLiteral("quantity")) + QStringLiteral(" X ") + r.text(QStringLiteral("description")),
                           Fmt::Number(r.number(QStringLiteral("reduction")))},
                          {},
                          0});
        }
        m_list.setLines({QStringLiteral("OfferRef"), QStringLiteral("OfferDescription"), QStringLiteral("OfferProducts"),
                         QStringLiteral("Reduction")},
                        {1500, 2000, 2500, 1000}, lines, 2);
    } catch (const DbError& e) {
        m_till.messages.ShowError(e.text());
    }
}

void RefundDialog::askQuantity(int mode)
{
    EntryMode = mode;
    // The keypad target is set before the keypad is reset and asked, so its answer comes back to
    // SKeyPadReturn as a refund.
    m_keypad.KeypadTarget = Keypad::RefundProcess;
    m_keypad.ResetKeypad();
    m_keypad.Ask({mode == KeyedCode ? QStringLiteral("Barcode") : QStringLiteral("Quantity"), false});
    emit keypadRequested();
}

void RefundDialog::codeEnded()
{
    m_codeEnded = true;
    // In offer mode the code only lists its offers. In item mode it goes straight to asking how
    // many.
    if (values.status == 1)
        LoadOffer();
    else
        askQuantity(ProductQuantity);
}

void RefundDialog::HandleRefundKey(int key, const QString& text)
{
    // Key 10, a line feed, ends the code, even when no text came with it.
    if (key == 10) {
        codeEnded();
        return;
    }
    if (text.isEmpty())
        return;
    // The scanner's next code after a line feed is a new code.
    if (m_codeEnded) {
        values.barcode.clear();
        m_codeEnded = false;
    }
    values.barcode += text;
}

void RefundDialog::cmdBarcode()
{
    askQuantity(KeyedCode);
}

void RefundDialog::cmdEnter(int selectedRow)
{
    // A row outside the list, including -1 for no selection, counts as none chosen.
    const bool chosen = selectedRow >= 0 && selectedRow < m_list.rowCount();
    if (values.status == 1) {
        if (!chosen) {
            m_till.messages.ShowError(selectOfferText());
            return;
        }
        // The offer id is taken from the first cell of the chosen row.
        values.invoiceofferid = m_list.lines().at(selectedRow).cells.value(0);
        emit closeRequested();
        m_refunds.ProcessOfferReturn(values);
        return;
    }
    // In item mode a code still being scanned wins over any selected row: Enter ends the code as a
    // line feed would.
    if (!values.barcode.isEmpty()) {
        codeEnded();
        return;
    }
    if (!chosen) {
        m_till.messages.ShowError(selectDepartmentText());
        return;
    }
    const RefundListModel::Line& line = m_list.lines().at(selectedRow);
    // The department and unit price come from the stored sale line, not from the shown amount.
    values.department = line.department;
    values.unitprice = line.unitPrice;
    askQuantity(DepartmentQuantity);
}

void RefundDialog::SKeyPadReturn(const KeypadResult& result)
{
    // A zero or negative answer is ignored, and the dialog stays as it is.
    if (result.Value <= 0)
        return;
    // Value is the typed digits divided by 100; the whole number typed is
    // what counts (7 × 100 on the double is not 7).
    values.returnqty = int(qRound64(result.Value * 100));
    switch (EntryMode) {
    case DepartmentQuantity:
        emit closeRequested();
        m_refunds.ProcessDepartmentReturn(values);
        break;
    case ProductQuantity:
        emit closeRequested();
        m_refunds.ProcessBarcodeReturn(values);
        break;
    case KeyedCode:
        // A keyed code must be exactly four characters, so "123" is refused and the keypad answer
        // is dropped.
        if (result.Text.size() != 4) {
            m_till.messages.ShowError(fourDigitsText());
            return;
        }
        values.barcode = result.Text;
        m_codeEnded = true;
        if (values.status == 1)
            LoadOffer();
        // In item mode the keyed code now waits in `values.barcode`, and the next Enter passes it
        // to codeEnded to ask for a quantity.
        emit showRequested();
        break;
    default:
        break;
    }
}
