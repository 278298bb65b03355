#pragma once

#include <QString>
#include <QStringList>
#include <array>

struct SaleSnapshot;

/// The product found by the last scan.
struct SaleItem {
    QString barcode; // the code it was found by
    QString description;
    QString category;
    double unitprice = 0;
    double costprice = 0; // of one pack
    int packunits = 1;
    bool operator==(const SaleItem&) const = default;
};

/// What the cashier is in the middle of typing or scanning on the sales
/// screen, without the database or the money of the sale: the scanner's
/// buffer, the amount typed in pence, the quantity and percentage typed
/// before a key, the keypad action waiting for its Enter, the scan modes, the
/// last department sold and the product waiting for a reduced price. Also
/// the captions and values of the department and note keys.
class SaleEntry {
public:
    static constexpr int DepartmentCount = 25;
    static constexpr int NoteCount = 4;
    static constexpr int MaxUnits = 32767;

    SaleEntry();

    static QStringList defaultDepartmentNames();
    static QStringList defaultNoteCaptions();
    static std::array<int, NoteCount> defaultNoteValues();

    // ---- Scanner buffer ---------------------------------------------------
    const QString& code() const { return m_barcode; }
    void appendToCode(QChar c) { m_barcode.append(c); }
    void setCode(const QString& code) { m_barcode = code; }
    void clearCode() { m_barcode.clear(); }

    // ---- Typed amount, quantity and percentage ----------------------------
    double typedAmount() const { return m_typedAmount; }
    void setTypedAmount(double pounds) { m_typedAmount = pounds; }
    int units() const { return m_units; }
    double percent() const { return m_percent; }
    /// One digit typed; amounts are typed in pence, kept whole so that
    /// 1, 2, 5 is exactly 1.25. Digits beyond ten are ignored.
    void digit(int d);
    void doubleZero();
    void backspace();
    enum class Times { Units, Reset, TooMany };
    /// "X": the typed amount, read as whole units, becomes the quantity of the
    /// next line (Units); nothing typed resets it to 1 (Reset); more than
    /// MaxUnits is refused and nothing changes (TooMany).
    Times times();
    /// "%": the typed amount becomes the percentage (true); with nothing typed
    /// the percentage is cleared (false).
    bool takePercent();
    /// Forgets the typed amount and quantity (a line was added or refused).
    void clearTyped();
    /// Forgets the typed amount and percentage (an adjustment was made).
    void clearTypedAndPercent();
    /// "C": amount, percentage and quantity all forgotten.
    void clear();
    /// The quantity back to 1, the typed amount kept.
    void resetUnits() { m_units = 1; }

    // ---- The keypad's pending action --------------------------------------
    int pendingAction() const { return m_pendingAction; }
    void setPendingAction(int action) { m_pendingAction = action; }

    // ---- Scan modes -------------------------------------------------------
    bool priceInquiry() const { return m_priceInquiry; }
    bool stockInquiry() const { return m_stockInquiry; }
    bool priceReduction() const { return m_priceReduction; }
    bool itemsMode() const { return m_itemsMode; }
    void startPriceInquiry() { m_priceInquiry = true; }
    void startStockInquiry() { m_stockInquiry = true; }
    /// Switches price reduction on or off; a product waiting for its reduced
    /// price must be scanned again either way. True when now on.
    bool togglePriceReduction();
    void endPriceReduction() { m_priceReduction = false; }
    void toggleItemsMode() { m_itemsMode = !m_itemsMode; }
    void setItemsMode(bool on) { m_itemsMode = on; }
    void scanModesOff();

    // ---- The product of the last scan -------------------------------------
    const SaleItem& item() const { return m_item; }
    void setItem(const SaleItem& item) { m_item = item; }
    /// The product no longer waits for anything (a reduced price refused).
    void forgetItem() { m_item.barcode.clear(); }

    // ---- The last department sold -----------------------------------------
    int lastDepartment() const { return m_lastDepartment; }
    double lastDepartmentAmount() const { return m_lastDepartmentAmount; }
    void rememberDepartment(int department, double amount);

    // ---- Keys -------------------------------------------------------------
    const QStringList& departmentNames() const { return m_departmentNames; }
    void setDepartmentNames(const QStringList& names) { m_departmentNames = names; }
    const QStringList& noteCaptions() const { return m_noteCaptions; }
    const std::array<int, NoteCount>& noteValues() const { return m_noteValues; }
    void setNotes(const QStringList& captions, const std::array<int, NoteCount>& values);

    /// Back to a new sale's entry (the keys and the items mode stay). A
    /// pending action that belonged to the ended sale's tender is dropped by
    /// the caller, which knows the tender actions.
    void endSale();

    void fill(SaleSnapshot& s) const;

private:
    QString m_barcode;
    double m_typedAmount = 0;
    int m_units = 1; // 16-bit on the screen: at most 32767
    double m_percent = 0;
    int m_pendingAction = 0;
    bool m_priceInquiry = false;
    bool m_stockInquiry = false;
    bool m_priceReduction = false;
    bool m_itemsMode = false;
    SaleItem m_item;
    int m_lastDepartment = 0;
    double m_lastDepartmentAmount = 0;
    QStringList m_departmentNames;
    QStringList m_noteCaptions;
    std::array<int, NoteCount> m_noteValues{};
};
