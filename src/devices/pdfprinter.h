#pragma once

#include "devices/pageprinter.h"

#include <QBuffer>
#include <QPdfWriter>
#include <memory>

/// Prints to PDF on 80 mm paper, each document one page as long as its
/// content, like a till roll. Either every document goes to one file (a
/// preview) or each to the next free receipt-NNNN.pdf in a folder (a shop
/// without a receipt printer).
class PdfPrinter : public PagePrinter {
public:
    static std::unique_ptr<PdfPrinter> toFile(const QString& path);
    static std::unique_ptr<PdfPrinter> toFolder(const QString& folder);

    /// The file the last document went to.
    const QString& lastFile() const { return m_lastFile; }

    static constexpr double PaperWidthMm = 80;
    static constexpr double MarginMm = 4;
    static constexpr int Resolution = 600;

protected:
    QPaintDevice& metricsDevice() const override { return *m_metrics; }
    double printableWidth() const override;
    void output(const QList<Item>& items, double height) override;

private:
    PdfPrinter(QString target, bool folder);
    QString nextFile() const;

    QString m_target;
    bool m_folder;
    QString m_lastFile;
    QBuffer m_scratch;
    std::unique_ptr<QPdfWriter> m_metrics; // measures only; never painted on
};
