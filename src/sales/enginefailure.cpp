/*
 * Reports an engine's database failure. QueryFailed is set first. A lost connection then goes to
 * the database's own failure handling; any other error is logged, and its code text is shown.
 */
#include "sales/enginefailure.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

void EngineFailure::report(TillContext& till, const DbError& error, int code)
{
    till.session.QueryFailed = 1;
    if (error.connectionLost()) {
        till.db.reportFailure(error, codeText(code));
        return;
    }
    till.db.report(error.operation() + QStringLiteral(": ") + error.text());
    till.messages.ShowError(codeText(code));
}

QString EngineFailure::codeText(int code)
{
    return QStringLiteral("Unexpected error occured while manipulate database. It may cause serious errors. Code %1").arg(code);
}
