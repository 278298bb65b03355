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

#include <cmath>

namespace {
const QString SubTotalCaption = QStringLiteral("Sub Total");
constexpr int MaxUnits = 32767;
// Beyond this many pence further digits are ignored, so the typed amount
// never loses its last digits to rounding.
constexpr qint64 MaxTypedPence = 9'999'999'999LL;

QString lineText(int units, const QString& description)
{
    return units < 2 ? description : QStringLiteral("%1 X %2").arg(units).arg(description);
}
} // namespace

Sale::Sale(TillContext& till, PoleDisplay& pole, Keypad& keypad, QObject* parent)
    : QObject(parent), m_till(till), m_pole(pole), m_keypad(keypad), m_grid(this)
{
    DepartmentNames = defaultDepartmentNames();
    NoteCaptions = {QStringLiteral("50.00"), QStringLiteral("20.00"), QStringLiteral("10.00"), QStringLiteral("5.00")};
    NoteValues = {50, 20, 10, 5};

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
        m_cashBackKeyEnabled = m_till.session.CashbackEnabled;
        emit changed();
    });
}

Sale::~Sale() = default;

QStringList Sale::defaultDepartmentNames()
{
    QStringList names = {QStringLiteral("Grocery"),         QStringLiteral("Alcohol"),
                         QStringLiteral("Tobacco"),         QStringLiteral("Soft Drinks"),
                         QStringLiteral("Confectionary"),   QStringLiteral("News Magazine"),
                         QStringLiteral("Oyster"),          QStringLiteral("Pay Zone"),
                         QStringLiteral("Lottery"),         QStringLiteral("Meat Fish Frozened"),
                         QStringLiteral("Greeting Cards"),  QStringLiteral("Stationary"),
                         QStringLiteral("Baby Care"),       QStringLiteral("Pet Care"),
                         QStringLiteral("Medicine"),        QStringLiteral("Cosmetics"),
                         QStringLiteral("Calling Cards"),   QStringLiteral("Dairy Product"),
                         QStringLiteral("Fruits Vegetable"), QStringLiteral("Backery")};
    for (int n = 21; n <= DepartmentCount; ++n)
        names << QStringLiteral("Department %1").arg(n);
    return names;
}

QString Sale::unexpectedError(int code)
{
    return EngineFailure::codeText(code);
}

void Sale::reportFailure(const DbError& e, const QString& shown)
{
    m_till.db.reportQueryFailure(e, shown);
}

void Sale::setDisplay(const QString& caption, const QString& amount)
{
    m_display1 = caption;
    m_display2 = amount;
    emit changed();
}

// ---- Loading ---------------------------------------------------------------

void Sale::Load()
{
    ItemsMode = false;
    scanModesOff();
    LoadMenus();
    LoadNotes();
    m_till.session.InvoiceOpen = false;
    LineCount = 0;
    m_keypad.Result.Quantity = 1;
    saleunits = 1;
    FindSuspendedSale();
    SaleCustomerId = 0;
    CustomerCreditLimit = 0;
    DisableTenderButtons();
    m_cashBackKeyEnabled = m_till.session.CashbackEnabled;
    ResumeUnfinishedSale();
    emit changed();
}

void Sale::LoadMenus()
{
    DepartmentNames = defaultDepartmentNames();
    try {
        const Rows rows = m_till.db.query(QStringLiteral("select * from category"));
        for (const Row& r : rows) {
            const qint64 id = r.integer(QStringLiteral("categoryid"));
            if (id < 1 || id > DepartmentCount) {
                m_till.messages.ShowError(QStringLiteral("Department %1 is not a department of the till (1 to %2)")
                                              .arg(id)
                                              .arg(DepartmentCount));
                break;
            }
            DepartmentNames[int(id - 1)] = r.text(QStringLiteral("name"));
        }
    } catch (const DbError& e) {
        reportFailure(e, e.text());
    }
    emit changed();
}

void Sale::LoadNotes()
{
    NoteCaptions = {QStringLiteral("50.00"), QStringLiteral("20.00"), QStringLiteral("10.00"), QStringLiteral("5.00")};
    NoteValues = {50, 20, 10, 5};
    try {
        const Rows rows = m_till.db.query(QStringLiteral("select * from note"));
        for (const Row& r : rows) {
            const qint64 id = r.integer(QStringLiteral("noteid"));
            if (id < 1 || id > NoteCount) {
                m_till.messages.ShowError(
                    QStringLiteral("Note %1 is not a note key of the till (1 to %2)").arg(id).arg(NoteCount));
                break;
            }
            NoteCaptions[int(id - 1)] = r.text(QStringLiteral("description"));
            NoteValues[size_t(id - 1)] = int(std::lround(r.number(QStringLiteral("notevalue"))));
        }
    } catch (const DbError& e) {
        reportFailure(e, e.text());
    }
    emit changed();
}

// ---- Opening the sale and writing lines -----------------------------------

bool Sale::OpenSaleForNewLine()
{
    if (!CreateInvoice(m_till))
        return false;
    DropAdjustments();
    m_till.session.InvoiceOpen = true;
    return true;
}

void Sale::DropAdjustments()
{
    CardCharge = 0;
    RemoveCardChargeRows();
    // A discount no longer applies once the basket changes; its row goes too,
    // so the grid never shows a discount that is not counted.
    DiscountAmount = 0;
    RemoveDiscountRows();
    // Also when no line follows (an inquiry, a refused price), the net total
    // must not keep a surcharge or discount that is gone.
    NetTotal = SubTotal;
}

bool Sale::AddItemLine(double price, int failureCode)
{
    Session& s = m_till.session;
    Database& db = m_till.db;
    const int units = saleunits;
    const QDate today = m_till.clock.now().date();
    const int packunits = CurrentItem.packunits > 0 ? CurrentItem.packunits : 1;
    const QString code = CurrentItem.barcode;
    // The line's amount is made here, in whole pence, and kept as made.
    const double lineTotal = Fmt::RoundMoney(units * price);
    try {
        Transaction tx(db);
        db.ExecuteSql(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,"
                                     "totalamount,date,voidcancel,costprice) values(?,?,?,?,?,?,?,?,0,?)"),
                      {s.CurrentInvoiceId, code, CurrentItem.category, CurrentItem.description, price, units,
                       lineTotal, today, CurrentItem.costprice / packunits});
        const Rows counted = db.query(QStringLiteral("select * from tempitems where invoiceid=? and barcode=?"),
                                      {s.CurrentInvoiceId, code});
        if (counted.isEmpty()) {
            db.ExecuteSql(QStringLiteral("insert into tempitems values(?,?,?,?)"),
                          {s.CurrentInvoiceId, code, units, units});
        } else {
            const Row& r = counted.first();
            db.ExecuteSql(QStringLiteral("update tempitems set total=?, remain=? where invoiceid=? and barcode=?"),
                          {r.integer(QStringLiteral("total")) + units, r.integer(QStringLiteral("remain")) + units,
                           s.CurrentInvoiceId, code});
        }
        // Stock may go below 0: the till never refuses a sale for stock.
        db.ExecuteSql(QStringLiteral("update item set stock = stock - ? where barcode=?"), {units, code});
        tx.commit();
    } catch (const DbError& e) {
        reportFailure(e, unexpectedError(failureCode));
        barcode.clear();
        ClearSaleKeypad();
        emit changed();
        return false;
    }
    LineCount += 1;
    SubTotal = Fmt::RoundMoney(SubTotal + lineTotal);
    NetTotal = SubTotal;
    const QString text = lineText(units, CurrentItem.description);
    const QString amount = Fmt::Money(lineTotal);
    m_grid.append({QString::number(LineCount), text, amount});
    setDisplay(text, amount);
    m_pole.ShowPoleTwoLines(text, amount, SubTotalCaption, Fmt::Money(SubTotal));
    return true;
}

bool Sale::AddDepartmentLine(int department, double amount, int quantity)
{
    if (department < 1 || department > DepartmentCount)
        return false;
    DisableTenderButtons();
    const QString name = DepartmentNames.value(department - 1);
    const QDate today = m_till.clock.now().date();
    const double lineTotal = Fmt::RoundMoney(quantity * amount);
    // The row is written before the line is shown, so the grid never shows a
    // line the invoice does not have.
    try {
        m_till.db.ExecuteSql(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,"
                                            "totalamount,date,voidcancel) values(?,'0',?,?,?,?,?,?,0)"),
                             {m_till.session.CurrentInvoiceId, name, name, amount, quantity, lineTotal, today});
    } catch (const DbError& e) {
        reportFailure(e, QStringLiteral("The department sale could not be saved. Nothing was added."));
        return false;
    }
    LineCount += 1;
    SubTotal = Fmt::RoundMoney(SubTotal + lineTotal);
    const QString text = lineText(quantity, name);
    const QString shown = Fmt::Money(lineTotal);
    m_grid.append({QString::number(LineCount), text, shown});
    setDisplay(text, shown);
    m_pole.ShowPoleTwoLines(text, shown, SubTotalCaption, Fmt::Money(SubTotal));
    LastDepartment = department;
    LastDepartmentAmount = amount;
    return true;
}

// ---- Scanner -----------------------------------------------------------

void Sale::scanModesOff()
{
    PriceInquiryMode = false;
    StockInquiryMode = false;
    PriceReductionMode = false;
}

void Sale::resetAfterCode()
{
    barcode.clear();
    scanModesOff();
    ClearSaleKeypad();
    emit changed();
}

void Sale::ProcessBarcode(int keyCode)
{
    Session& s = m_till.session;
    s.QueryFailed = 0;
    DisableTenderButtons();
    if (keyCode != LineFeed) {
        barcode.append(QChar(keyCode));
        return;
    }
    if (cardBusy()) {
        barcode.clear();
        return;
    }
    if (barcode.size() > 15) {
        // A customer's loyalty card, not a product.
        if (s.InvoiceOpen) {
            try {
                const Rows rows = m_till.db.query(
                    QStringLiteral("select customerid,credit,creditlimit from customer where barcode=?"), {barcode});
                if (rows.isEmpty()) {
                    m_till.messages.ShowError(QStringLiteral("Could not identify customer"));
                } else {
                    const Row& r = rows.first();
                    const qint64 customerid = r.integer(QStringLiteral("customerid"));
                    m_till.db.ExecuteSql(QStringLiteral("update invoice set customerid=? where invoiceid=?"),
                                         {customerid, s.CurrentInvoiceId});
                    SaleCustomerId = customerid;
                    CustomerCredit = r.number(QStringLiteral("credit"));
                    CustomerCreditLimit = r.number(QStringLiteral("creditlimit"));
                }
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
        const Rows rows = m_till.db.query(QStringLiteral("select * from item where barcode=?"), {barcode});
        if (rows.isEmpty()) {
            m_till.messages.ShowError(QStringLiteral("Product not found in database"));
            resetAfterCode();
            return;
        }
        if (!OpenSaleForNewLine()) {
            resetAfterCode();
            return;
        }
        const Row& r = rows.first();
        CurrentItem.barcode = barcode;
        CurrentItem.costprice = r.number(QStringLiteral("costprice"));
        CurrentItem.packunits = int(r.integer(QStringLiteral("packunits")));
        CurrentItem.unitprice = r.number(QStringLiteral("unitprice"));
        CurrentItem.description = r.text(QStringLiteral("description"));
        CurrentItem.category = r.text(QStringLiteral("category"));
        if (PriceInquiryMode) {
            const QString price = Fmt::Money(CurrentItem.unitprice);
            setDisplay(QStringLiteral("PRICE"), price);
            m_pole.DisplayItemOnly(QStringLiteral("Price"), price);
            scanModesOff();
        } else if (StockInquiryMode) {
            setDisplay(QStringLiteral("STOCK"), r.text(QStringLiteral("stock")));
            scanModesOff();
        } else if (PriceReductionMode) {
            // The product waits for its price as the current item; the
            // scanner's buffer is free for the next code meanwhile.
            barcode.clear();
            setDisplay(QStringLiteral("ACTUAL PRICE"), Fmt::Money(CurrentItem.unitprice));
            PendingKeypadAction = ReducedPriceAction;
            m_keypad.KeypadTarget = Keypad::Sales;
            emit keypadRequested();
            return;
        } else {
            AddItemLine(CurrentItem.unitprice, 6);
        }
        ClearSaleKeypad();
        barcode.clear();
        emit changed();
    } catch (const DbError& e) {
        resetAfterCode();
        reportFailure(e, unexpectedError(7));
    }
}

void Sale::SellItem(const QString& itemBarcode)
{
    barcode = itemBarcode;
    ProcessBarcode(LineFeed);
}

// ---- Keypad and departments -----------------------------------------------

void Sale::SKeyPadReturn()
{
    if (cardBusy())
        return;
    const KeypadResult result = m_keypad.Result;
    const bool open = m_till.session.InvoiceOpen;
    const int action = PendingKeypadAction;
    if (open && isTenderAction(action)) {
        TenderKeypadReturn(action, result.Value);
        return;
    }
    if (open && action == ReducedPriceAction) {
        // Only a product still waiting for its reduced price is sold: not
        // once the reduction was cancelled or a refused price let it go.
        if (!PriceReductionMode || CurrentItem.barcode.isEmpty())
            return;
        if (result.Value <= 0) {
            CurrentItem.barcode.clear();
            m_till.messages.ShowError(QStringLiteral("Please enter valid amount"));
            return;
        }
        if (result.Value >= CurrentItem.unitprice) {
            CurrentItem.barcode.clear();
            m_till.messages.ShowError(QStringLiteral("Reduction price should less than actual price"));
            return;
        }
        PriceReductionMode = false;
        AddItemLine(result.Value, 2);
        ClearSaleKeypad();
        barcode.clear();
        emit changed();
        return;
    }
    // Anything that is not a department (a tender whose sale has since been
    // closed) has nothing left to do.
    if (action < 1 || action > DepartmentCount)
        return;
    if (OpenSaleForNewLine() && result.Value > 0)
        AddDepartmentLine(action, result.Value, result.Quantity);
    m_keypad.ResetKeypad();
    NetTotal = SubTotal;
    emit changed();
}

void Sale::typedDepartmentLine(int department)
{
    if (OpenSaleForNewLine())
        AddDepartmentLine(department, SaleKeypadAmount, saleunits);
    saleunits = 1;
    SaleKeypadAmount = 0;
}

void Sale::DepartmentKey(int index)
{
    if (cardBusy())
        return;
    if (index < 0 || index >= DepartmentCount)
        return;
    if (ItemsMode) {
        emit itemsPageRequested(DepartmentNames.value(index));
        return;
    }
    const int department = index + 1;
    PendingKeypadAction = department;
    if (SaleKeypadAmount > 0) {
        typedDepartmentLine(department);
    } else if (LastDepartmentAmount > 0 && LastDepartment == department) {
        // The same department again with nothing typed repeats its amount.
        SaleKeypadAmount = LastDepartmentAmount;
        typedDepartmentLine(department);
    } else {
        m_keypad.KeypadTarget = Keypad::Sales;
        emit keypadRequested();
        return;
    }
    NetTotal = SubTotal;
    emit changed();
}

void Sale::ToggleItemsMode()
{
    ItemsMode = !ItemsMode;
    emit changed();
}

QList<SaleItemButton> Sale::LoadItems(const QString& departmentName)
{
    QList<SaleItemButton> buttons;
    try {
        const Rows rows = m_till.db.query(QStringLiteral("select barcode,description,unitprice from item where category=? "
                                                         "and addtopos=1 order by itemcode limit 35"),
                                          {departmentName});
        for (const Row& r : rows)
            buttons.append({r.text(QStringLiteral("barcode")), r.text(QStringLiteral("description")),
                            r.number(QStringLiteral("unitprice"))});
    } catch (const DbError& e) {
        reportFailure(e, e.text());
    }
    return buttons;
}

// ---- Digit keys ---------------------------------------------------------

void Sale::setKeypadAmount(double pounds)
{
    SaleKeypadAmount = pounds;
    m_display1.clear();
    m_display2 = Fmt::Money(SaleKeypadAmount);
    emit changed();
}

// Amounts are typed in pence; working in whole pence keeps 1, 2, 5 exactly 1.25.
void Sale::DigitKey(int digit)
{
    if (digit < 0 || digit > 9)
        return;
    const qint64 pence = std::llround(SaleKeypadAmount * 100);
    const qint64 next = pence * 10 + digit;
    setKeypadAmount(double(next > MaxTypedPence ? pence : next) / 100.0);
}

void Sale::DoubleZeroKey()
{
    const qint64 pence = std::llround(SaleKeypadAmount * 100);
    const qint64 next = pence * 100;
    setKeypadAmount(double(next > MaxTypedPence ? pence : next) / 100.0);
}

void Sale::BackSlashKey()
{
    setKeypadAmount(double(std::llround(SaleKeypadAmount * 100) / 10) / 100.0);
}

void Sale::ClearKey()
{
    SaleKeypadAmount = 0;
    salepercent = 0;
    saleunits = 1;
    setDisplay(QString(), QString());
}

void Sale::TimesKey()
{
    if (SaleKeypadAmount > 0) {
        const qint64 units = std::llround(SaleKeypadAmount * 100);
        if (units > MaxUnits) {
            m_till.messages.ShowError(QStringLiteral("The quantity should not be more than %1").arg(MaxUnits));
            return;
        }
        saleunits = int(units);
        SaleKeypadAmount = 0;
        setDisplay(QStringLiteral("%1 X").arg(saleunits), QString());
    } else {
        saleunits = 1;
        emit changed();
    }
}

void Sale::ClearSaleKeypad()
{
    SaleKeypadAmount = 0;
    saleunits = 1;
}

// ---- Scan modes and customer ---------------------------------------------

void Sale::PriceInquiry()
{
    PriceInquiryMode = true;
    emit changed();
}

void Sale::StockInquiry()
{
    StockInquiryMode = true;
    emit changed();
}

void Sale::PriceReduct()
{
    PriceReductionMode = !PriceReductionMode;
    // A product waiting for a reduced price needs a new scan now.
    CurrentItem.barcode.clear();
    setDisplay(PriceReductionMode ? QStringLiteral("PRICE REDUCTION") : QStringLiteral("CANCEL REDUCTION"), QString());
}

void Sale::SetCustomer(qint64 customerid)
{
    if (cardBusy())
        return;
    Session& s = m_till.session;
    if (!s.InvoiceOpen)
        return;
    SaleCustomerId = customerid;
    try {
        const Rows rows =
            m_till.db.query(QStringLiteral("select credit,creditlimit from customer where customerid=?"), {customerid});
        if (rows.isEmpty()) {
            SaleCustomerId = 0;
            m_till.messages.ShowError(QStringLiteral("Could not identify customer"));
        } else {
            m_till.db.ExecuteSql(QStringLiteral("update invoice set customerid=? where invoiceid=?"),
                                 {customerid, s.CurrentInvoiceId});
            CustomerCredit = rows.first().number(QStringLiteral("credit"));
            CustomerCreditLimit = rows.first().number(QStringLiteral("creditlimit"));
        }
    } catch (const DbError& e) {
        SaleCustomerId = 0;
        reportFailure(e, e.text());
    }
    emit changed();
}

void Sale::ClearAll()
{
    m_grid.clear();
    static_cast<InvoiceTotals&>(*this) = InvoiceTotals();
    TempCard = TempCashback = 0;
    LineCount = 0;
    SaleCustomerId = 0;
    LastDepartment = 0;
    LastDepartmentAmount = 0;
    ClearSaleKeypad();
    m_till.session.CurrentInvoiceId = 0;
    PriceInquiryMode = false;
    PriceReductionMode = false;
    CurrentItem.barcode.clear();
    // A tender still waiting on the keypad belonged to the sale that ended;
    // its Enter must not land on the next one.
    if (isTenderAction(PendingKeypadAction))
        PendingKeypadAction = 0;
    emit changed();
}

// ---- Grid rows and tender keys -----------------------------------------

void Sale::RemoveCardChargeRows()
{
    m_grid.removeWithCodePrefix(QStringLiteral("-R"));
}

void Sale::RemoveLayawayRows()
{
    m_grid.removeWithCodePrefix(QStringLiteral("-L"));
}

void Sale::RemoveDiscountRows()
{
    m_grid.removeWithCodePrefix(QStringLiteral("-S"));
}

void Sale::EnableTenderButtons()
{
    m_tenderButtonsEnabled = true;
    emit changed();
}

void Sale::DisableTenderButtons()
{
    if (!m_tenderButtonsEnabled)
        return;
    m_tenderButtonsEnabled = false;
    emit changed();
}
