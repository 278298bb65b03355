#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class Database;
struct TillContext;

/// The one way the stock screens write: a unit of work in one transaction
/// that is either committed whole or rolled back whole. Work that finds it
/// must not go on throws Refused with the message for the person at the
/// till; a failed statement is reported with the action's own message and
/// logged with the server's text.
namespace StockWrite {
/// Ends the unit of work without writing anything; `message` is shown.
struct Refused {
    QString message;
};

/// Runs a stock update that must change exactly one product; when none
/// changed (the product was deleted meanwhile) the work is refused with
/// "Barcode not found.".
void changeStock(Database& db, const QString& sql, const QVariantList& params);

/// Runs `work` in one transaction. True when committed; false after a
/// refusal (its message shown) or a failure (`failure` shown, the failure
/// logged, QueryFailed set).
bool run(TillContext& till, const std::function<void(Database&)>& work, const QString& failure);
} // namespace StockWrite
