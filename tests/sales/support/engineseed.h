#pragma once

#include <QString>
#include <QStringList>

class Database;

/// Writes the rows the engines read (products, offers, taxes, a basket)
/// straight into the database, for tests and benchmarks.
class EngineSeed {
public:
    explicit EngineSeed(Database& db) : m_db(db) {}

    void item(const QString& barcode, double price, const QString& description = QString(),
              const QString& category = QStringLiteral("Grocery"));
    void offer(qint64 offerid, const QString& name);
    void group(qint64 offerid, int groupno, int units, int type, double amount);
    void offerItem(qint64 offerid, int groupno, const QString& barcode, const QString& activate = QStringLiteral("Yes"));
    void tax(qint64 taxid, const QString& description, double value);
    void itemTax(const QString& barcode, qint64 taxid);
    /// A basket line with `remain` units still free.
    void basket(qint64 invoiceId, const QString& barcode, int total, int remain);
    void basket(qint64 invoiceId, const QString& barcode, int total) { basket(invoiceId, barcode, total, total); }
    /// A void of `units` as the sale screen does it: off total and remain.
    void voidUnits(qint64 invoiceId, const QString& barcode, int units);

    /// "offerid|name|activate|group;group" with group "units,type,amount,
    /// barcode+barcode"; units "x" writes the products but no group row.
    void offerSpec(const QString& spec);

private:
    void exec(const QString& sql, const QVariantList& params);
    Database& m_db;
};
