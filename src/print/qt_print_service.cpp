/*
 * Lists the system's print queues and prints PDF jobs on them through QPrinter. Both ways of
 * printing end in print(), which opens the job's bytes as a PDF document, settles the paper, then
 * draws page after page as strips of pixels. A direct print takes the paper from the job, while a
 * dialog print first offers the job's paper as the dialog's setting and then keeps what the user
 * confirmed. makePrinter supplies the device for both, from the installed factory when there is
 * one.
 */
#include "print/qt_print_service.h"

#include "util/translate.h"
#include "widgets/dialog/dialog_outcome.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocumentRenderOptions>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <cmath>

namespace {

// Pages are rasterised at the printer's resolution up to this, and in bands of this many pixel
// rows, so that a long roll or a fine printer never needs one huge picture.
constexpr int kMaxDpi = 300;
constexpr int kBandRows = 512;

// Returns a reference to one shared static, so what setPrinterFactoryForTest stores is what
// makePrinter finds.
QtPrintService::PrinterFactory &printerFactory()
{
    static QtPrintService::PrinterFactory factory;
    return factory;
}

std::unique_ptr<QPrinter> makePrinter(const QString &queue)
{
    if (printerFactory())
        return printerFactory()(queue);
    // With an empty queue name the printer keeps the default that QPrinter chose itself.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!queue.isEmpty())
        printer->setPrinterName(queue);
    return printer;
}

std::optional<QString> textOrNone(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The sheet of one page: the job's paper, or for a roll (no finite height) the page's own height.
QSizeF paperOf(const PrintJob &job, const QSizeF &pageSize)
{
    // Width and height fall back separately: a job 226 points wide with infinite height on a page
    // of 226 x 900 gives a sheet of 226 x 900.
    QSizeF paper = job.pageSize;
    if (paper.width() <= 0 || !std::isfinite(paper.width()))
        paper.setWidth(pageSize.width());
    if (paper.height() <= 0 || !std::isfinite(paper.height()))
        paper.setHeight(pageSize.height());
    return paper;
}

QPageLayout layoutOf(const PrintJob &job, const QSizeF &paper, bool withMargins)
{
    // A landscape paper is given turned; the page size is named upright and turned by the layout.
    const QSizeF upright =
        job.landscape ? QSizeF(qMin(paper.width(), paper.height()), qMax(paper.width(), paper.height())) : paper;
    // A landscape paper of 842 x 595 is named 595 x 842 here and turned back to 842 x 595 by the
    // layout. ExactMatch stops a custom size from being replaced by a standard size that is merely
    // close.
    const QPageSize size(upright, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       withMargins ? job.margins : QMarginsF(), QPageLayout::Point);
}

// The second attempt runs only when the first is refused, so false means that the printer took the
// paper neither with the job's margins nor without.
bool applyLayout(QPrinter &printer, const PrintJob &job, const QSizeF &paper)
{
    // Margins a printer cannot take are left to it: the page is drawn over the whole sheet anyway.
    return printer.setPageLayout(layoutOf(job, paper, true)) || printer.setPageLayout(layoutOf(job, paper, false));
}

// Draws one page into the sheet's rectangle, keeping its shape, in bands.
void drawPage(QPdfDocument &document, int page, QPainter &painter, const QRectF &sheet, int dpi)
{
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return;
    // The smaller ratio wins, so the whole page fits the sheet. What is left over stays blank at
    // the right or bottom, because drawing starts at the sheet's top-left corner.
    const double scale = qMin(sheet.width() / points.width(), sheet.height() / points.height());
    const QSizeF target(points.width() * scale, points.height() * scale);
    // PDF lengths are 1/72 inch: a page of 595 x 842 points at 300 dpi becomes 2479 x 3508 pixels.
    // The floor of 1 keeps a tiny page from dividing by zero on the next line.
    const QSize pixels(qMax(1, qRound(points.width() * dpi / 72.0)), qMax(1, qRound(points.height() * dpi / 72.0)));
    // The raster may be coarser than the printer, so each pixel row covers this many device rows.
    // It stays a fraction so that neighbouring bands meet without rounding gaps adding up.
    const double deviceRowsPerPixel = target.height() / pixels.height();
    // 3508 rows take seven bands: six of 512 and a last one of 436.
    for (int top = 0; top < pixels.height(); top += kBandRows) {
        const int rows = qMin(kBandRows, pixels.height() - top);
        QPdfDocumentRenderOptions options;
        // The scaled size is that of the whole page; the clip rectangle then picks this band out
        // of it. Giving the band's size here would squeeze the full page into each band.
        options.setScaledSize(pixels);
        options.setScaledClipRect(QRect(0, top, pixels.width(), rows));
        const QImage band = document.render(page, QSize(pixels.width(), rows), options);
        // Drawn on white: a transparent band would go to the printer with a mask of its own.
        QImage opaque(band.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        {
            // The inner block ends this painter before the finished image is drawn on the page.
            QPainter p(&opaque);
            p.drawImage(0, 0, band);
        }
        const QRectF to(sheet.left(), sheet.top() + top * deviceRowsPerPixel, target.width(),
                        rows * deviceRowsPerPixel);
        painter.drawImage(to, opaque);
    }
}

} // namespace

QList<SystemPrinter> QtPrintService::printers()
{
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    QList<SystemPrinter> out;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        SystemPrinter p;
        p.url = info.printerName();
        p.name = info.description().isEmpty() ? info.printerName() : info.description();
        p.model = textOrNone(info.makeAndModel());
        p.location = textOrNone(info.location());
        // Either sign is enough: the queue's own flag or a name equal to the system default.
        p.isDefault = info.isDefault() || info.printerName() == defaultName;
        // A printer busy with another job still counts as available; only the error state rules it
        // out.
        p.available = info.state() != QPrinter::Error;
        out.append(p);
    }
    return sortedPrinters(out);
}

QList<UsbPrinter> QtPrintService::usbPrinters()
{
    QList<LocalPrinterFacts> facts;
    // Here the last fact is stricter than in printers(): it is true only while the queue is idle.
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        facts.append({info.printerName(), info.makeAndModel(), info.state() == QPrinter::Idle});
    return usbPrintersOf(facts);
}

Result<void> QtPrintService::print(const PrintJob &job, QPrinter &printer, bool jobPaper)
{
    // The document reads from this buffer while pages are rendered, so the buffer is declared
    // first and thereby destroyed last.
    QBuffer buffer;
    buffer.setData(job.pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        return makeError(tt(QStringLiteral("打印内容无法读取")));
    if (document.pageCount() < 1)
        return makeError(tt(QStringLiteral("打印内容没有页面")));
    if (!printer.isValid())
        return makeError(tt(QStringLiteral("打印机不可用")));

    printer.setDocName(job.jobName);
    // Puts the painter's origin at the sheet's corner instead of the printable area's, which
    // matches the full rectangle given to drawPage.
    printer.setFullPage(true);
    QSizeF paper = paperOf(job, document.pagePointSize(0));
    // The layout has to be set before the painter begins, since beginning opens the first page.
    if (jobPaper && !applyLayout(printer, job, paper))
        return makeError(tt(QStringLiteral("打印机不支持这种纸张尺寸")));
    // A 600 dpi printer is rasterised at 300, a 203 dpi one at its own 203.
    const int dpi = qBound(72, printer.resolution(), kMaxDpi);
    QPainter painter;
    if (!painter.begin(&printer))
        return makeError(tt(QStringLiteral("打印机无法开始打印")));
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0) {
            const QSizeF next = paperOf(job, document.pagePointSize(page));
            // Roll pages can differ in height, so the sheet may change between pages. The new
            // layout must be in place before newPage(), which starts the sheet with it.
            if (jobPaper && next != paper) {
                paper = next;
                applyLayout(printer, job, paper);
            }
            printer.newPage();
        }
        // The rectangle is read again for each page because the layout may just have changed, and
        // in the printer's real resolution, not the capped one.
        drawPage(document, page, painter, printer.pageLayout().fullRectPixels(printer.resolution()), dpi);
    }
    if (!painter.end())
        return makeError(tt(QStringLiteral("打印机没有完成打印")));
    return {};
}

QCoro::Task<Result<void>> QtPrintService::printDirect(SystemPrinter printer, PrintJob job)
{
    // Nothing is awaited here, so the whole job is drawn before the task completes.
    std::unique_ptr<QPrinter> device = makePrinter(printer.url);
    co_return print(job, *device);
}

QCoro::Task<Result<void>> QtPrintService::printWithDialog(PrintJob job, QPointer<QObject> screen)
{
    auto *widget = qobject_cast<QWidget *>(screen.data());
    if (!widget || !widget->isVisible())
        co_return makeError(QStringLiteral("The screen has gone"));
    std::unique_ptr<QPrinter> device = makePrinter(QString());
    device->setDocName(job.jobName);
    device->setFullPage(true);
    applyLayout(*device, job, paperOf(job, job.pageSize));

    // The dialog belongs to the screen's window and can be destroyed with it during the wait,
    // hence the guarded pointer.
    QPointer<QPrintDialog> dialog = new QPrintDialog(device.get(), widget->window());
    dialog->setWindowTitle(job.jobName);
    DialogOutcome<int> outcome;
    QObject::connect(dialog, &QDialog::finished, dialog, [outcome](int result) mutable { outcome.settle(result); });
    // If the window takes the dialog down before it finishes, this settles the outcome as
    // rejected; otherwise the wait below would never end.
    QObject::connect(dialog, &QObject::destroyed, [outcome]() mutable { outcome.settle(QDialog::Rejected); });
    // open() returns at once, so the event loop keeps running while the coroutine waits.
    dialog->open();
    const int result = co_await outcome.result();
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return makeError(QStringLiteral("The print was cancelled"));
    // The paper and orientation are now the ones the user confirmed in the dialog.
    co_return print(job, *device, false);
}

void QtPrintService::setPrinterFactoryForTest(PrinterFactory factory)
{
    printerFactory() = std::move(factory);
}
