#pragma once

#include <QDate>
#include <QIcon>
#include <QString>
#include <functional>

class Keypad;
class QCalendarWidget;
class QEvent;
class ScreenRegistry;
class QPushButton;
class QWidget;

/// Pieces the stock screens share: the barcode keypad key, the scanner's
/// keys, and a date button with its pop-up calendar.
namespace StockScreenKit {
/// The barcode key's picture: a few bars.
QIcon barcodeIcon();
/// The picture-only key that opens the keypad for a 4-digit barcode
/// (objectName cmdBarcode).
QPushButton* barcodeKeypadButton(QWidget* parent);

/// Opens the numeric keypad for a barcode, its Enter going to `target`.
void askKeypadBarcode(Keypad& keypad, int target, ScreenRegistry& screens);
/// Gives the screen's keys (all but the barcode key) the smaller touch key,
/// so five or six fit under a list on a 1024x768 display.
void useSmallerKeys(QWidget* screen);

/// A key press from the scanner, one character at a time; the end of a
/// code (Return, Enter or a line feed) comes as '\n'. True when the event
/// was a key with text, which the caller then keeps from the control.
bool scannerKeys(QEvent* event, const std::function<void(QChar)>& key);

/// A button showing a day as D/M/YYYY and a calendar that pops up under
/// it; a clicked day is shown, handed to `picked` and the calendar hidden.
struct DatePicker {
    QPushButton* button = nullptr;
    QCalendarWidget* calendar = nullptr;
    void show(const QDate& day) const;
};
DatePicker datePicker(QWidget* parent, const QString& buttonName, const QString& calendarName,
                      const std::function<void(const QDate&)>& picked);
} // namespace StockScreenKit
