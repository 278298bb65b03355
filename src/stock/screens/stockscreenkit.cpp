/*
 * Builds the small widgets and input helpers that the stock screens share: a drawn barcode key, a
 * barcode request to the numeric keypad, a smaller key style, a key filter for the scanner, and a
 * date button with a pop-up calendar. The barcode key's objectName "cmdBarcode" links
 * barcodeKeypadButton to useSmallerKeys, which skips that key. A DatePicker is a pair of widget
 * pointers owned by the parent widget, so copies of it in the connected lambdas all refer to the
 * same button and calendar.
 */
#include "stock/screens/stockscreenkit.h"

#include "core/keypad.h"
#include "core/screens/screenregistry.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace StockScreenKit {

QIcon barcodeIcon()
{
    // The bars start at x=4, and each is followed by a 2-pixel gap; the eleven widths add up to
    // 19, so the last bar ends at x=43, inside the 48-pixel picture.
    QPixmap picture(48, 32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    int x = 4;
    for (const int w : {2, 1, 3, 1, 2, 2, 1, 3, 1, 2, 1})
        p.fillRect(x, 4, w, 24, Qt::black), x += w + 2;
    return QIcon(picture);
}

QPushButton* barcodeKeypadButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("cmdBarcode"));
    b->setIcon(barcodeIcon());
    b->setIconSize(QSize(48, 32));
    b->setAccessibleName(QStringLiteral("Barcode keypad"));
    // The fixed 48px height matches the icon height plus nothing else, since padding is 0, so the
    // key keeps its size when useSmallerKeys restyles the other keys.
    b->setStyleSheet(QStringLiteral("min-height: 48px; max-height: 48px; min-width: 64px; padding: 0px;"));
    return b;
}

void askKeypadBarcode(Keypad& keypad, int target, ScreenRegistry& screens)
{
    // The reset comes before the new target is set, so nothing from an earlier keypad request
    // carries over into this barcode entry.
    keypad.ResetKeypad();
    keypad.KeypadTarget = target;
    keypad.Ask({QStringLiteral("Barcode"), false});
    screens.show(QStringLiteral("frmSmallKeypad"));
}

void useSmallerKeys(QWidget* screen)
{
    // Unnamed buttons are left alone as well as the barcode key; only named keys get the "widekey"
    // role.
    for (QPushButton* b : screen->findChildren<QPushButton*>())
        if (b->objectName() != QLatin1String("cmdBarcode") && !b->objectName().isEmpty())
            b->setProperty("role", QStringLiteral("widekey"));
}

bool scannerKeys(QEvent* event, const std::function<void(QChar)>& key)
{
    // Any event other than a key press returns false, so the control handles it as usual.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
        key(QLatin1Char('\n'));
        return true;
    }
    const QString text = press->text();
    // Tab, Escape and the like keep their usual meaning.
    if (text.isEmpty() || (text.size() == 1 && !text.at(0).isPrint() && text.at(0) != QLatin1Char('\n')))
        return false;
    for (const QChar c : text)
        key(c == QLatin1Char('\r') ? QLatin1Char('\n') : c);
    return true;
}

void DatePicker::show(const QDate& day) const
{
    // An invalid day clears the button text but keeps the calendar's last selected date.
    button->setText(day.isValid() ? day.toString(QStringLiteral("d/M/yyyy")) : QString());
    if (day.isValid())
        calendar->setSelectedDate(day);
}

DatePicker datePicker(QWidget* parent, const QString& buttonName, const QString& calendarName,
                      const std::function<void(const QDate&)>& picked)
{
    DatePicker d;
    d.button = new QPushButton(parent);
    d.button->setObjectName(buttonName);
    d.calendar = new QCalendarWidget(parent);
    d.calendar->setObjectName(calendarName);
    // As a Qt::Popup, the calendar closes when the user clicks outside it; it is moved to just
    // below the button's bottom-left corner each time it opens.
    d.calendar->setWindowFlags(Qt::Popup);
    d.calendar->hide();
    // The lambdas capture the pointer pair by value, and `parent` is the context object, so the
    // connections are dropped when the parent is destroyed.
    QObject::connect(d.button, &QPushButton::clicked, parent, [d] {
        d.calendar->move(d.button->mapToGlobal(QPoint(0, d.button->height())));
        d.calendar->show();
    });
    QObject::connect(d.calendar, &QCalendarWidget::clicked, parent, [d, picked](const QDate& day) {
        // The button text is updated and the calendar hidden before `picked` runs, so the callback
        // sees the picker already closed.
        d.show(day);
        d.calendar->hide();
        picked(day);
    });
    return d;
}

} // namespace StockScreenKit
