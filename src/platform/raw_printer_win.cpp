/*
 * Passes a document to a Windows spooler printer as one raw job, opening printer, document and
 * page in turn and closing them in reverse.
 */
#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/print_service.h"

#include <windows.h>
// clang-format off: winspool needs windows.h first
#include <winspool.h>
// clang-format on

#include <string>

#pragma comment(lib, "winspool.lib")

namespace {

// One raw job through the print spooler; it counts as sent only when every byte was written.
class SpoolerRawPrinter : public RawPrinter
{
public:
    Result<void> sendJob(const QString &printer, const QByteArray &document) override
    {
        // A writable copy, since the spooler calls take non-const text. It also names the job, so
        // it must live until the job has started.
        std::wstring name = printer.toStdWString();
        HANDLE handle = nullptr;
        if (!OpenPrinterW(name.data(), &handle, nullptr))
            return makeError(QStringLiteral("The printer cannot be opened"));
        // RAW has the spooler pass the bytes on without rendering them.
        wchar_t dataType[] = L"RAW";
        DOC_INFO_1W info = {};
        info.pDocName = name.data();
        info.pOutputFile = nullptr;
        info.pDatatype = dataType;
        bool sent = false;
        // Nested so that each End call follows only a Start that succeeded; the handle is closed
        // on every path below.
        if (StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info)) != 0) {
            if (StartPagePrinter(handle)) {
                DWORD written = 0;
                const DWORD size = DWORD(document.size());
                // A short write, say 4000 of 5000 bytes, counts as a failure even when the call
                // itself succeeds.
                sent =
                    WritePrinter(handle, const_cast<char *>(document.constData()), size, &written) && written == size;
                EndPagePrinter(handle);
            }
            EndDocPrinter(handle);
        }
        ClosePrinter(handle);
        if (!sent)
            return makeError(QStringLiteral("The printer did not take the job"));
        return {};
    }
};

} // namespace

RawPrinter &systemRawPrinter()
{
    static SpoolerRawPrinter printer;
    return printer;
}

#endif
