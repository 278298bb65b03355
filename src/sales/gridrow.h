#pragma once

#include <QString>

/// One row of the sale grid: its code (a line number, "-T<taxid>",
/// "-D<offerid>", "-C", "-V", "-B", "-L", "-Q", "-R", "-S"), its description
/// and its amount text.
struct GridRow {
    QString code;
    QString description;
    QString amount;
    bool operator==(const GridRow&) const = default;
};
