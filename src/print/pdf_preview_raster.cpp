/*
 * Turns PDF bytes into page images without blocking the window between pages, and shows a progress
 * box meanwhile. A request passes from raster() through the timer to fire(), which fixes the
 * resolution, then to startRaster(), which either starts runRaster() or marks that another run is
 * due. runRaster() opens the document, awaits one page after another and hands each to the owner.
 * m_pd is the box of the latest request and m_running that of the raster under way, so a new
 * request does not disturb the box on screen.
 */
#include "print/pdf_preview_raster.h"

#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/theme/theme.h"

#include <QBuffer>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>

namespace {

// A logical window border the page image leaves free.
constexpr double kWindowBorder = 16;
constexpr double kPointsPerInch = 72;
constexpr int kProgressPadding = 20;
constexpr qreal kProgressTextSize = 14;
constexpr int kProgressMinWidth = 220;

class QtPdfRasteriser final : public PdfRasteriser
{
public:
    Result<int> open(const QByteArray &bytes) override
    {
        // On a second open this destroys the former document while the buffer it reads from still
        // exists; replacing the buffer first would leave that document with a dangling device.
        m_document = std::make_unique<QPdfDocument>();
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_document->load(m_buffer.get());
        // The status is read straight after loading, so anything but Ready counts as a failure.
        if (m_document->status() != QPdfDocument::Status::Ready)
            return makeError(failureText(m_document->error()));
        return m_document->pageCount();
    }

    QCoro::Task<Result<QImage>> render(int index, double dpi) override
    {
        // The screen draws what the last page changed before the next one is made.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // Checked after the wait, because the document may have been replaced while the event loop
        // ran.
        if (!m_document || index < 0 || index >= m_document->pageCount())
            co_return makeError(QStringLiteral("no page %1 in the document").arg(index));
        // A page of 595 x 842 points at 144 dpi becomes 1190 x 1684 pixels. The minimum of 1 keeps
        // a tiny page from asking for an empty image.
        const QSizeF points = m_document->pagePointSize(index);
        const QSize pixels(qMax(1, qRound(points.width() * dpi / kPointsPerInch)),
                           qMax(1, qRound(points.height() * dpi / kPointsPerInch)));
        QImage image = m_document->render(index, pixels);
        if (image.isNull())
            co_return makeError(QStringLiteral("page %1 could not be drawn at %2 x %3 pixels")
                                    .arg(index + 1)
                                    .arg(pixels.width())
                                    .arg(pixels.height()));
        co_return image;
    }

private:
    static QString failureText(QPdfDocument::Error error)
    {
        switch (error) {
        case QPdfDocument::Error::InvalidFileFormat:
            return QStringLiteral("the bytes are not a PDF document");
        case QPdfDocument::Error::IncorrectPassword:
        case QPdfDocument::Error::UnsupportedSecurityScheme:
            return QStringLiteral("the PDF document is protected");
        case QPdfDocument::Error::DataNotYetAvailable:
            return QStringLiteral("the PDF document is incomplete");
        default:
            return QStringLiteral("the PDF document could not be read");
        }
    }

    // The document reads from the buffer for as long as it is open.
    std::unique_ptr<QBuffer> m_buffer;
    // Declared after the buffer so that it is destroyed before it.
    std::unique_ptr<QPdfDocument> m_document;
};

} // namespace

std::shared_ptr<PdfRasteriser> makeQtPdfRasteriser()
{
    return std::make_shared<QtPdfRasteriser>();
}

RasterProgress::~RasterProgress()
{
    close();
}

// Closes the box shown before, so one object has at most one on screen. The label is kept only if
// the route opened.
void RasterProgress::show(const QString &message)
{
    close();
    const DialogStyle &s = currentTheme().dialog;
    auto *panel = new DialogPanel(s.dialogBackground, s.dialogRadius);
    panel->setObjectName(QStringLiteral("rasterProgress"));
    panel->setMinimumWidth(kProgressMinWidth);
    auto *label = makeDialogText(message, kProgressTextSize, QFont::Normal);
    label->setObjectName(QStringLiteral("rasterProgressMessage"));
    label->setAlignment(Qt::AlignCenter);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(kProgressPadding, kProgressPadding, kProgressPadding, kProgressPadding);
    box->addWidget(label);
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *grid = new QGridLayout(page);
    grid->addWidget(panel, 0, 0, Qt::AlignCenter);
    m_route = DialogRoute::open(page, panel, {true, s.barrier});
    m_label = m_route ? label : nullptr;
}

void RasterProgress::setMessage(const QString &message)
{
    if (isShown() && m_label)
        m_label->setText(message);
}

// May be called repeatedly, and after the user put the box away: the guarded pointers turn null
// when their objects are deleted, and a closed route is not closed twice.
void RasterProgress::close()
{
    if (DialogRoute *route = m_route.data(); route && !route->isClosed())
        route->close();
    m_route.clear();
    m_label.clear();
}

bool RasterProgress::isShown() const
{
    return m_route && !m_route->isClosed();
}

QString RasterProgress::message() const
{
    return isShown() && m_label ? m_label->text() : QString();
}

PdfPreviewRaster::PdfPreviewRaster(std::shared_ptr<PdfRasteriser> rasteriser)
    : m_rasteriser(rasteriser ? std::move(rasteriser) : makeQtPdfRasteriser())
{
    m_timer.setSingleShot(true);
    // The timer is its own context object, so the connection ends with it.
    QObject::connect(&m_timer, &SeamTimer::timeout, &m_timer, [this] { fire(); });
}

PdfPreviewRaster::~PdfPreviewRaster()
{
    disposeRaster();
}

// Final: m_disposed is never reset, so later requests do nothing. It runs twice for a preview,
// from its destructor and from the base's, and the second run finds nothing left to end.
void PdfPreviewRaster::disposeRaster()
{
    m_disposed = true;
    m_again = false;
    m_timer.stop();
    if (m_pd)
        m_pd->close();
    if (m_running)
        m_running->close();
}

// A window of 1040 at ratio 1 leaves 1024 pixels; for a page 512 points wide that is 1024 / 512 *
// 72 = 144 dpi, and 288 at ratio 2. The negated test also catches a NaN width, which gives 72 like
// zero or infinity does.
double PdfPreviewRaster::resolutionFor(double windowWidth, double pixelRatio, double pageWidth)
{
    if (!(pageWidth > 0) || !std::isfinite(pageWidth))
        return kPointsPerInch;
    return qMax(1.0, windowWidth - kWindowBorder) * pixelRatio / pageWidth * kPointsPerInch;
}

void PdfPreviewRaster::raster()
{
    if (m_disposed)
        return;
    m_pd = std::make_shared<RasterProgress>();
    m_timer.stop();
    // Each request restarts the wait: requests at 0 and 200 ms lead to one raster at 500 ms.
    m_timer.start(kDelayMs);
}

// The window is measured when the wait ends, not when the request is made. This happens even while
// a raster runs; that one keeps its own copy of the resolution, and the waiting one uses this
// value.
void PdfPreviewRaster::fire()
{
    const QWidget *screen = rasterScreen();
    const QWidget *window = screen ? screen->window() : nullptr;
    const double width = window ? window->width() : 0;
    const double ratio = window ? window->devicePixelRatioF() : 1;
    m_resolution = resolutionFor(width, ratio, rasterFormat().width);
    startRaster();
}

void PdfPreviewRaster::startRaster()
{
    if (m_disposed)
        return;
    if (m_rastering) {
        // Only the latest request counts; it reads the inputs of the moment it starts.
        m_again = true;
        return;
    }
    runRaster();
}

// Callers drop the returned task: QCoro runs the body at once up to its first wait, and the rest
// continues from the event loop.
QCoro::Task<void> PdfPreviewRaster::runRaster()
{
    const Alive alive = m_life.watch();
    m_rastering = true;
    if (!m_pd)
        m_pd = std::make_shared<RasterProgress>();
    const std::shared_ptr<RasterProgress> pd = m_pd;
    m_running = pd;
    pd->show(tt(QStringLiteral("正在渲染打印数据...")));
    // Clearing the old error first takes its box off the preview while the new raster runs.
    if (m_error) {
        m_error.reset();
        rasterRedraw();
    }
    // Both stay with this raster, whatever the owner hands in meanwhile.
    const std::shared_ptr<PdfRasteriser> rasteriser = m_rasteriser;
    const double dpi = m_resolution;
    std::optional<QString> failure;
    int taken = 0;
    const Result<int> count = rasteriser->open(rasterBytes());
    if (!count) {
        failure = count.error().message;
    } else {
        for (int n = 0; n < count.value(); ++n) {
            const Result<QImage> image = co_await rasteriser->render(n, dpi);
            // The owner may have been destroyed during the wait; from here on members are used, so
            // this check has to come first.
            if (!alive)
                co_return;
            pd->setMessage(ttArgs(QStringLiteral("正在渲染第 %s 页数据..."), {QString::number(n)}));
            if (!image) {
                failure = image.error().message;
                break;
            }
            takePage(n, image.value());
            ++taken;
        }
    }
    // After a failure the pages are not trimmed: those taken so far and older ones beyond them
    // stay in the owner's hands, with the error set.
    if (failure) {
        qWarning().noquote() << "while rastering a PDF:" << *failure;
        m_error = failure;
    } else {
        keepPages(taken);
    }
    rasterRedraw();
    uiDismissToasts();
    pd->close();
    m_running.reset();
    m_rastering = false;
    // Requests made during the run have left one flag, so one more raster follows. m_rastering is
    // cleared beforehand because the new run sets it again before this call returns.
    if (m_again && !m_disposed) {
        m_again = false;
        runRaster();
    }
}
