#pragma once

#include <QString>

/// The customer pole display: two lines of 20 characters. Each routine is
/// one complete exchange with the display; errors are silent except
/// DisplayTitle's.
class PoleDisplay {
public:
    virtual ~PoleDisplay() = default;
    /// Cursor off, clear.
    virtual void IniPoleDisplay() = 0;
    /// Clears and shows one line: a caption and an amount.
    virtual void DisplayItemOnly(const QString& item, const QString& amt1) = 0;
    /// Clears and shows two lines.
    virtual void ShowPoleTwoLines(const QString& line1item, const QString& amount1, const QString& line2item,
                                  const QString& amount2) = 0;
    /// Clears and scrolls a title on the upper line ("TERMINAL CLOSED").
    virtual void DisplayTitle(const QString& title) = 0;
};
