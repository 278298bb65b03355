#pragma once

#include "core/reportdocument.h"

#include <QWidget>

class Printer;
class QLabel;
class QVBoxLayout;
class ReportTableModel;
struct TillContext;

/// A window that shows one report document: a bold title at the top, what
/// the report adds under it, the rows under their headings, and "Print"
/// (the till's printer) and "Close" at the bottom.
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    /// Prints the document shown; says so when the till has no printer.
    bool PrintReport();
    const ReportDocument& document() const;

protected:
    /// `name` is the window's objectName, `caption` its window title.
    ReportWindow(const QString& name, const QString& caption, const QString& title, TillContext& till,
                 Printer* printer, QWidget* parent);
    /// The rows and the keys, after whatever the report put under the title.
    void addRows(const QString& gridName, const QString& accessibleName);
    /// The rows of `doc`, without showing the window.
    void setDocument(const ReportDocument& doc);
    /// The rows of `doc`, and the window shown on top.
    void showDocument(const ReportDocument& doc);

    QVBoxLayout* m_root;
    QLabel* lblTitle;

private:
    TillContext& m_till;
    Printer* m_printer;
    /// Holds the document shown (and printed).
    ReportTableModel* m_model = nullptr;
};
