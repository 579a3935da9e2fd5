#include <QtGlobal>

#ifndef Q_OS_WIN

#include "platform/print_service.h"

#include <QThread>
#include <QUrl>

#include <cups/cups.h>

#include <memory>

namespace {

constexpr int kConnectTimeoutMs = 30000;
// How long a busy printer is waited for: 150 tries half a second apart.
constexpr int kBusyAttempts = 150;
constexpr unsigned long kBusyPauseMs = 500;

bool isAddress(const QString &printer)
{
    return printer.startsWith(QLatin1String("ipp://")) || printer.startsWith(QLatin1String("ipps://"));
}

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
struct IppDelete
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};

Error failure(const char *what)
{
    return makeError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(cupsLastErrorString())));
}

// Where a job goes: the connection, the printer's address and the resource the request is posted to.
struct Target
{
    std::unique_ptr<http_t, HttpClose> http;
    QByteArray uri;
    QByteArray resource;
};

Result<Target> targetOf(const QString &printer)
{
    Target target;
    if (isAddress(printer)) {
        target.uri = printer.toUtf8();
        char scheme[32], user[256], host[256], resource[1024];
        int port = 0;
        if (httpSeparateURI(HTTP_URI_CODING_ALL, target.uri.constData(), scheme, sizeof scheme, user, sizeof user, host,
                            sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
            return makeError(QStringLiteral("The printer address is not valid"));
        const http_encryption_t encryption =
            qstrcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
        target.http.reset(httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, kConnectTimeoutMs, nullptr));
        target.resource = resource;
    } else {
        // A queue of the local printing service; its name goes into the address escaped.
        const QByteArray name = printer.toUtf8();
        char uri[1024];
        if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                             "/printers/%s", name.constData()) < HTTP_URI_STATUS_OK)
            return makeError(QStringLiteral("The printer name is not valid"));
        target.uri = uri;
        target.resource = "/printers/" + QUrl::toPercentEncoding(printer);
        target.http.reset(
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
    }
    if (!target.http)
        return failure("The printer cannot be reached");
    return target;
}

// One Print-Job request per document, its data sent as it is.
class CupsRawPrinter : public RawPrinter
{
public:
    Result<void> sendJob(const QString &printer, const QByteArray &document) override
    {
        // A printer that prints one job at a time answers "busy" to the next until it is done.
        for (int attempt = 1;; ++attempt) {
            ipp_status_t status = IPP_STATUS_OK;
            Result<void> sent = sendOnce(printer, document, status);
            if (status != IPP_STATUS_ERROR_BUSY || attempt >= kBusyAttempts)
                return sent;
            QThread::msleep(kBusyPauseMs);
        }
    }

private:
    static Result<void> sendOnce(const QString &printer, const QByteArray &document, ipp_status_t &status)
    {
        Result<Target> target = targetOf(printer);
        if (!target.ok())
            return target.error();
        http_t *http = target->http.get();
        const QByteArray jobName = printer.toUtf8();
        std::unique_ptr<ipp_t, IppDelete> request(ippNewRequest(IPP_OP_PRINT_JOB));
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, target->uri.constData());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.constData());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
        const char *resource = target->resource.constData();
        // The length is the whole body: the request's attributes and the document after them.
        const size_t length = ippLength(request.get()) + size_t(document.size());
        if (cupsSendRequest(http, request.get(), resource, length) != HTTP_STATUS_CONTINUE)
            return failure("The job cannot be started");
        const bool written =
            cupsWriteRequestData(http, document.constData(), size_t(document.size())) == HTTP_STATUS_CONTINUE;
        // The answer is read either way, so that the printer drops a part-sent job.
        std::unique_ptr<ipp_t, IppDelete> response(cupsGetResponse(http, resource));
        status = response ? cupsLastError() : IPP_STATUS_ERROR_INTERNAL;
        if (!written)
            return failure("The document was not taken whole");
        if (status > IPP_STATUS_OK_CONFLICTING)
            return failure("The printer refused the document");
        return {};
    }
};

} // namespace

RawPrinter &systemRawPrinter()
{
    static CupsRawPrinter printer;
    return printer;
}

#endif
