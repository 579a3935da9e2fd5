#pragma once

#include "platform/print_service.h"

#include <QPdfDocument>

#include <functional>
#include <memory>

class QPrinter;

// The desktop backend of the printing service, over Qt's printer support: the printers are the
// system's queues, and a document is printed as its pages rasterised by QtPdf. It lives above the
// core because Qt's printer classes come with the widgets.
class QtPrintService : public PrintService
{
public:
    QList<SystemPrinter> printers() override;
    QList<UsbPrinter> usbPrinters() override;
    QCoro::Task<Result<void>> printDirect(SystemPrinter printer, PrintJob job) override;
    QCoro::Task<Result<void>> printWithDialog(PrintJob job, QPointer<QObject> screen) override;

    // Draws every page of the document on the printer under the job's name, each page filling its
    // sheet: the job's paper and orientation, or (jobPaper false) the printer's own. An error when
    // the document cannot be read, has no pages, or the printer refuses to start.
    static Result<void> print(const PrintJob &job, QPrinter &printer, bool jobPaper = true);

    // Makes the printer a print goes to: the named queue (an empty name: the system's default).
    // Tests print to a PDF file instead; none goes back to the system's queues.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString &queue)>;
    static void setPrinterFactoryForTest(PrinterFactory factory);
};
