#pragma once

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

/// One row of a query's result. Columns are found by name without regard to
/// letter case, so "Credit" reads column credit. Reading a column the query
/// did not return throws DbError (ask has() for an optional one).
class Row {
public:
    Row() = default;
    Row(QSharedPointer<const QHash<QString, int>> index, QVariantList values)
        : m_index(std::move(index)), m_values(std::move(values)) {}

    bool has(const QString& column) const;
    QVariant value(const QString& column) const;
    QVariant operator[](const QString& column) const { return value(column); }
    QVariant at(int i) const { return m_values.value(i); }
    int size() const { return int(m_values.size()); }

    QString text(const QString& column) const { return value(column).toString(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    qint64 integer(const QString& column) const { return value(column).toLongLong(); }
    bool isNull(const QString& column) const { return value(column).isNull(); }

private:
    QSharedPointer<const QHash<QString, int>> m_index;
    QVariantList m_values;
};

/// The rows a query returned, kept by the caller for as long as it likes.
using Rows = QList<Row>;
