#pragma once

#include "core/recordstore.h"

#include <optional>

/// One of the four currency-note keys of the sales screen: its caption and
/// its value in whole pounds (as the screen shows it, "" for none).
struct CurrencyNote {
    int noteid = 1;
    QString description;
    QString value;
};

/// The note table behind the currency note screen: list, load one, and
/// save after the confirmation and the checks, announcing the change so the
/// sales screen's note keys follow at once.
class NoteStore : public RecordStore {
public:
    static constexpr int NoteCount = 4;

    using RecordStore::RecordStore;

    /// Every stored note, by key number.
    Rows List();

    struct Loaded {
        CurrencyNote note;
        /// Whether the key has a row, so Save updates it rather than inserting.
        bool rowExists = false;
    };
    /// Note `noteid` (1..4); empty fields when it has no row. Nothing (the
    /// failure shown and logged) when it cannot be read.
    std::optional<Loaded> Load(int noteid);

    /// Asks "Are you sure to save this description ?", checks the fields,
    /// then updates or inserts the row. True when saved.
    bool Save(const CurrencyNote& note, bool rowExists);

    /// The keypad's value as whole pounds: typed 2000 (20.00) gives "20",
    /// an amount under half a pound gives "" (no value).
    static QString ValueText(double keypadValue);
};
