#pragma once

#include "core/recordstore.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <optional>

/// The shop-wide settings (table sysdatatext, one row per key) as the
/// settings screen reads and writes them. Each frame of the screen saves its
/// keys together, in one transaction: the first save of a key inserts its
/// row, later ones update it. The checks the screen runs before a save are
/// here too, each giving the message to show or an empty text.
class SettingsStore : public RecordStore
{
public:
    using KeyValues = QList<QPair<QString, QString>>;

    using RecordStore::RecordStore;

    /// The value in force for a key that has no row (what start-up assumes).
    static QString valueInForce(const QString& key);

    /// Every stored key and its value. Nothing (the failure shown and
    /// logged) when the table cannot be read.
    std::optional<QHash<QString, QString>> Stored();

    /// Writes the keys in the order given, in one transaction, and announces
    /// the change. False (nothing written, the failure shown) when one fails.
    bool Save(const KeyValues& keys);

    /// The checks, as a message or an empty text when the value is good.
    static QString checkPort(const QString& text);
    static QString checkIpAddress(const QString& text);
    static QString checkDrawerCode(const QString& text);
    static QString checkTillFloat(const QString& text);
};
