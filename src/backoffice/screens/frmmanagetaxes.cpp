/*
 * Links taxes to one product. The caller names the product through SetItemTax and
 * SetItemDescription. The grid lists every tax from the ItemTaxStore member at each show, while
 * the Tax combo lists the product's own taxes. Add links the tax selected in the grid, Delete
 * unlinks the combo's current entry, and either one refreshes the combo on success.
 */
#include "backoffice/screens/frmmanagetaxes.h"

#include "core/querytablemodel.h"
#include "core/tillcontext.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

frmManageTaxes::frmManageTaxes(TillContext& till, ScreenRegistry& screens, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmManageTaxes"), QStringLiteral("Manage Taxes"), screens, parent),
      m_store(till)
{
    m_model = new QueryTableModel({{QStringLiteral("Tax ID"), QStringLiteral("taxid"), ColumnSpec::Format::Integer},
                                   {QStringLiteral("Description"), QStringLiteral("description")},
                                   {QStringLiteral("Value"), QStringLiteral("value")}},
                                  this);
    flexGridManageTax = addListGrid(QStringLiteral("flexGridManageTax"), m_model);
    cmbTaxes = addChoice(QStringLiteral("cmbTaxes"), QStringLiteral("Tax"), {});
    txtDescription = addField(QStringLiteral("txtDescription"), QStringLiteral("Item"), Entry::Plain);
    // Read-only, because the description comes from SetItemDescription.
    txtDescription->setReadOnly(true);
    connect(addButton(QStringLiteral("cmdAdd"), QStringLiteral("Add")), &QPushButton::clicked, this,
            &frmManageTaxes::cmdAdd_Click);
    connect(addButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete")), &QPushButton::clicked, this,
            &frmManageTaxes::cmdDelete_Click);
    // Close hides this screen only.
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            &QWidget::hide);
}

void frmManageTaxes::showEvent(QShowEvent* event)
{
    // Taxes made since the last visit are listed too.
    LoadTaxes();
    MaintenanceForm::showEvent(event);
}

void frmManageTaxes::SetItemTax(const QString& bcode, qint64 product)
{
    m_barcode = bcode;
    m_itemcode = product;
    // The combo is refreshed right away, so it matches the new product before the form is shown.
    RefreshItemTax();
}

void frmManageTaxes::SetItemDescription(const QString& description)
{
    txtDescription->setText(description);
}

void frmManageTaxes::LoadTaxes()
{
    m_model->setRows(m_store.LoadTaxes());
}

void frmManageTaxes::RefreshItemTax()
{
    cmbTaxes->clear();
    cmbTaxes->addItems(m_store.RefreshItemTax(m_itemcode));
}

qint64 frmManageTaxes::chosenTaxid() const
{
    // The grid allows a single row; with none selected the id is 0, and the store receives 0.
    const QModelIndexList rows = flexGridManageTax->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return 0;
    return m_model->rowAt(rows.first().row()).integer(QStringLiteral("taxid"));
}

void frmManageTaxes::cmdAdd_Click()
{
    // The product's list is refreshed only when the store reports success.
    if (m_store.Add(m_itemcode, m_barcode, chosenTaxid()))
        RefreshItemTax();
}

void frmManageTaxes::cmdDelete_Click()
{
    // Unlinks by the combo's text, not by a tax id.
    if (m_store.Delete(m_itemcode, cmbTaxes->currentText()))
        RefreshItemTax();
}
