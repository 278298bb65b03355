#pragma once

#include "sales/basket.h"
#include "sales/invoicetotals.h"
#include "sales/linestore.h"
#include "sales/saleentry.h"
#include "sales/salegridmodel.h"
#include "sales/salepresenter.h"
#include "sales/salesnapshot.h"
#include "sales/saletendering.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CardPaymentRequests;
class CashDrawer;
class DbError;
class Keypad;
class PoleDisplay;
class InvoiceReceipts;
struct TillContext;

/// The sale in progress at the till, without any widget. The sales screen
/// turns each key into one call here and redraws itself on changed(),
/// reading snapshot().
///
/// Sale is the façade over the parts that do the work:
///   SaleEntry       what is being typed or scanned (saleentry.h)
///   Basket          the lines, the money and the customer (basket.h)
///   LineStore       the sale's statements (linestore.h), beside
///                   SuspendStore and VoidCancelStore
///   SaleTendering   the money keys and completion (saletendering.h)
///   SalePresenter   the display labels, the pole and the key states
/// Item entry is in sale.cpp, the line operations in salelineops.cpp.
class Sale : public QObject {
    Q_OBJECT

public:
    static constexpr int DepartmentCount = SaleEntry::DepartmentCount;
    static constexpr int NoteCount = SaleEntry::NoteCount;
    static constexpr int ItemButtonCount = 35;
    /// PendingKeypadAction of a reduced price for the scanned product.
    static constexpr int ReducedPriceAction = 31;
    static constexpr int LineFeed = 10;

    static constexpr int CardChargeAction = SaleTendering::CardChargeAction;
    static constexpr int LayawayAction = SaleTendering::LayawayAction;
    static constexpr int DiscountAction = SaleTendering::DiscountAction;
    static constexpr int CardAction = SaleTendering::CardAction;
    static constexpr int CouponAction = SaleTendering::CouponAction;
    static constexpr int CashBackAction = SaleTendering::CashBackAction;
    static bool isTenderAction(int action) { return SaleTendering::isTenderAction(action); }
    static QString cardUnavailableMessage() { return SaleTendering::cardUnavailableMessage(); }
    static QString cardBusyMessage() { return SaleTendering::cardBusyMessage(); }
    static QStringList defaultDepartmentNames() { return SaleEntry::defaultDepartmentNames(); }
    /// The house message for a failed unit of work, with its code.
    static QString unexpectedError(int code);

    Sale(TillContext& till, PoleDisplay& pole, Keypad& keypad, QObject* parent = nullptr);
    ~Sale() override;

    TillContext& till() { return m_till; }
    PoleDisplay& pole() { return m_view.pole(); }
    Keypad& keypad() { return m_keypad; }
    SaleGridModel& grid() { return m_basket.grid(); }
    const SaleGridModel& grid() const { return m_basket.grid(); }

    /// A copy of everything the sale holds, to draw or to check.
    SaleSnapshot snapshot() const;
    /// The lines and money, through the basket's own operations (each keeps
    /// the totals and the grid in step), for what works on them directly.
    Basket& basket() { return m_basket; }

    // ---- Loading -------------------------------------------------------
    /// The screen's load steps (modes off, departments and notes, no sale,
    /// tender keys off, Cash Back as the setting says). Once per run.
    void Load();
    void LoadMenus();
    void LoadNotes();

    // ---- Item entry ----------------------------------------------------
    /// One key press for the scanner buffer; LineFeed ends the code.
    void ProcessBarcode(int keyCode);
    /// The numeric keypad's Enter (KeypadTarget 0).
    void SKeyPadReturn();
    /// Department button cmdmnu(index), index 0..24.
    void DepartmentKey(int index);
    void ToggleItemsMode();
    /// The first 35 products of a department shown on the items page.
    QList<SaleItemButton> LoadItems(const QString& departmentName);
    /// A product button of the items page: sold as if it had been scanned.
    void SellItem(const QString& itemBarcode);

    // The screen's own digit keys.
    void DigitKey(int digit);
    void DoubleZeroKey();
    void BackSlashKey(); // "<"
    void ClearKey();     // "C"
    void TimesKey();     // "X"
    void ClearSaleKeypad();

    // Scan modes.
    void PriceInquiry();
    void StockInquiry();
    void PriceReduct();

    /// Attaches a customer to the open sale (from the customer screen).
    void SetCustomer(qint64 customerid);
    /// Empties the grid and returns the sale's values to a new sale's.
    void ClearAll();

    // Grid rows and the tender keys.
    void RemoveCardChargeRows();
    void RemoveLayawayRows();
    void RemoveDiscountRows();
    void EnableTenderButtons() { m_view.enableTenderKeys(); }
    void DisableTenderButtons() { m_view.disableTenderKeys(); }
    bool tenderButtonsEnabled() const { return m_view.tenderKeysEnabled(); }
    bool cashBackKeyEnabled() const { return m_view.cashBackKeyEnabled(); }

    /// Opens the invoice if needed and drops any surcharge and discount, as
    /// before every new line. False (nothing to add) when the invoice could
    /// not be created.
    bool OpenSaleForNewLine();
    /// Drops the card surcharge and the discount, rows and all, as any change
    /// to the basket does; NetTotal is then SubTotal.
    void DropAdjustments() { m_basket.dropAdjustments(); }
    /// Writes an item line for the current item at `price` in one
    /// transaction and shows it; on failure nothing is kept and the "Code n"
    /// message is shown. True when the line was added.
    bool AddItemLine(double price, int failureCode);
    /// Writes and shows a department line (department 1..25).
    bool AddDepartmentLine(int department, double amount, int quantity);

    // ---- Display -------------------------------------------------------
    const QString& display1() const { return m_view.display1(); }
    const QString& display2() const { return m_view.display2(); }
    void setDisplay(const QString& caption, const QString& amount) { m_view.setDisplay(caption, amount); }

    // ---- Tendering (saletendering.h) -----------------------------------
    /// The drawer and receipt used at completion, and the card terminal for
    /// card tenders when card processing is on (null: card tenders refused).
    void setTenderDevices(CashDrawer* drawer, InvoiceReceipts* receipts, CardPaymentRequests* card)
    {
        m_tender.setDevices(drawer, receipts, card);
    }

    void NetTotalKey() { m_tender.NetTotalKey(); }         // cmdNetTotal
    void PaymentDueKey() { m_tender.PaymentDueKey(); }     // cmdDue
    void CashKey() { m_tender.CashKey(); }                 // cmdCash
    void NoteKey(int index) { m_tender.NoteKey(index); }   // cmdNote(0..3)
    void CardKey() { m_tender.CardKey(); }                 // cmdCard
    void CouponKey() { m_tender.CouponKey(); }             // cmdCoupon
    void LayawayKey() { m_tender.LayawayKey(); }           // cmdLayaway
    void CashBackKey() { m_tender.CashBackKey(); }         // cmdCashBack
    void DiscountKey() { m_tender.DiscountKey(); }         // cmdDiscount
    void PercentKey() { m_tender.PercentKey(); }           // cmdPercent
    void CreditChargeKey() { m_tender.CreditChargeKey(); } // cmdCreditCharge

    /// The keypad's Enter for the tender actions 27-30, 32, 33.
    void TenderKeypadReturn(int action, double value) { m_tender.TenderKeypadReturn(action, value); }
    /// The keypad's percent Enter: a discount in per cent (action 29).
    void SKeypadPercentageReturn() { m_tender.SKeypadPercentageReturn(); }

    /// The offers, then the taxes, of the open invoice into the grid,
    /// OfferTotal and TotalTax. False when an engine failed (reported).
    bool CalculateOfferAndTaxes() { return m_tender.CalculateOfferAndTaxes(); }
    void UpdatePaymentDue() { m_basket.updatePaymentDue(); }
    /// Shows what is still due, or completes the sale. True when completed.
    bool FinalizePayment() { return m_tender.FinalizePayment(); }
    /// Writes the sale's figures into its invoice row (and a layaway onto
    /// the customer's account). A failure is shown and logged, QueryFailed
    /// is set and false returned.
    bool SaveInvoiceTotals() { return m_tender.SaveInvoiceTotals(); }
    /// A card request is out and its outcome not yet in: nothing may change
    /// or leave the sale meanwhile.
    bool cardRequestWaiting() const { return m_tender.cardRequestWaiting(); }
    /// The sale's money values as its invoice records them.
    InvoiceTotals invoiceTotals() const { return m_basket.totals(); }

    // ---- Line operations (salelineops.cpp) -----------------------------
    /// The grid row the cashier touched, for Void; -1 (none) means the first.
    void SelectRow(int row) { m_selectedRow = row; }
    /// Takes back the selected row: a line (in one transaction, its stock
    /// returned) or a tender or adjustment row (on screen only).
    void Void();
    /// Parks the open sale in the database (one transaction) and clears the
    /// screen; only one sale can be suspended.
    void Suspend();
    /// Brings the suspended sale back when no sale is open.
    void Resume();
    /// Abandons the open sale after a confirmation, in one transaction.
    void Cancel();
    void NoSale();
    /// Prints the receipt of the last invoice (the Receipts of
    /// setTenderDevices).
    void Receipt();
    /// Leaves for the main menu unless a sale is open.
    void Home();
    /// The one suspended sale of this till (0 when none).
    qint64 suspendedInvoiceId() const { return m_suspendedInvoiceId; }
    /// Picks up the sale an earlier run of this till left suspended (at load).
    void FindSuspendedSale();
    /// Puts back on screen the sale this till had open when the program
    /// last stopped without finishing it (a crash, a power cut), at load.
    /// True when a sale was resumed.
    bool ResumeUnfinishedSale();

signals:
    /// Any displayed state changed (labels, captions, modes, tender keys).
    void changed();
    /// The numeric keypad should be shown (KeypadTarget is already set).
    void keypadRequested();
    /// Items mode: the items page should open for a department.
    void itemsPageRequested(const QString& departmentName);
    /// Home: the main menu should be shown and the sales screen hidden.
    void mainMenuRequested();

private:
    /// True, with the message, while a card request waits for its answer.
    bool cardBusy() { return m_tender.cardBusy(); }
    void resetAfterCode();
    void finishCode();
    void typedDepartmentLine(int department);
    void reportFailure(const DbError& e, const QString& shown);
    void voidLine(int index);
    void askKeypad(int action);

    TillContext& m_till;
    Keypad& m_keypad;
    SalePresenter m_view;
    SaleEntry m_entry;
    Basket m_basket;
    SaleTendering m_tender;
    /// The one suspended sale (0 when none).
    qint64 m_suspendedInvoiceId = 0;
    int m_selectedRow = -1;
};
