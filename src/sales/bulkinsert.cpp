/*
 * Builds one multi-row insert for each chunk of ChunkRows rows, appending each row's placeholders
 * and values in order. Returns the insert id of the first chunk.
 */
#include "sales/bulkinsert.h"

#include "core/database.h"

qint64 BulkInsert::run(Database& db, const QString& head, const QString& rowMarks, const QList<QVariantList>& rows,
                       const QString& tail)
{
    qint64 firstId = 0;
    for (qsizetype start = 0; start < rows.size(); start += ChunkRows) {
        // With 600 rows the chunks are 0–249, 250–499 and 500–599, which makes three statements.
        const qsizetype end = qMin(rows.size(), start + ChunkRows);
        QString sql = head;
        sql += QLatin1Char(' ');
        QVariantList params;
        for (qsizetype i = start; i < end; ++i) {
            if (i > start)
                sql += QLatin1Char(',');
            sql += rowMarks;
            params += rows.at(i);
        }
        if (!tail.isEmpty())
            sql += QLatin1Char(' ') + tail;
        const qint64 id = db.insert(sql, params);
        if (start == 0)
            firstId = id;
    }
    return firstId;
}
