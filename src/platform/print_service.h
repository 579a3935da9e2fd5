#pragma once

#include "util/json.h"
#include "util/result.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// One printer of the system's printing service, in the form the preferences keep it.
struct SystemPrinter
{
    QString url;  // addresses a direct print
    QString name; // shown
    std::optional<QString> model;
    std::optional<QString> location;
    std::optional<QString> comment;
    bool isDefault = false;
    bool available = true;

    // {"url", "name", "model", "location", "comment", "default", "available"}.
    Json toJson() const;
    // A stored record: a missing "name" takes the "url", a missing "default" is off and a missing
    // "available" on. An error when it is no object or has neither url nor name.
    static Result<SystemPrinter> fromJson(const Json &value);

    bool operator==(const SystemPrinter &) const = default;
};

// The default printer first, the others by name.
QList<SystemPrinter> sortedPrinters(QList<SystemPrinter> printers);

// A local printer in the form the label printers take it: the name stands in for the USB
// identifiers, which the printing service does not report.
struct UsbPrinter
{
    QString productName;

    // {"productName", "vId": 0, "pId": 0, "sId": productName, "position": 0}.
    Json toJson() const;
};

// What the printing service tells of an installed printer for the label printer choice.
struct LocalPrinterFacts
{
    QString name;
    QString driver; // the driver, or the make and model
    bool ready = true;
};

// The printers a label can go to, in the given order: left out are those of a driver named
// "Microsoft" in any case (the system's file writers) and those not ready.
QList<UsbPrinter> usbPrintersOf(const QList<LocalPrinterFacts> &printers);

// What one print takes: the document and the paper it goes on. A page height that is not finite
// (a roll) takes each page's own height.
struct PrintJob
{
    QByteArray pdf;
    QString jobName;
    QSizeF pageSize; // points, as the document was laid out (landscape already turned)
    QMarginsF margins;
    bool landscape = false;
};

// The system's printing service: its printers, direct prints and prints through its dialog. The
// program installs the desktop backend at start-up; until then (and in the core tests) there is
// no printer and every print fails.
class PrintService
{
public:
    virtual ~PrintService() = default;
    // The installed printers, sorted as sortedPrinters does.
    virtual QList<SystemPrinter> printers() = 0;
    // The printers a label printer can be chosen from.
    virtual QList<UsbPrinter> usbPrinters() = 0;
    // Prints at once on the printer, without a dialog.
    virtual QCoro::Task<Result<void>> printDirect(SystemPrinter printer, PrintJob job) = 0;
    // Prints through the system's print dialog over the window of `screen`; an error when the user
    // cancels or the screen has gone.
    virtual QCoro::Task<Result<void>> printWithDialog(PrintJob job, QPointer<QObject> screen) = 0;

    static PrintService &instance();
    // The backend in use from now on (not owned); nullptr goes back to none.
    static void install(PrintService *service);
};

// Printer command streams sent to a printer as they are, each document its own job. On Linux the
// printer is a queue of the system's printing service or an "ipp://" (or "ipps://") address; on
// Windows a printer of the print spooler.
class RawPrinter
{
public:
    virtual ~RawPrinter() = default;
    // One document as one raw job. An error when the printer cannot be reached or opened, the job
    // cannot be started, or not every byte was taken. Called on a worker thread.
    virtual Result<void> sendJob(const QString &printer, const QByteArray &document) = 0;

    // Sends the documents one after the other, in order, on a worker thread; the first document
    // that is not sent stops the rest, and its error is the answer.
    static QCoro::Task<Result<void>> sendAll(QString printer, QList<QByteArray> documents);

    // The system's backend unless another was installed.
    static RawPrinter &instance();
    // The backend in use from now on (not owned); nullptr goes back to the system's.
    static void install(RawPrinter *printer);
};

// The system's raw job backend (a CUPS job, or a winspool job on Windows).
RawPrinter &systemRawPrinter();
