#pragma once

#include <QString>

class Database;

/// The sale row a void took back.
struct VoidedLine {
    qint64 saleid = 0;
    QString barcode;
    int units = 0;
    double totalamount = 0; // what the line added to the sale
};

/// The database side of voiding a line and cancelling a sale. Each call is
/// one unit of work: it opens a Transaction (joining the caller's when there
/// is one) and throws on failure, so nothing is left half-written.
class VoidCancelStore
{
public:
    explicit VoidCancelStore(Database& db) : m_db(db) {}

    /// Takes one unit count of a product back out of the invoice's working
    /// rows. Throws DbError.
    void ClearBarcode(qint64 invoiceId, const QString& bcode, int unit);

    /// Voids the live line at `position` (1 = the first line not yet voided,
    /// in the order the lines were entered): marks its sale row, takes it out
    /// of tempitems and puts its stock back. Throws DbError, also when there
    /// is no such line.
    VoidedLine VoidLine(qint64 invoiceId, int position);

    /// Puts back the stock of every live line and marks the invoice and all
    /// its lines cancelled; its offers, taxes and working rows go. Throws
    /// DbError.
    void CancelInvoice(qint64 invoiceId);

private:
    Database& m_db;
};
