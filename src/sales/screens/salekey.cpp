#include "sales/screens/salekey.h"

#include <QStyleOptionButton>
#include <QStylePainter>

SaleKey::SaleKey(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setMinimumHeight(MinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Touch keys never take the focus, so the scanner's keys reach the screen.
    setFocusPolicy(Qt::NoFocus);
}

QSize SaleKey::sizeHint() const
{
    return {80, MinimumHeight};
}

QSize SaleKey::minimumSizeHint() const
{
    return {48, MinimumHeight};
}

void SaleKey::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = rect().adjusted(4, 2, -4, -2);
    p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(), QPalette::ButtonText);
}
