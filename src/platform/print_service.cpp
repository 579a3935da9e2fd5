/*
 * Turns printer records into JSON and back, orders and filters printer lists, and holds two
 * replaceable backends: one for document prints, one for raw jobs. Each backend sits behind a
 * static pointer that install() overwrites and instance() reads at every call, with a fallback
 * when it is null. sendAll() picks the raw backend on the calling thread, then hands it and copies
 * of the documents to a worker thread, whose answer travels back through a QPromise to the waiting
 * coroutine.
 */
#include "platform/print_service.h"

#include "util/translate.h"

#include <QFuture>
#include <QPromise>
#include <QThread>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace {

// Absent and null both read as nullopt; any other value, text or not, goes through jsonValueText.
std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return jsonValueText(*it);
}

// Reads a switch leniently: a boolean as it is, a number as on unless it is zero. Absent, null and
// other types, even the text "false", give `missing`.
bool flag(const Json &object, const char *key, bool missing)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return missing;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() != 0;
    return missing;
}

// Answers no printer and refuses every print, until a backend is installed.
class NoPrintService : public PrintService
{
public:
    QList<SystemPrinter> printers() override { return {}; }
    QList<UsbPrinter> usbPrinters() override { return {}; }
    QCoro::Task<Result<void>> printDirect(SystemPrinter, PrintJob) override { co_return unavailable(); }
    QCoro::Task<Result<void>> printWithDialog(PrintJob, QPointer<QObject>) override { co_return unavailable(); }

private:
    static Result<void> unavailable() { return makeError(tt(QStringLiteral("没有可用的打印服务"))); }
};

PrintService *&installed()
{
    static PrintService *service = nullptr;
    return service;
}

RawPrinter *&installedRaw()
{
    static RawPrinter *printer = nullptr;
    return printer;
}

} // namespace

Json SystemPrinter::toJson() const
{
    return Json{{"url", jsonOf(url)},           {"name", jsonOf(name)},       {"model", jsonOf(model)},
                {"location", jsonOf(location)}, {"comment", jsonOf(comment)}, {"default", isDefault},
                {"available", available}};
}

Result<SystemPrinter> SystemPrinter::fromJson(const Json &value)
{
    if (!value.is_object())
        return makeError(QStringLiteral("A printer record is no object"));
    SystemPrinter p;
    p.url = jsonMemberText(value, "url");
    p.name = jsonMemberText(value, "name");
    if (p.name.isEmpty())
        p.name = p.url;
    // The other way round as well: a record with only the name "Lab" is addressed as "Lab". A url
    // still empty after this means that neither was given.
    if (p.url.isEmpty())
        p.url = p.name;
    if (p.url.isEmpty())
        return makeError(QStringLiteral("A printer record names no printer"));
    p.model = optionalText(value, "model");
    p.location = optionalText(value, "location");
    p.comment = optionalText(value, "comment");
    p.isDefault = flag(value, "default", false);
    p.available = flag(value, "available", true);
    return p;
}

QList<SystemPrinter> sortedPrinters(QList<SystemPrinter> printers)
{
    // By name without regard to case, the same on every system whatever its locale.
    std::stable_sort(printers.begin(), printers.end(), [](const SystemPrinter &a, const SystemPrinter &b) {
        if (a.isDefault != b.isDefault)
            return a.isDefault;
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names that differ only in case are settled by a second, case-sensitive comparison, so
        // "Lab" comes before "lab" whatever the input order. Exact duplicates keep their given
        // order, since the sort is stable.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return printers;
}

Json UsbPrinter::toJson() const
{
    return Json{
        {"productName", jsonOf(productName)}, {"vId", 0}, {"pId", 0}, {"sId", jsonOf(productName)}, {"position", 0}};
}

QList<UsbPrinter> usbPrintersOf(const QList<LocalPrinterFacts> &printers)
{
    QList<UsbPrinter> out;
    for (const LocalPrinterFacts &p : printers) {
        if (!p.ready || p.driver.contains(QLatin1String("microsoft"), Qt::CaseInsensitive))
            continue;
        out.append(UsbPrinter{p.name});
    }
    return out;
}

PrintService &PrintService::instance()
{
    static NoPrintService none;
    // Read anew at each call, so install() takes effect for the next caller, while a reference
    // handed out earlier still points to the previous backend.
    PrintService *service = installed();
    return service ? *service : none;
}

void PrintService::install(PrintService *service)
{
    installed() = service;
}

RawPrinter &RawPrinter::instance()
{
    RawPrinter *printer = installedRaw();
    return printer ? *printer : systemRawPrinter();
}

void RawPrinter::install(RawPrinter *printer)
{
    installedRaw() = printer;
}

QCoro::Task<Result<void>> RawPrinter::sendAll(QString printer, QList<QByteArray> documents)
{
    // A spooler can take its time (a network queue, a busy printer): the calls run off the
    // interface thread. The worker owns copies of everything it reads.
    RawPrinter *backend = &instance();
    QPromise<Result<void>> promise;
    // Taken before the promise moves into the worker's function, after which the local promise can
    // no longer give it.
    QFuture<Result<void>> outcome = promise.future();
    // The backend is captured as a bare pointer, so it must outlive the worker even if another one
    // is installed meanwhile.
    QThread *worker = QThread::create([backend, printer, documents, promise = std::move(promise)]() mutable {
        promise.start();
        // An empty list sends nothing and answers with this default, the value a backend returns
        // for a job that went through.
        Result<void> answer;
        for (const QByteArray &document : documents) {
            answer = backend->sendJob(printer, document);
            if (!answer.ok())
                break;
        }
        promise.addResult(std::move(answer));
        promise.finish();
    });
    // The thread deletes itself once done, whether or not this coroutine is still there to see it.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Started after the connection is made, so that even a very short run cannot finish unnoticed.
    worker->start();
    co_return co_await outcome;
}
