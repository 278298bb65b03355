#pragma once

#include "core/rows.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <optional>

class Database;
struct TillContext;

/// The logic side of a maintenance screen, as a base for one store per
/// table: list the rows for the grid, load one, validate through Messages,
/// and save or delete in one Transaction. A failing statement is reported
/// the house way (shown in words, logged) and the store answers "nothing"
/// or false, so a screen only shows what it is given.
class RecordStore {
public:
    explicit RecordStore(TillContext& till) : m_till(till) {}
    virtual ~RecordStore() = default;

    /// One rule a record must meet, and the message shown when it does not.
    struct Check {
        bool ok;
        QString message;
    };

protected:
    /// Rows of a SELECT; none (the failure reported) when it fails.
    Rows list(const QString& sql, const QVariantList& params = {});
    /// The first row of a SELECT, an empty Row when there is none; nothing
    /// (the failure reported) when it fails.
    std::optional<Row> load(const QString& sql, const QVariantList& params);
    /// Shows the message of the first failed check by ShowError; true when
    /// every check passes.
    bool validate(std::initializer_list<Check> checks);
    /// Runs `work` in one transaction; false (rolled back, reported) when a
    /// statement fails.
    bool write(const std::function<void(Database&)>& work);
    /// "Yes" to the question (AskConfirm).
    bool confirm(const QString& question);

    TillContext& m_till;
};
