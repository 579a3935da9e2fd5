#pragma once

#include "model/print_model.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "util/seam_timer.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DialogRoute;
class QLabel;
class QWidget;

// Turns the bytes of a PDF document into page images, one page at a time.
class PdfRasteriser
{
public:
    virtual ~PdfRasteriser() = default;
    // Reads the document: its number of pages, or why it cannot be read.
    virtual Result<int> open(const QByteArray &bytes) = 0;
    // The image of page index of the document opened last, at dpi dots per inch. It comes back
    // through the event loop, so the screen stays live between two pages.
    virtual QCoro::Task<Result<QImage>> render(int index, double dpi) = 0;
};

// The rasteriser of the toolkit's PDF module.
std::shared_ptr<PdfRasteriser> makeQtPdfRasteriser();

// The box that tells how far a raster has come: a message over the window; a tap beside it or Esc
// puts it away (the raster goes on). Made at each request, shown when its raster starts.
class RasterProgress
{
public:
    RasterProgress() = default;
    ~RasterProgress();
    RasterProgress(const RasterProgress &) = delete;
    RasterProgress &operator=(const RasterProgress &) = delete;

    void show(const QString &message);
    // Nothing once the box is closed or put away.
    void setMessage(const QString &message);
    void close();
    bool isShown() const;
    QString message() const;

private:
    QPointer<DialogRoute> m_route;
    QPointer<QLabel> m_label;
};

// The raster steps of the PDF preview: requests are folded by a short timer, one raster runs at a
// time, and the latest request made while one runs starts when it ends. The preview tells the
// steps its inputs and takes the pages they make.
class PdfPreviewRaster
{
public:
    // The wait that folds quick successive requests into one.
    static constexpr int kDelayMs = 300;

    explicit PdfPreviewRaster(std::shared_ptr<PdfRasteriser> rasteriser = {});
    virtual ~PdfPreviewRaster();
    PdfPreviewRaster(const PdfPreviewRaster &) = delete;
    PdfPreviewRaster &operator=(const PdfPreviewRaster &) = delete;

    // Asks for a new raster of the current inputs; it starts after kDelayMs.
    void raster();

    // Dots per inch that make a page of width points as many pixels wide as a window of
    // windowWidth logical pixels at pixelRatio, less a small border.
    static double resolutionFor(double windowWidth, double pixelRatio, double pageWidth);

    double resolution() const { return m_resolution; }
    bool rastering() const { return m_rastering; }
    // The failure of the last raster, none when it went well or a raster is under way.
    const std::optional<QString> &error() const { return m_error; }
    // The box of the raster under way, else that of the latest request; none before the first.
    const RasterProgress *progress() const { return m_running ? m_running.get() : m_pd.get(); }

protected:
    // What the steps read of the preview and hand back to it.
    virtual QByteArray rasterBytes() const = 0;
    virtual PrintPageFormat rasterFormat() const = 0;
    // The widget whose window gives the width and the pixel ratio.
    virtual const QWidget *rasterScreen() const = 0;
    // Image n of the raster under way, in order.
    virtual void takePage(int n, const QImage &image) = 0;
    // The raster ended after count images: pages beyond them go.
    virtual void keepPages(int count) = 0;
    virtual void rasterRedraw() = 0;

    // Ends what the steps hold over the window; the preview's destructor calls it first.
    void disposeRaster();

private:
    void fire();
    void startRaster();
    QCoro::Task<void> runRaster();

    std::shared_ptr<PdfRasteriser> m_rasteriser;
    std::shared_ptr<RasterProgress> m_pd;
    std::shared_ptr<RasterProgress> m_running;
    std::optional<QString> m_error;
    double m_resolution = 72;
    bool m_rastering = false;
    // A request came while a raster ran: it starts when that one ends.
    bool m_again = false;
    bool m_disposed = false;
    SeamTimer m_timer;
    LifeGuard m_life;
};
