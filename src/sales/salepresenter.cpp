/*
 * Holds the two display strings and the flags for the tender and Cash Back keys. The setters emit
 * changed() so the screen redraws, and showLine and showTender also write to the pole display.
 */
#include "sales/salepresenter.h"

#include "core/formatting.h"
#include "devices/poledisplay.h"

void SalePresenter::setDisplay(const QString& caption, const QString& amount)
{
    m_display1 = caption;
    m_display2 = amount;
    emit changed();
}

void SalePresenter::showTyped(double pounds)
{
    // Typing clears the caption, so only the amount shows.
    m_display1.clear();
    m_display2 = Fmt::Money(pounds);
    emit changed();
}

void SalePresenter::showLine(const QString& text, const QString& amount, double subTotal)
{
    setDisplay(text, amount);
    m_pole.ShowPoleTwoLines(text, amount, QStringLiteral("Sub Total"), Fmt::Money(subTotal));
}

void SalePresenter::showTender(const QString& caption, const QString& poleCaption, double amount)
{
    setDisplay(caption, Fmt::Money(amount));
    m_pole.DisplayItemOnly(poleCaption, Fmt::Money(amount));
}

void SalePresenter::enableTenderKeys()
{
    m_tenderKeysEnabled = true;
    emit changed();
}

void SalePresenter::disableTenderKeys()
{
    // When the keys are already off, there is no signal and no redraw.
    if (!m_tenderKeysEnabled)
        return;
    m_tenderKeysEnabled = false;
    emit changed();
}

void SalePresenter::setCashBackKeyEnabled(bool on)
{
    // Emits no changed() signal.
    m_cashBackKeyEnabled = on;
}
