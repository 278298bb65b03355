#pragma once

#include <QStringList>

struct TillContext;

/// The department list of the stock screens: the sales keys' own default
/// names and their reading of table category, with the stock screens' rule
/// for numbers outside the till's 25 departments. One list for both, since
/// products are stored by the department's name.
namespace Departments
{
/// The built-in names, index = department number - 1.
QStringList defaults();

/// The defaults overwritten by the rows of category. Ids 1..`lastAccepted`
/// are accepted and only 1..25 listed; an id outside is shown by ShowError
/// and leaves the list empty. Throws DbError when the table cannot be read.
QStringList read(TillContext& till, int lastAccepted);
} // namespace Departments
