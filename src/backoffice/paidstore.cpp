/*
 * Records money put into or taken out of the till. The confirmation comes first, then the checks
 * on amount and description, then the insert through write(). Only after the insert succeeds do
 * the `stored` callback and the drawer run.
 */
#include "backoffice/paidstore.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "devices/cashdrawer.h"

bool PaidStore::Record(Mode mode, const QString& amountText, const QString& description,
                       const std::function<void()>& stored)
{
    if (!confirm(QStringLiteral("Are you sure to save this record ?")))
        return false;
    bool isNumber = false;
    const double amount = amountText.toDouble(&isNumber);
    // Each pair is a condition and the message shown when it fails. "0.00", "abc", "0" and "-5"
    // fail the amount check, while "5" passes.
    if (!validate({{amountText != QLatin1String("0.00") && isNumber && amount > 0,
                    QStringLiteral("Please enter valid amount")},
                   {!description.isEmpty(), QStringLiteral("Please enter description")}}))
        return false;
    const QDateTime at = m_till.clock.now();
    const bool written = write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("insert into paidinout values(?, ?, ?, ?, ?)"),
                      {m_till.session.CurrentStaff, at, amount, description, int(mode)});
    });
    // A failed write returns here, so neither the callback nor the drawer runs.
    if (!written)
        return false;
    if (stored)
        stored();
    if (m_drawer)
        m_drawer->OpenCashDrawer();
    return true;
}
