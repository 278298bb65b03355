#pragma once

#include "sales/saleentry.h"

#include <QDate>
#include <QList>
#include <optional>

class Database;

/// One product button of the items page.
struct SaleItemButton {
    QString barcode;
    QString description;
    double unitprice = 0; // shown on the button beside the description
};

/// A customer found for the sale.
struct SaleCustomer {
    qint64 customerid = 0;
    double credit = 0;
    double creditlimit = 0;
};

/// The sale's own statements: the product a scan finds, the line rows an
/// item or a department key writes, the customer attached to the invoice,
/// and the department, note and items-page keys read from the catalogue.
/// Every method throws DbError; a write that fails leaves nothing behind.
class LineStore {
public:
    explicit LineStore(Database& db) : m_db(db) {}

    /// The product of a code with its stock as text; none when no product
    /// has it.
    std::optional<SaleItem> FindItem(const QString& code, QString* stock = nullptr);

    /// An item line in one transaction: the sale row, the count of the code
    /// on the invoice (tempitems) and the stock taken off.
    void InsertItemLine(qint64 invoiceId, const SaleItem& item, double price, int units, double lineTotal,
                        const QDate& date);
    /// A department line (barcode '0').
    void InsertDepartmentLine(qint64 invoiceId, const QString& department, double amount, int quantity,
                              double lineTotal, const QDate& date);

    /// The customer of a loyalty card, attached to the invoice; none when no
    /// customer has the card.
    std::optional<SaleCustomer> AttachCustomerByCard(qint64 invoiceId, const QString& card);
    /// The customer with this id, attached to the invoice; none when there is
    /// no such customer.
    std::optional<SaleCustomer> AttachCustomer(qint64 invoiceId, qint64 customerid);

    /// An approved card payment (and cash back) written into the invoice row
    /// at once.
    void SaveCardPayment(qint64 invoiceId, double card, double cashback);

    /// The department (category) rows as (id, name), and the note rows as
    /// (id, caption, value), as stored.
    struct Department {
        qint64 id;
        QString name;
    };
    struct Note {
        qint64 id;
        QString caption;
        int value;
    };
    QList<Department> Departments();
    QList<Note> Notes();
    /// The first products of a department marked for the items page.
    QList<SaleItemButton> ItemButtons(const QString& departmentName, int count);

private:
    Database& m_db;
};
