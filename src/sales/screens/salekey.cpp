/*
 * Sets up the sales touch key with a fixed minimum height and no focus, and with size hints of 80
 * wide, narrowing to MinimumSide.
 */
#include "sales/screens/salekey.h"

SaleKey::SaleKey(const QString& caption, QWidget* parent) : TouchKey(caption, parent)
{
    setMinimumHeight(MinimumHeight);
    setFocusPolicy(Qt::NoFocus);
}

QSize SaleKey::sizeHint() const
{
    return {80, MinimumHeight};
}

QSize SaleKey::minimumSizeHint() const
{
    return {MinimumSide, MinimumHeight};
}
