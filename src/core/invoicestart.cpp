#include "core/invoicestart.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

bool CreateInvoice(TillContext& till)
{
    Session& s = till.session;
    if (s.InvoiceOpen)
        return true;
    const QDateTime now = till.clock.now();
    s.QueryFailed = 0;
    try {
        // The id comes from this connection's LAST_INSERT_ID(), so two tills
        // never read each other's invoice.
        // The invoice and the till that opened it are written together, so
        // after a crash this till finds its unfinished sale again.
        Transaction work(till.db);
        const qint64 id = till.db.insert(QStringLiteral("insert into invoice(date,starttime,staff) values(?, ?, ?)"),
                                         {now.date(), now.time(), s.CurrentStaff});
        if (id <= 0) {
            till.messages.ShowError(QStringLiteral("There is a problem on creating invoice"));
            return false;
        }
        till.db.ExecuteSql(QStringLiteral("insert into invoicetill(invoiceid,till) values(?, coalesce(?, ''))"), {id, s.TillName});
        work.commit();
        s.CurrentInvoiceId = id;
        s.InvoiceOpen = true;
        return true;
    } catch (const DbError& e) {
        till.db.reportQueryFailure(e, e.text());
        return false;
    }
}
