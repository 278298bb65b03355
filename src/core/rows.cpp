#include "core/rows.h"

#include "core/database.h"

bool Row::has(const QString& column) const
{
    return m_index && m_index->contains(column.toLower());
}

QVariant Row::value(const QString& column) const
{
    if (!m_index)
        return {};
    const auto it = m_index->constFind(column.toLower());
    // A name the query does not return is a mistake in the program: reading
    // it as empty would turn it into a silent 0.
    if (it == m_index->constEnd())
        throw DbError(QStringLiteral("Column"), QStringLiteral("the result has no column %1").arg(column));
    return m_values.value(*it);
}
