#include "core/rows.h"

bool Row::has(const QString& column) const
{
    return m_index && m_index->contains(column.toLower());
}

QVariant Row::value(const QString& column) const
{
    if (!m_index)
        return {};
    const auto it = m_index->constFind(column.toLower());
    if (it == m_index->constEnd())
        return {};
    return m_values.value(*it);
}
