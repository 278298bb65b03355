#pragma once

#include <QString>

/// `typed` as a LIKE pattern that finds the text as typed anywhere in the
/// column, its '%' and '_' included (backslash is the server's escape).
inline QString containing(QString typed)
{
    typed.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    typed.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    typed.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QStringLiteral("%") + typed + QStringLiteral("%");
}
