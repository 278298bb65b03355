#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct TillContext;

/// The products in and out as a CSV file (UTF-8, a header row naming the
/// columns), for a shop moving from another till or a spreadsheet. The
/// columns are the item screen's fields by their column names in table item
/// (the department by its name in `category`) and `taxes`, the product's tax
/// descriptions separated by ";".
///
/// Import matches rows to products by barcode: a new barcode adds a product,
/// a known one changes only the columns the file has. Every row must pass the
/// item screen's checks of Save; departments and taxes are found by name and
/// never made up. The whole file is one unit of work: a bad row names its
/// line and column and nothing is written. A dry run says what would change
/// and writes nothing. Rows are written many to a statement, so a file of
/// thousands of products takes seconds.
class ItemsCsv {
public:
    explicit ItemsCsv(TillContext& till) : m_till(till) {}

    /// The columns in the order export writes them.
    static const QStringList& Columns();

    /// What an import did (or, dry, would do).
    struct Change {
        int line = 0;
        QString barcode;
        QString description;
        QStringList columns; // for an update: the columns whose value changes
    };
    struct ImportResult {
        bool ok = false;
        QString error; // the file's line and column, or the database's failure
        QList<Change> added;
        QList<Change> updated;
        int unchanged = 0;
        /// "12 added, 3 updated, 40 unchanged".
        QString summary() const;
    };
    /// Rows read and checked (or written) so far, of the total; for a
    /// progress bar.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    /// Reads a file's bytes into the products (nothing written when `dryRun`).
    ImportResult Import(const QByteArray& data, bool dryRun, const Progress& progress = {});
    /// The CSV text of every product, in the order they were made; nothing
    /// (with `error`) when the database cannot be read.
    std::optional<QByteArray> Export(QString* error);

    /// Files for the two above; false with the reason in `error` when the
    /// file cannot be read or written.
    ImportResult ImportFile(const QString& path, bool dryRun, const Progress& progress = {});
    bool ExportFile(const QString& path, QString* error);

private:
    TillContext& m_till;
};
