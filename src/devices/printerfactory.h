#pragma once

#include "devices/printer.h"

#include <memory>

/// Chooses the till's printer: PDF files in the folder named by
/// TILLORA_PRINT_TO_PDF when that is set (a shop without a receipt printer,
/// or a developer's machine), otherwise the platform's default printer.
class PrinterFactory {
public:
    static std::unique_ptr<Printer> CreateTillPrinter();
};
