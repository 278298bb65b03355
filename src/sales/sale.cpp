/*
 * Handles item entry for the sale in progress: loading department and note keys, scanner codes,
 * keypad Enter, department keys and the digit keys. A key press changes the SaleEntry state;
 * LineStore reads or writes the database; and only after a successful write does the line go into
 * the Basket and the SalePresenter. Emitting changed() then tells the screen to redraw from
 * snapshot(). The pending keypad action links a key that asks for the keypad to the later
 * SKeyPadReturn, which dispatches on it.
 */
#include "sales/sale.h"

#include "sales/enginefailure.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/invoicestart.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "devices/poledisplay.h"

namespace {
// Below 2 units the bare description is shown; from 2 up it is prefixed, so 3 units of "Milk" read
// "3 X Milk".
QString lineText(int units, const QString& description)
{
    return units < 2 ? description : QStringLiteral("%1 X %2").arg(units).arg(description);
}
} // namespace

// m_tender is declared after m_view, m_entry and m_basket, so the references it is given point at
// members that are already built; reordering the member declarations would break this. Its
// callback lets completion clear the sale through ClearAll.
Sale::Sale(TillContext& till, PoleDisplay& pole, Keypad& keypad, QObject* parent)
    : QObject(parent),
      m_till(till),
      m_keypad(keypad),
      m_view(pole),
      m_basket(this),
      m_tender(till, keypad, m_entry, m_basket, m_view, [this] { ClearAll(); })
{
    // The presenter's signals are forwarded, so the screen only has to listen to Sale.
    connect(&m_view, &SalePresenter::changed, this, &Sale::changed);
    connect(&m_view, &SalePresenter::keypadRequested, this, &Sale::keypadRequested);

    // Department and note keys follow the back office without a restart.
    connect(&till.events, &TillEvents::catalogueChanged, this, [this](TillEvents::Catalogue what) {
        if (what == TillEvents::Catalogue::Departments)
            LoadMenus();
        else if (what == TillEvents::Catalogue::Notes)
            LoadNotes();
    });
    // Cash Back follows its setting from the next sale on, never inside one.
    connect(&till.events, &TillEvents::settingsChanged, this, [this] {
        if (m_till.session.InvoiceOpen)
            return;
        m_view.setCashBackKeyEnabled(m_till.session.CashbackEnabled);
        emit changed();
    });
}

Sale::~Sale() = default;

// SaleEntry and Basket each fill their own part of the copy; the suspended id and the selected row
// are held only by Sale.
SaleSnapshot Sale::snapshot() const
{
    SaleSnapshot s;
    m_entry.fill(s);
    m_basket.fill(s);
    s.SuspendedInvoiceId = m_suspendedInvoiceId;
    s.SelectedRow = m_selectedRow;
    return s;
}

QString Sale::unexpectedError(int code)
{
    return EngineFailure::codeText(code);
}

void Sale::reportFailure(const DbError& e, const QString& shown)
{
    m_till.db.reportQueryFailure(e, shown);
}

// The action is stored before keypadRequested is emitted, so the Enter that follows reaches
// SKeyPadReturn with the action that asked for it.
void Sale::askKeypad(int action)
{
    m_entry.setPendingAction(action);
    m_keypad.KeypadTarget = Keypad::Sales;
    emit keypadRequested();
}

// ---- Loading ---------------------------------------------------------------

void Sale::Load()
{
    // ResumeUnfinishedSale runs last, after InvoiceOpen is cleared and the basket and entry are
    // reset, so those resets cannot wipe the sale it restores.
    m_entry.setItemsMode(false);
    m_entry.scanModesOff();
    LoadMenus();
    LoadNotes();
    m_till.session.InvoiceOpen = false;
    m_basket.resetForLoad();
    m_keypad.Result.Quantity = 1;
    m_entry.resetUnits();
    FindSuspendedSale();
    DisableTenderButtons();
    m_view.setCashBackKeyEnabled(m_till.session.CashbackEnabled);
    ResumeUnfinishedSale();
    emit changed();
}

void Sale::LoadMenus()
{
    // Starts from the default names, so a department without a row keeps its default. If
    // Departments() throws, every name stays at its default.
    QStringList names = SaleEntry::defaultDepartmentNames();
    try {
        for (const LineStore::Department& d : LineStore(m_till.db).Departments()) {
            // An id outside 1..DepartmentCount stops the loop: names already read are kept and
            // later rows are ignored. Id 3 fills index 2.
            if (d.id < 1 || d.id > DepartmentCount) {
                m_till.messages.ShowError(QStringLiteral("Department %1 is not a department of the till (1 to %2)")
                                              .arg(d.id)
                                              .arg(DepartmentCount));
                break;
            }
            names[int(d.id - 1)] = d.name;
        }
    } catch (const DbError& e) {
        reportFailure(e, e.text());
    }
    m_entry.setDepartmentNames(names);
    emit changed();
}

void Sale::LoadNotes()
{
    // Captions and values are replaced together by note id, using the same range rule and
    // break-on-bad-id behaviour as LoadMenus.
    QStringList captions = SaleEntry::defaultNoteCaptions();
    std::array<int, NoteCount> values = SaleEntry::defaultNoteValues();
    try {
        for (const LineStore::Note& n : LineStore(m_till.db).Notes()) {
            if (n.id < 1 || n.id > NoteCount) {
                m_till.messages.ShowError(
                    QStringLiteral("Note %1 is not a note key of the till (1 to %2)").arg(n.id).arg(NoteCount));
                break;
            }
            captions[int(n.id - 1)] = n.caption;
            values[size_t(n.id - 1)] = n.value;
        }
    } catch (const DbError& e) {
        reportFailure(e, e.text());
    }
    m_entry.setNotes(captions, values);
    emit changed();
}

// ---- Opening the sale and writing lines -----------------------------------

bool Sale::OpenSaleForNewLine()
{
    // InvoiceOpen becomes true only after CreateInvoice succeeds; on failure, nothing about the
    // open sale changes.
    if (!CreateInvoice(m_till))
        return false;
    m_basket.dropAdjustments();
    m_till.session.InvoiceOpen = true;
    return true;
}

bool Sale::AddItemLine(double price, int failureCode)
{
    const int units = m_entry.units();
    const SaleItem item = m_entry.item();
    // The line's amount is made here, in whole pence, and kept as made.
    const double lineTotal = Fmt::RoundMoney(units * price);
    try {
        LineStore(m_till.db).InsertItemLine(m_till.session.CurrentInvoiceId, item, price, units, lineTotal,
                                            m_till.clock.now().date());
    } catch (const DbError& e) {
        // failureCode picks the "Code n" text: 6 for a scanned line, 2 for a reduced-price line.
        reportFailure(e, unexpectedError(failureCode));
        m_entry.clearCode();
        ClearSaleKeypad();
        emit changed();
        return false;
    }
    const QString text = lineText(units, item.description);
    m_basket.addLine(text, lineTotal);
    m_view.showLine(text, Fmt::Money(lineTotal), m_basket.totals().SubTotal);
    return true;
}

bool Sale::AddDepartmentLine(int department, double amount, int quantity)
{
    // An out-of-range department returns before anything is written or switched off.
    if (department < 1 || department > DepartmentCount)
        return false;
    DisableTenderButtons();
    const QString name = m_entry.departmentNames().value(department - 1);
    const double lineTotal = Fmt::RoundMoney(quantity * amount);
    // The row is written before the line is shown, so the grid never shows a
    // line the invoice does not have.
    try {
        LineStore(m_till.db).InsertDepartmentLine(m_till.session.CurrentInvoiceId, name, amount, quantity,
                                                  lineTotal, m_till.clock.now().date());
    } catch (const DbError& e) {
        reportFailure(e, QStringLiteral("The department sale could not be saved. Nothing was added."));
        return false;
    }
    const QString text = lineText(quantity, name);
    m_basket.addLine(text, lineTotal);
    m_view.showLine(text, Fmt::Money(lineTotal), m_basket.totals().SubTotal);
    m_entry.rememberDepartment(department, amount);
    return true;
}

// ---- Scanner -----------------------------------------------------------

void Sale::resetAfterCode()
{
    m_entry.clearCode();
    m_entry.scanModesOff();
    ClearSaleKeypad();
    emit changed();
}

void Sale::ProcessBarcode(int keyCode)
{
    Session& s = m_till.session;
    // QueryFailed is reset on every key, so a failure flag from an earlier action does not carry
    // over.
    s.QueryFailed = 0;
    DisableTenderButtons();
    // Every key other than LineFeed only extends the buffer; the code is acted on only when
    // LineFeed arrives.
    if (keyCode != LineFeed) {
        m_entry.appendToCode(QChar(keyCode));
        return;
    }
    // While a card request waits, a finished code is thrown away rather than queued.
    if (cardBusy()) {
        m_entry.clearCode();
        return;
    }
    // A code of 16 or more characters is taken as a loyalty card; 15 or fewer goes to the product
    // lookup in finishCode.
    if (m_entry.code().size() > 15) {
        // A customer's loyalty card, not a product.
        if (s.InvoiceOpen) {
            try {
                const std::optional<SaleCustomer> c =
                    LineStore(m_till.db).AttachCustomerByCard(s.CurrentInvoiceId, m_entry.code());
                if (!c)
                    m_till.messages.ShowError(QStringLiteral("Could not identify customer"));
                else
                    m_basket.setCustomer(c->customerid, c->credit, c->creditlimit);
            } catch (const DbError& e) {
                reportFailure(e, unexpectedError(7));
            }
        } else {
            m_till.messages.ShowError(QStringLiteral("Please scan items first"));
        }
        resetAfterCode();
        return;
    }
    finishCode();
}

void Sale::finishCode()
{
    try {
        // Looked up before the sale is opened, so an unknown code leaves no
        // empty invoice behind.
        QString stock;
        const std::optional<SaleItem> found = LineStore(m_till.db).FindItem(m_entry.code(), &stock);
        if (!found) {
            m_till.messages.ShowError(QStringLiteral("Product not found in database"));
            resetAfterCode();
            return;
        }
        // This is reached for every found code, so price and stock inquiries go through
        // OpenSaleForNewLine too.
        if (!OpenSaleForNewLine()) {
            resetAfterCode();
            return;
        }
        m_entry.setItem(*found);
        const SaleItem& item = m_entry.item();
        if (m_entry.priceInquiry()) {
            const QString price = Fmt::Money(item.unitprice);
            setDisplay(QStringLiteral("PRICE"), price);
            pole().DisplayItemOnly(QStringLiteral("Price"), price);
            m_entry.scanModesOff();
        } else if (m_entry.stockInquiry()) {
            setDisplay(QStringLiteral("STOCK"), stock);
            m_entry.scanModesOff();
        } else if (m_entry.priceReduction()) {
            // The product waits for its price as the current item; the
            // scanner's buffer is free for the next code meanwhile.
            m_entry.clearCode();
            setDisplay(QStringLiteral("ACTUAL PRICE"), Fmt::Money(item.unitprice));
            askKeypad(ReducedPriceAction);
            // Returning here skips ClearSaleKeypad and the code reset below, which leaves the item
            // and the pending ReducedPriceAction in place for SKeyPadReturn.
            return;
        } else {
            AddItemLine(item.unitprice, 6);
        }
        ClearSaleKeypad();
        m_entry.clearCode();
        emit changed();
    } catch (const DbError& e) {
        // The entry is reset before the failure is reported, so the scanner buffer is empty
        // whatever the report does.
        resetAfterCode();
        reportFailure(e, unexpectedError(7));
    }
}

void Sale::SellItem(const QString& itemBarcode)
{
    // Ending with LineFeed sends a button press down the same path as a scan, including the
    // card-busy check and the length rule.
    m_entry.setCode(itemBarcode);
    ProcessBarcode(LineFeed);
}

// ---- Keypad and departments -----------------------------------------------

void Sale::SKeyPadReturn()
{
    if (cardBusy())
        return;
    // The result is copied first, so the handlers below see the values as they were at Enter.
    const KeypadResult result = m_keypad.Result;
    const bool open = m_till.session.InvoiceOpen;
    const int action = m_entry.pendingAction();
    // Dispatch order is tender actions (only with an invoice open), then the reduced price, then
    // departments 1..DepartmentCount.
    if (open && isTenderAction(action)) {
        TenderKeypadReturn(action, result.Value);
        return;
    }
    if (open && action == ReducedPriceAction) {
        // Only a product still waiting for its reduced price is sold: not
        // once the reduction was cancelled or a refused price let it go.
        if (!m_entry.priceReduction() || m_entry.item().barcode.isEmpty())
            return;
        // The reduced price must be above zero and below the unit price: for an item at 2.00,
        // entering 1.50 is sold while 2.00 is refused. A refusal forgets the item, so a repeated
        // Enter returns at the check above.
        if (result.Value <= 0) {
            m_entry.forgetItem();
            m_till.messages.ShowError(QStringLiteral("Please enter valid amount"));
            return;
        }
        if (result.Value >= m_entry.item().unitprice) {
            m_entry.forgetItem();
            m_till.messages.ShowError(QStringLiteral("Reduction price should less than actual price"));
            return;
        }
        // The reduction mode is ended before the line is written, so the next scan is an ordinary
        // sale even if the write fails.
        m_entry.endPriceReduction();
        AddItemLine(result.Value, 2);
        ClearSaleKeypad();
        m_entry.clearCode();
        emit changed();
        return;
    }
    // Anything that is not a department (a tender whose sale has since been
    // closed) has nothing left to do.
    if (action < 1 || action > DepartmentCount)
        return;
    // The keypad and the net total are reset even when no line is added (a zero value or no
    // invoice).
    if (OpenSaleForNewLine() && result.Value > 0)
        AddDepartmentLine(action, result.Value, result.Quantity);
    m_keypad.ResetKeypad();
    m_basket.resetNetTotal();
    emit changed();
}

void Sale::typedDepartmentLine(int department)
{
    if (OpenSaleForNewLine())
        AddDepartmentLine(department, m_entry.typedAmount(), m_entry.units());
    m_entry.clearTyped();
}

void Sale::DepartmentKey(int index)
{
    if (cardBusy())
        return;
    if (index < 0 || index >= DepartmentCount)
        return;
    if (m_entry.itemsMode()) {
        emit itemsPageRequested(m_entry.departmentNames().value(index));
        return;
    }
    // Buttons are 0-based and departments 1-based, so index 0 is department 1.
    const int department = index + 1;
    m_entry.setPendingAction(department);
    // There are three paths: a typed amount sells at once; with nothing typed, the department just
    // used repeats its last amount (department 4 last sold at 2.50 adds another 2.50 line);
    // otherwise the keypad asks for the amount.
    if (m_entry.typedAmount() > 0) {
        typedDepartmentLine(department);
    } else if (m_entry.lastDepartmentAmount() > 0 && m_entry.lastDepartment() == department) {
        // The same department again with nothing typed repeats its amount.
        m_entry.setTypedAmount(m_entry.lastDepartmentAmount());
        typedDepartmentLine(department);
    } else {
        m_keypad.KeypadTarget = Keypad::Sales;
        emit keypadRequested();
        // This return skips the net-total reset; the later keypad Enter does it in SKeyPadReturn.
        return;
    }
    m_basket.resetNetTotal();
    emit changed();
}

void Sale::ToggleItemsMode()
{
    m_entry.toggleItemsMode();
    emit changed();
}

QList<SaleItemButton> Sale::LoadItems(const QString& departmentName)
{
    try {
        return LineStore(m_till.db).ItemButtons(departmentName, ItemButtonCount);
    } catch (const DbError& e) {
        reportFailure(e, e.text());
    }
    // On a database failure the items page gets an empty list after the report.
    return {};
}

// ---- Digit keys ---------------------------------------------------------

void Sale::DigitKey(int digit)
{
    // Anything outside 0..9 is ignored, so only single decimal digits reach the entry.
    if (digit < 0 || digit > 9)
        return;
    m_entry.digit(digit);
    m_view.showTyped(m_entry.typedAmount());
}

void Sale::DoubleZeroKey()
{
    m_entry.doubleZero();
    m_view.showTyped(m_entry.typedAmount());
}

void Sale::BackSlashKey()
{
    m_entry.backspace();
    m_view.showTyped(m_entry.typedAmount());
}

void Sale::ClearKey()
{
    m_entry.clear();
    setDisplay(QString(), QString());
}

void Sale::TimesKey()
{
    // SaleEntry decides from the typed value whether it becomes a unit count, is refused as above
    // MaxUnits, or resets the count.
    switch (m_entry.times()) {
    case SaleEntry::Times::TooMany:
        m_till.messages.ShowError(QStringLiteral("The quantity should not be more than %1").arg(SaleEntry::MaxUnits));
        return;
    case SaleEntry::Times::Units:
        setDisplay(QStringLiteral("%1 X").arg(m_entry.units()), QString());
        return;
    case SaleEntry::Times::Reset:
        emit changed();
        return;
    }
}

void Sale::ClearSaleKeypad()
{
    // Only the typed amount is cleared; units, code and scan modes are untouched.
    m_entry.clearTyped();
}

// ---- Scan modes and customer ---------------------------------------------

void Sale::PriceInquiry()
{
    m_entry.startPriceInquiry();
    emit changed();
}

void Sale::StockInquiry()
{
    m_entry.startStockInquiry();
    emit changed();
}

void Sale::PriceReduct()
{
    // The toggle returns the new state, and the display names which way it went.
    const bool on = m_entry.togglePriceReduction();
    setDisplay(on ? QStringLiteral("PRICE REDUCTION") : QStringLiteral("CANCEL REDUCTION"), QString());
}

void Sale::SetCustomer(qint64 customerid)
{
    if (cardBusy())
        return;
    Session& s = m_till.session;
    // A customer is attached only to an open invoice; with none, the call does nothing and emits
    // nothing.
    if (!s.InvoiceOpen)
        return;
    try {
        const std::optional<SaleCustomer> c = LineStore(m_till.db).AttachCustomer(s.CurrentInvoiceId, customerid);
        if (c) {
            m_basket.setCustomer(c->customerid, c->credit, c->creditlimit);
        } else {
            // An unknown id or a failure forgets any earlier customer, so the basket never keeps a
            // customer the invoice may not have.
            m_basket.forgetCustomer();
            m_till.messages.ShowError(QStringLiteral("Could not identify customer"));
        }
    } catch (const DbError& e) {
        m_basket.forgetCustomer();
        reportFailure(e, e.text());
    }
    emit changed();
}

void Sale::ClearAll()
{
    m_basket.clear();
    m_entry.endSale();
    // CurrentInvoiceId is zeroed, so the next line makes OpenSaleForNewLine create a fresh
    // invoice.
    m_till.session.CurrentInvoiceId = 0;
    // A tender still waiting on the keypad belonged to the sale that ended;
    // its Enter must not land on the next one.
    if (isTenderAction(m_entry.pendingAction()))
        m_entry.setPendingAction(0);
    emit changed();
}

// ---- Grid rows -----------------------------------------------------------

void Sale::RemoveCardChargeRows()
{
    // Each of these removers drops the grid rows whose code starts with its own prefix: "-R" here,
    // "-L" and "-S" below.
    grid().removeWithCodePrefix(QStringLiteral("-R"));
}

void Sale::RemoveLayawayRows()
{
    grid().removeWithCodePrefix(QStringLiteral("-L"));
}

void Sale::RemoveDiscountRows()
{
    grid().removeWithCodePrefix(QStringLiteral("-S"));
}
