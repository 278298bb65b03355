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
        const qint64 id = till.db.insert(QStringLiteral("insert into invoice(date,starttime,staff) values(?, ?, ?)"),
                                         {now.date(), now.time(), s.CurrentStaff});
        if (id <= 0) {
            till.messages.ShowError(QStringLiteral("There is a problem on creating invoice"));
            return false;
        }
        s.CurrentInvoiceId = id;
        s.InvoiceOpen = true;
        return true;
    } catch (const DbError& e) {
        s.QueryFailed = 1;
        till.log.WriteErrorLog(e.text());
        till.messages.ShowError(e.text());
        return false;
    }
}
