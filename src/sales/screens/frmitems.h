#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class Sale;
class SaleKey;
class ScreenRegistry;

/// The items page: the products of one department (addtopos=1) on 35
/// buttons, cmdItem(0)..cmdItem(34) in rows of four. Touching one sells it
/// on the sales screen as if it had been scanned. Each button shows the
/// product's price under its name. It opens itself when the sale asks for a
/// department's items (items mode).
class frmItems : public QWidget {
    Q_OBJECT

public:
    frmItems(Sale& sale, ScreenRegistry* screens, QWidget* parent = nullptr);

    /// Fills the buttons with the department's products.
    void LoadItems(const QString& departmentName);
    const QStringList& barcodes() const { return m_barcodes; }

private:
    void backToSales();

    Sale& m_sale;
    ScreenRegistry* m_screens;
    QList<SaleKey*> cmdItem;
    QStringList m_barcodes;
};
