#pragma once

#include "sales/cardpaymentrequests.h"
#include "sales/invoicetotals.h"
#include "sales/salegridmodel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class CashDrawer;
class DbError;
class Keypad;
class PoleDisplay;
class InvoiceReceipts;
struct TillContext;

/// The product found by the last scan.
struct SaleItem {
    QString barcode; // the code it was found by
    QString description;
    QString category;
    double unitprice = 0;
    double costprice = 0; // of one pack
    int packunits = 1;
};

/// One product button of the items page.
struct SaleItemButton {
    QString barcode;
    QString description;
    double unitprice = 0; // shown on the button beside the description
};

/// The sale in progress at the till, without any widget: the entry state of
/// the sales screen, the sale's money values, its customer, the sale grid
/// (as an item model) and the two display labels. The sales screen turns
/// each key into one call here and redraws itself on changed().
///
/// Item entry lives in sale.cpp; tendering and the line operations add their
/// methods in the marked sections below, with their code in
/// saletendering.cpp and salelineops.cpp.
class Sale : public QObject, public InvoiceTotals, public CardPaymentOutcomes {
    Q_OBJECT

public:
    static constexpr int DepartmentCount = 25;
    static constexpr int NoteCount = 4;
    static constexpr int ItemButtonCount = 35;
    /// PendingKeypadAction of a reduced price for the scanned product.
    static constexpr int ReducedPriceAction = 31;
    static constexpr int LineFeed = 10;

    Sale(TillContext& till, PoleDisplay& pole, Keypad& keypad, QObject* parent = nullptr);
    ~Sale() override;

    TillContext& till() { return m_till; }
    PoleDisplay& pole() { return m_pole; }
    Keypad& keypad() { return m_keypad; }
    SaleGridModel& grid() { return m_grid; }
    const SaleGridModel& grid() const { return m_grid; }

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
    void EnableTenderButtons();
    void DisableTenderButtons();
    bool tenderButtonsEnabled() const { return m_tenderButtonsEnabled; }
    bool cashBackKeyEnabled() const { return m_cashBackKeyEnabled; }

    /// Opens the invoice if needed and drops any surcharge and discount, as
    /// before every new line. False (nothing to add) when the invoice could
    /// not be created.
    bool OpenSaleForNewLine();
    /// Drops the card surcharge and the discount, rows and all, as any change
    /// to the basket does; NetTotal is then SubTotal.
    void DropAdjustments();
    /// Writes an item line for the current item at `price` in one
    /// transaction and shows it; on failure nothing is kept and the "Code n"
    /// message is shown. True when the line was added.
    bool AddItemLine(double price, int failureCode);
    /// Writes and shows a department line (department 1..25).
    bool AddDepartmentLine(int department, double amount, int quantity);

    // ---- Display -------------------------------------------------------
    const QString& display1() const { return m_display1; }
    const QString& display2() const { return m_display2; }
    void setDisplay(const QString& caption, const QString& amount);

    // ---- Tendering -----------------------------------------------------
    // (the tender keys, NET TOTAL, Payment Due, completion: saletendering.cpp)

    /// The drawer and receipt used at completion, and the card terminal for
    /// card tenders when card processing is on (null: card tenders refused).
    void setTenderDevices(CashDrawer* drawer, InvoiceReceipts* receipts, CardPaymentRequests* card);

    void NetTotalKey();        // cmdNetTotal
    void PaymentDueKey();      // cmdDue
    void CashKey();            // cmdCash
    void NoteKey(int index);   // cmdNote(0..3)
    void CardKey();            // cmdCard
    void CouponKey();          // cmdCoupon
    void LayawayKey();         // cmdLayaway
    void CashBackKey();        // cmdCashBack
    void DiscountKey();        // cmdDiscount
    void PercentKey();         // cmdPercent
    void CreditChargeKey();    // cmdCreditCharge

    /// The keypad's Enter for the tender actions 27-30, 32, 33.
    void TenderKeypadReturn(int action, double value);
    /// The keypad's percent Enter: a discount in per cent (action 29).
    void SKeypadPercentageReturn();

    /// The offers, then the taxes, of the open invoice into the grid,
    /// OfferTotal and TotalTax. False when an engine failed (reported).
    bool CalculateOfferAndTaxes();
    void UpdatePaymentDue();
    /// Shows what is still due, or completes the sale. True when completed.
    bool FinalizePayment();
    /// Writes the sale's figures into its invoice row (and a layaway onto
    /// the customer's account). A failure is shown and logged, QueryFailed
    /// is set and false returned.
    bool SaveInvoiceTotals();
    /// The sale's money values as its invoice records them.
    InvoiceTotals invoiceTotals() const;
    /// Puts money values back (resume); PaymentDue is worked out again later.
    void restoreTotals(const InvoiceTotals& totals);

    static constexpr int CardChargeAction = 27;
    static constexpr int LayawayAction = 28;
    static constexpr int DiscountAction = 29;
    static constexpr int CardAction = 30;
    static constexpr int CouponAction = 32;
    static constexpr int CashBackAction = 33;
    static bool isTenderAction(int action);
    static QString cardUnavailableMessage();

    // ---- The card terminal's answer --------------------------------------
    /// A card request is out: until its outcome comes, nothing may change
    /// or leave the sale (its amounts were fixed when it was sent).
    bool cardRequestWaiting() const { return m_cardWaiting; }
    static QString cardBusyMessage();
    bool CardPaymentApproved(const Approval& approval) override;
    void CardPaymentRefused() override;
    void CardPaymentUnanswered() override;

private:
    /// True, with the message, while a card request waits for its answer.
    bool cardBusy();
    void cardRequestEnded();
    bool requireOpenInvoice();
    /// False, with a message, when the basket changed since NET TOTAL.
    bool requireTenderKeysOpen();
    /// The money taken already covers the sale.
    bool nothingLeftToPay() const;
    bool typedAmountOrKeypad(int action, double* amount);
    void askKeypad(int action);
    void tenderKey(int action, void (Sale::*tender)(double));
    void showTender(const QString& caption, const QString& poleCaption, double amount);
    void cardTender(double amount);
    void couponTender(double amount);
    void layawayTender(double amount);
    void cardChargeTender(double amount);
    void cashBackTender(double amount);
    void applyDiscount();

    CashDrawer* m_drawer = nullptr;
    InvoiceReceipts* m_receipts = nullptr;
    CardPaymentRequests* m_card = nullptr;
    bool m_cardWaiting = false;

public:

    // ---- Line operations -----------------------------------------------
    // (Void, Suspend, Resume, Cancel, No Sale, RECEIPT, Home: salelineops.cpp)
    /// The grid row the cashier touched, for Void; -1 (none) means the first.
    void SelectRow(int row);
    int SelectedRow = -1;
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
    /// Picks up the sale an earlier run of this till left suspended (at load).
    void FindSuspendedSale();
    /// Puts back on screen the sale this till had open when the program
    /// last stopped without finishing it (a crash, a power cut), at load.
    /// True when a sale was resumed.
    bool ResumeUnfinishedSale();

    // ---- Entry state ---------------------------------------------------
    QString barcode;
    double SaleKeypadAmount = 0;
    int saleunits = 1; // 16-bit on the screen: at most 32767
    double salepercent = 0;
    int LineCount = 0;
    int PendingKeypadAction = 0;
    bool PriceInquiryMode = false;
    bool StockInquiryMode = false;
    bool PriceReductionMode = false;
    bool ItemsMode = false;
    QStringList DepartmentNames;
    int LastDepartment = 0;
    double LastDepartmentAmount = 0;
    SaleItem CurrentItem;

    // ---- Customer and notes --------------------------------------------
    qint64 SaleCustomerId = 0;
    double CustomerCredit = 0;
    double CustomerCreditLimit = 0;
    std::array<int, NoteCount> NoteValues{};
    QStringList NoteCaptions;

    /// The one suspended sale (0 when none).
    qint64 SuspendedInvoiceId = 0;

    // ---- Money (pounds) ------------------------------------------------
    // SubTotal, NetTotal, DiscountAmount, CardCharge, OfferTotal, TotalTax,
    // CashPaid, Card, CouponPaid, LayawayAmount, Cashback and PaymentDue are
    // the InvoiceTotals this sale carries; the card terminal's pending values:
    double TempCard = 0;
    double TempCashback = 0;

    static QStringList defaultDepartmentNames();

    /// The house message for a failed unit of work, with its code.
    static QString unexpectedError(int code);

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
    void scanModesOff();
    void resetAfterCode();
    void finishCode();
    void setKeypadAmount(double pounds);
    void typedDepartmentLine(int department);
    void reportFailure(const DbError& e, const QString& shown);
    void voidLine(int index);

    TillContext& m_till;
    PoleDisplay& m_pole;
    Keypad& m_keypad;
    SaleGridModel m_grid;
    QString m_display1 = QStringLiteral("SUB TOTAL");
    QString m_display2 = QStringLiteral("0.00");
    bool m_tenderButtonsEnabled = false;
    bool m_cashBackKeyEnabled = false;
};
