#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class Database;

/// Writes many rows with few statements: "<head> values (..),(..),.." in
/// chunks, every value bound. Used for the engines' result rows.
class BulkInsert {
public:
    /// `head` is the statement up to "values" (for example "insert into
    /// invoicetaxes values"), `rowMarks` one row's placeholders ("(?,?,0)").
    /// Returns LAST_INSERT_ID of the first chunk (0 when there were no rows
    /// or the table has no auto-increment column). `tail` ends each
    /// statement (for example "on duplicate key update ..."). Throws DbError.
    static qint64 run(Database& db, const QString& head, const QString& rowMarks, const QList<QVariantList>& rows,
                      const QString& tail = QString());

    /// Rows per statement; keeps well inside the server's placeholder limit.
    static constexpr int ChunkRows = 250;
};
