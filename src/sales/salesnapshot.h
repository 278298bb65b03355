#pragma once

#include "sales/invoicetotals.h"
#include "sales/saleentry.h"

#include <QStringList>
#include <array>

/// A read-only copy of everything the sale in progress holds, for the sales
/// screen to draw and for tests to check; changing it changes nothing.
struct SaleSnapshot : InvoiceTotals {
    // What is being typed or scanned.
    QString barcode;
    double SaleKeypadAmount = 0;
    int saleunits = 1;
    double salepercent = 0;
    int PendingKeypadAction = 0;
    bool PriceInquiryMode = false;
    bool StockInquiryMode = false;
    bool PriceReductionMode = false;
    bool ItemsMode = false;
    SaleItem CurrentItem;
    int LastDepartment = 0;
    double LastDepartmentAmount = 0;
    QStringList DepartmentNames;
    QStringList NoteCaptions;
    std::array<int, SaleEntry::NoteCount> NoteValues{};

    // The basket beyond its totals.
    int LineCount = 0;
    qint64 SaleCustomerId = 0;
    double CustomerCredit = 0;
    double CustomerCreditLimit = 0;
    /// The card payment and cash back waiting for the card terminal.
    double TempCard = 0;
    double TempCashback = 0;

    // Line operations.
    qint64 SuspendedInvoiceId = 0;
    int SelectedRow = -1;
};
