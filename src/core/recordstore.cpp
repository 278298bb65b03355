/*
 * Wraps database calls for derived stores so that a DbError never escapes them. The error is
 * reported through db.reportFailure and turned into an empty result, nullopt or false.
 */
#include "core/recordstore.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/tillcontext.h"

Rows RecordStore::list(const QString& sql, const QVariantList& params)
{
    try {
        return m_till.db.query(sql, params);
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        // Looks the same as a query that matched nothing; load tells the two apart.
        return {};
    }
}

std::optional<Row> RecordStore::load(const QString& sql, const QVariantList& params)
{
    try {
        const Rows rows = m_till.db.query(sql, params);
        return rows.isEmpty() ? Row() : rows.first();
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        // nullopt means the query failed, while an empty Row means it ran and found nothing.
        return std::nullopt;
    }
}

bool RecordStore::validate(std::initializer_list<Check> checks)
{
    for (const Check& c : checks) {
        // Checks run in the order given and stop at the first failure, so only one message is
        // shown.
        if (!c.ok) {
            m_till.messages.ShowError(c.message);
            return false;
        }
    }
    return true;
}

bool RecordStore::write(const std::function<void(Database&)>& work)
{
    try {
        Transaction transaction(m_till.db);
        // commit() is reached only when work returns normally. Only DbError is caught here, so any
        // other exception from work propagates uncommitted.
        work(m_till.db);
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return false;
    }
}

bool RecordStore::confirm(const QString& question)
{
    return m_till.messages.AskConfirm(question) == Messages::Yes;
}
