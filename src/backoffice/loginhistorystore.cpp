/*
 * Lists one day's logins for the Login History screen, optionally for one staff name. Names
 * supplies the choices that Find takes.
 */
#include "backoffice/loginhistorystore.h"

#include "core/database.h"
#include "core/tillcontext.h"

namespace
{
// Ends with "startdate=? " so callers append either an order clause or "and staff=?". Any
// loginstatus other than 0, 1 or 2 shows as 'None'.
const QString Columns = QStringLiteral(
    "select id, staff, startdate, starttime, enddate, endtime, "
    "case loginstatus when 0 then 'Not Logged Out' when 1 then 'Logged Out' when 2 then 'Closed' else 'None' end "
    "as status from loginhistory where startdate=? ");
}

QStringList LoginHistoryStore::Names()
{
    // "All" leads the list because Find treats it as "no staff filter".
    QStringList out{QStringLiteral("All"), QStringLiteral("Administrator")};
    for (const Row& r : list(QStringLiteral("select displayname from staff where firstname <> 'temp' and "
                                            "displayname is not null order by staffid")))
        out << r.text(QStringLiteral("displayname"));
    return out;
}

Rows LoginHistoryStore::Find(const QDate& day, const QString& name)
{
    if (name == QLatin1String("All"))
        return list(Columns + QStringLiteral("order by id asc"), {day});
    return list(Columns + QStringLiteral("and staff=? order by id asc"), {day, name});
}
