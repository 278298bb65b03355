#pragma once

#include "devices/pageprinter.h"

#include <QPrinter>
#include <memory>

/// The platform's default printer (CUPS), a receipt printer in a shop. A
/// document longer than the printer's page continues on the next page.
class SystemPrinter : public PagePrinter {
public:
    SystemPrinter();

protected:
    QPaintDevice& metricsDevice() const override { return printer(); }
    double printableWidth() const override;
    void output(const QList<Item>& items, double height) override;

private:
    /// The default printer; throws when none is installed.
    QPrinter& printer() const;

    mutable std::unique_ptr<QPrinter> m_printer;
};
