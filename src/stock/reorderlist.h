#pragma once

#include "core/recordstore.h"
#include "core/reportdocument.h"

#include <QList>
#include <QStringList>
#include <optional>

struct KeypadResult;

/// One line of the order list, as its grid row shows it.
struct OrderLine {
    QString barcode;
    QString description;
    qint64 stock = 0;
    /// Packs to order; starts as the product's order amount.
    QString orderQty;
    qint64 packunits = 0;
    qint64 supplier = 0;
    /// "Yes" to order, "No" to leave out.
    QString confirm = QStringLiteral("Yes");
};

/// The orders screen's work: the products due for reorder (order amount
/// above 0 and stock below least stock), products added by scanning, the
/// quantity or confirmation of a line changed, and the order note with its
/// estimated cost, for all suppliers or one. Nothing of the list is stored.
class ReorderList : public RecordStore
{
public:
    enum KeypadFieldNo { NoField = 0, OrderQtyField = 1, BarcodeField = 2 };

    using RecordStore::RecordStore;

    QList<OrderLine> rows;
    /// "All", then every supplier id met so far.
    QStringList suppliers{QStringLiteral("All")};
    /// The row Edit changes (0 based).
    int SelectedRow = 0;
    QString ScanBuffer;
    int KeypadField = NoField;

    /// Replaces the list with the products due for reorder and selects its
    /// first row. False when the query failed.
    bool GenerateList();
    /// Adds the supplier id to the supplier list unless it is there.
    void CheckSupplier(qint64 supplier);
    /// One scanned key: a line feed adds the product with the collected
    /// code, unless it is listed already. True when a row was added.
    bool ProcessBarcode(QChar key);
    /// The keypad's Enter: the typed packs into `orderQty`, or a 4-digit
    /// barcode scanned in. True when something was taken.
    bool SKeyPadReturn(const KeypadResult& result, QString* orderQty);
    /// A touched row becomes the selected row; its packs are returned.
    std::optional<QString> SelectRow(int row);
    /// Sets the selected row's packs and confirmation: a quantity above 0,
    /// or a line left out ("No"). True when changed.
    bool Edit(const QString& orderQty, const QString& confirm);

    /// The rows a printout takes: confirmed ones, of `supplier` unless "All".
    QList<OrderLine> chosenRows(const QString& supplier) const;
    /// "Please generate the list" when the list is empty.
    bool CanPrint();
    /// The order note (rptOrder): "Please generate the list" when the list
    /// is empty, "No items found" when no row is chosen.
    std::optional<ReportDocument> Print(const QString& supplier);
    /// The order note of the chosen rows, however many. Nothing when the
    /// database failed.
    std::optional<ReportDocument> document(const QString& supplier);
    /// "All", the supplier's name, or "Unknown" for an id with no supplier.
    std::optional<QString> SupplierText(const QString& supplier);
    /// The estimated total of the last note made, in pence.
    qint64 estimatedTotalPence() const { return m_totalPence; }

    /// The selected row's barcode and description for the analysis tool;
    /// "Please generate the list." when the list is empty.
    std::optional<QPair<QString, QString>> AnalysisProduct();

private:
    bool listed(const QString& barcode) const;
    qint64 m_totalPence = 0;
};
