/*
 * Drives the print preview widget through its whole life in a real, active window: opening,
 * rastering, zooming, new inputs, failure and closing. Time runs on two tracks: the wait before a
 * raster starts passes when a test advances the manual clock, while the raster itself runs on the
 * live event loop and has to be polled for. Opening the preview already requests a raster, so a
 * typical test opens it, lets the raster finish, then checks pages, scale and overlays. Tests that
 * need to stop a raster midway pass in a gated rasteriser and read its counters to prove which
 * work was started and which was not.
 */
#include "print/pdf_preview.h"

#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/mouse/mouse_extra_click.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

// In PDF points, 72 to the inch: 210 mm / 25.4 * 72 = 595.28.
constexpr double kA4Width = 595.28;

// A PDF of count pages of the given size, each showing its number large in the middle.
QByteArray makePdf(int count, const QPageSize &size = QPageSize(QPageSize::A4))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(size);
    writer.setPageMargins(QMarginsF());
    // At 72 dots per inch one painter unit is one point, so an A4 page has a viewport about 595
    // wide and its number is drawn at roughly 198 points. Size, margins and resolution are set
    // before the painter begins, because beginning starts the first page.
    writer.setResolution(72);
    QPainter p(&writer);
    for (int i = 0; i < count; ++i) {
        // The painter already stands on the first page, so a new one is started from the second
        // number on; otherwise the document would open with a blank page.
        if (i > 0)
            writer.newPage();
        const QRect page = p.viewport();
        QFont font = p.font();
        font.setPointSizeF(page.width() / 3.0);
        p.setFont(font);
        p.setPen(QPen(Qt::black, 4));
        p.drawRect(page.adjusted(20, 20, -20, -20));
        p.drawText(page, Qt::AlignCenter, QString::number(i + 1));
    }
    // Ending the painter writes the closing part of the PDF; bytes read from the buffer before
    // this would be an incomplete document.
    p.end();
    return buffer.data();
}

PrintPageFormat formatOf(double width, double height)
{
    PrintPageFormat f;
    f.width = width;
    f.height = height;
    return f;
}

// The toolkit's rasteriser behind a gate the test opens page by page; it records the documents it
// was given and the pages it was asked for.
class GatedRasteriser final : public PdfRasteriser
{
public:
    Result<int> open(const QByteArray &bytes) override
    {
        // Recorded before the real open is tried, so documents that fail to open are listed too,
        // in the order they were asked for.
        opened << bytes;
        return m_real->open(bytes);
    }

    QCoro::Task<Result<QImage>> render(int index, double dpi) override
    {
        // Counted on entry, before the gate, so a render still held back is already included. A
        // test can therefore tell "asked for but waiting" (asked ahead of finished) from "never
        // asked for".
        ++asked;
        // Polls with a real one-millisecond timer that gives way to the event loop, so the gate
        // reacts without the manual clock moving. Events must be processed for a waiting render to
        // notice that it may go on.
        while (gated && passes == 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Each render that gets through uses up one pass: after allow(1) the first render proceeds
        // and the next one waits until more passes come or the gate is released.
        if (passes > 0)
            --passes;
        Result<QImage> image = co_await m_real->render(index, dpi);
        ++finished;
        co_return image;
    }

    // Lets n more pages through; release opens the gate for good.
    void allow(int n) { passes += n; }
    void release() { gated = false; }

    bool gated = true;
    int passes = 0;
    int asked = 0;
    int finished = 0; // renders that have answered
    QList<QByteArray> opened;

private:
    std::shared_ptr<PdfRasteriser> m_real = makeQtPdfRasteriser();
};

class PdfPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = true;
        // The manual clock goes in before any widget is made, so that the raster wait started by
        // opening a preview is under the test's control.
        ManualClock::install();
        Routes::resetForTest();
        m_root = std::make_unique<QWidget>();
        m_root->resize(1260, 800);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        // Puts a plain page at the bottom of the navigator, over which the preview is then opened.
        Routes::inst().removeUntil(new QWidget);
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
        m_root->show();
        m_root->activateWindow();
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
    }

    void TearDown() override
    {
        // The clock is static and may hold a lambda that captured a local of the test body by
        // reference; that local is gone by now, so the lambda is dropped before any more events
        // are handled.
        MouseExtraClick::clock = {};
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        // The navigator is taken out of the layout before the routes are reset, and the dialogs
        // let go of the root before it is destroyed, so neither is left pointing at a widget that
        // no longer exists.
        m_root->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        ManualClock::uninstall();
    }

    // Opens the preview in a window filling the main window, as its owner does.
    PdfPreviewCustom *open(PrintPageFormat format, QByteArray bytes, std::shared_ptr<PdfRasteriser> rasteriser = {},
                           std::function<void()> onChange = {})
    {
        // With no rasteriser given, the preview rasters with its own. The returned pointer is good
        // until the preview is closed or deleted, so tests that do either hold it in a QPointer.
        auto *preview = new PdfPreviewCustom({format, std::move(bytes), std::move(onChange), std::move(rasteriser)});
        ToOptions options;
        options.maxWindow = true;
        Routes::inst().to(preview, options);
        // Lets the layout settle, so geometry can be read and clicked. The manual clock stands
        // still here, so the raster has not started yet.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return preview;
    }

    // Lets the folding wait pass and the raster it starts run to its end.
    static void rasterDone(PdfPreviewCustom *preview)
    {
        // The raster begins within this call, so the wait below can't succeed early on a raster
        // that has not started. With a gated rasteriser, enough passes must be open first or the
        // wait runs out.
        ManualClock::advance(PdfPreviewRaster::kDelayMs);
        EXPECT_EVENTUALLY(!preview->rastering());
        QApplication::processEvents();
    }

    static ExIconButton *button(PdfPreviewCustom *preview, const char *name)
    {
        return preview->findChild<ExIconButton *>(QString::fromLatin1(name));
    }

    static void click(QWidget *w, QPoint at = {})
    {
        // The assertion leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(w, nullptr);
        // A null point means the centre, so the pixel at (0, 0) can't be clicked through this
        // helper.
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }

    QWidget *root() const { return m_root.get(); }

    // Saves a picture of the window beside the build's other pictures.
    void shot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(m_root->grab().save(artefactPath(name + QStringLiteral(".png"))));
    }

    // The raster progress boxes over the window.
    static QList<DialogRoute *> progressBoxes()
    {
        QList<DialogRoute *> out;
        // Closed routes are passed over even if they are still listed, so a box counts as gone as
        // soon as it is closed.
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed() && route->panel() &&
                route->panel()->objectName() == QStringLiteral("rasterProgress"))
                out << route;
        return out;
    }

private:
    std::unique_ptr<QWidget> m_root;
};

// One paper and window width, with the resolution expected for them. The page sizes are in points.
struct ResolutionRow
{
    const char *name;
    int windowWidth;
    double pageWidth;
    double pageHeight;
    double dpi;
};

class PdfPreviewResolution : public PdfPreviewTest, public ::testing::WithParamInterface<ResolutionRow>
{
};

TEST_P(PdfPreviewResolution, OnePageImageIsAboutAsWideAsTheWindow)
{
    const ResolutionRow row = GetParam();
    // Resized before opening, so the first raster already works from this width.
    root()->resize(row.windowWidth, 800);
    // An exact match keeps the given size; a fuzzy one could snap it to a nearby standard paper
    // and shift the expected numbers.
    const QPageSize size(QSizeF(row.pageWidth, row.pageHeight), QPageSize::Point, {}, QPageSize::ExactMatch);
    PdfPreviewCustom *preview = open(formatOf(row.pageWidth, row.pageHeight), makePdf(1, size));
    rasterDone(preview);

    // The page is to fill the window less 16 pixels: for A4 at 1260, (1260 - 16) / 595.28 * 72 =
    // 150.46. The tolerance covers the rounding of the table to two decimals.
    EXPECT_NEAR(preview->resolution(), row.dpi, 0.005);
    ASSERT_EQ(preview->pages().size(), 1);
    EXPECT_NEAR(preview->pages()[0]->image().width(), row.windowWidth - 16, 1);
}

// The narrow roll shows that the resolution follows the page's width and is not capped at a usual
// value: 1244 / 136.06 * 72 = 658.30.
INSTANTIATE_TEST_SUITE_P(Papers, PdfPreviewResolution,
                         ::testing::Values(ResolutionRow{"A4At1260", 1260, kA4Width, 841.89, 150.46},
                                           ResolutionRow{"A4At816", 816, kA4Width, 841.89, 96.76},
                                           ResolutionRow{"Roll58At1260", 1260, 136.06, 408.19, 658.30}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PdfPreviewTest, ShowsLoadingUntilPagesComeThenTheButtonsDownTheRightEdge)
{
    int changes = 0;
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), makePdf(2), {}, [&] { ++changes; });
    auto *loading = preview->findChild<QLabel *>(QStringLiteral("pdfPreviewLoading"));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->text(), QStringLiteral("正在加载..."));
    EXPECT_TRUE(preview->pages().isEmpty());

    rasterDone(preview);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(preview->pages().size(), 2);
    EXPECT_TRUE(preview->scrollArea()->isVisible());

    const struct
    {
        const char *name;
        int top;
        const char *tooltip;
    } buttons[] = {{"pdfPreviewClose", 15, "关闭"},
                   {"pdfPreviewZoomIn", 75, "放大打印预览"},
                   {"pdfPreviewZoomOut", 135, "缩小打印预览"},
                   {"pdfPreviewChange", 195, "编辑打印模板"}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        ExIconButton *w = button(preview, b.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry().top(), b.top);
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1; the gap to the
        // preview's edge is 10 pixels.
        EXPECT_EQ(preview->width() - w->geometry().right() - 1, 10);
        EXPECT_EQ(w->params().tooltip, QString::fromUtf8(b.tooltip));
    }
    auto *changeText = qobject_cast<QLabel *>(button(preview, "pdfPreviewChange")->textWidget());
    ASSERT_NE(changeText, nullptr);
    EXPECT_EQ(changeText->text(), QStringLiteral("修改\n模板"));
    click(button(preview, "pdfPreviewChange"));
    EXPECT_EQ(changes, 1);
}

TEST_F(PdfPreviewTest, ZoomButtonsStopAtTheirLimits)
{
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), makePdf(2));
    rasterDone(preview);
    ASSERT_DOUBLE_EQ(preview->scale(), 0.7);

    // Each click multiplies or divides the scale by 1.2, starting from 0.7. The last value of each
    // run is repeated because that click would pass the limit and changes nothing: 1.45152 * 1.2 =
    // 1.74 and 0.2813 / 1.2 = 0.234 are both refused. The second run carries on from where the
    // first one stopped, so the order matters.
    const struct
    {
        const char *button;
        QList<double> scales;
    } runs[] = {
        {"pdfPreviewZoomIn", {0.84, 1.008, 1.2096, 1.45152, 1.45152}},
        {"pdfPreviewZoomOut", {1.2096, 1.008, 0.84, 0.7, 0.5833, 0.4861, 0.4051, 0.3376, 0.2813, 0.2813}},
    };
    for (const auto &run : runs) {
        for (int i = 0; i < run.scales.size(); ++i) {
            SCOPED_TRACE(std::string(run.button) + " click " + std::to_string(i + 1));
            click(button(preview, run.button));
            EXPECT_NEAR(preview->scale(), run.scales[i], 0.00005);
            // The page column is as wide as the preview is high, times the zoom.
            EXPECT_EQ(preview->column()->width(), qRound(preview->height() * preview->scale()));
        }
    }
}

TEST_F(PdfPreviewTest, DoubleTapOnAPageGoesNearAndBack)
{
    qint64 now = 1000;
    // Taps are timed by this hand-moved clock, so the gap between two presses does not depend on
    // how fast the test runs.
    MouseExtraClick::clock = [&] { return now; };
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), makePdf(2));
    rasterDone(preview);
    ASSERT_FALSE(preview->pages().isEmpty());
    // From beyond the buttons' upper limit too.
    for (int i = 0; i < 4; ++i)
        click(button(preview, "pdfPreviewZoomIn"));
    ASSERT_NEAR(preview->scale(), 1.45152, 1e-9);

    // The first double tap goes up from 1.45152 to 1.5, the next down to 0.3, the third back up to
    // 1.5. The page and its card are looked up afresh each turn, since the zoom changes their
    // geometry.
    for (const double expected : {1.5, 0.3, 1.5}) {
        SCOPED_TRACE(expected);
        PdfPreviewPage *page = preview->pages()[0];
        const QPoint at = page->cardRect().center();
        click(page, at);
        now += 100;
        click(page, at);
        // A long gap keeps the next turn's first tap from pairing with this turn's second.
        now += 1000;
        EXPECT_DOUBLE_EQ(preview->scale(), expected);
    }
    // Two presses further apart are two single taps.
    click(preview->pages()[0], preview->pages()[0]->cardRect().center());
    now += 400;
    click(preview->pages()[0], preview->pages()[0]->cardRect().center());
    EXPECT_DOUBLE_EQ(preview->scale(), 1.5);
}

TEST_F(PdfPreviewTest, NewInputsResetTheZoomButDoNotRaster)
{
    auto rasteriser = std::make_shared<GatedRasteriser>();
    rasteriser->release();
    const QByteArray first = makePdf(2);
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), first, rasteriser);
    rasterDone(preview);
    click(button(preview, "pdfPreviewZoomIn"));
    ASSERT_NEAR(preview->scale(), 0.84, 1e-9);

    const QByteArray second = makePdf(3);
    preview->setInputs(formatOf(kA4Width, 841.89), second);
    EXPECT_DOUBLE_EQ(preview->scale(), 0.7);
    // For a preview 800 high this is a column 560 wide.
    EXPECT_EQ(preview->column()->width(), qRound(preview->height() * 0.7));
    // Ten times the usual wait would fire a raster if the new inputs had scheduled one; the old
    // document's two pages stay until raster() is called.
    ManualClock::advance(10 * PdfPreviewRaster::kDelayMs);
    QApplication::processEvents();
    EXPECT_EQ(rasteriser->opened, QList<QByteArray>{first});
    EXPECT_EQ(preview->pages().size(), 2);

    preview->raster();
    rasterDone(preview);
    EXPECT_EQ(rasteriser->opened, (QList<QByteArray>{first, second}));
    EXPECT_EQ(preview->pages().size(), 3);
}

TEST_F(PdfPreviewTest, ARequestDuringARasterShowsTheLatestBytesWhenItEnds)
{
    auto rasteriser = std::make_shared<GatedRasteriser>();
    const QByteArray first = makePdf(2);
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), first, rasteriser);
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    ASSERT_TRUE(preview->rastering());
    // One pass lets the first page in and holds the second at the gate, which keeps the raster
    // running for the requests below.
    rasteriser->allow(1);
    EXPECT_EVENTUALLY(preview->pages().size() == 1);
    ASSERT_NE(preview->progress(), nullptr);
    EXPECT_EQ(preview->progress()->message(), QStringLiteral("正在渲染第 0 页数据..."));

    // Two requests while it runs: only the later one is kept.
    const QByteArray skipped = makePdf(3);
    preview->setInputs(formatOf(kA4Width, 841.89), skipped);
    preview->raster();
    // The request's timer fires while the first raster is still held, so it is remembered instead
    // of opening its document; the later request then replaces it.
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    const QPageSize a5(QPageSize::A5);
    const QSizeF a5Points = a5.size(QPageSize::Point);
    const QByteArray latest = makePdf(1, a5);
    preview->setInputs(formatOf(a5Points.width(), a5Points.height()), latest);
    preview->raster();
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    EXPECT_EQ(rasteriser->opened, QList<QByteArray>{first});

    rasteriser->release();
    // Both conditions are needed: the second document is recorded when its raster begins, while
    // its page is there only once that raster has ended.
    EXPECT_EVENTUALLY(rasteriser->opened.size() == 2 && !preview->rastering());
    EXPECT_EQ(rasteriser->opened, (QList<QByteArray>{first, latest}));
    // The document has fewer pages than the last one: only its own are shown.
    ASSERT_EQ(preview->pages().size(), 1);
    const QImage &image = preview->pages()[0]->image();
    EXPECT_NEAR(double(image.height()) / image.width(), a5Points.height() / a5Points.width(), 0.01);
    EXPECT_TRUE(progressBoxes().isEmpty());
}

TEST_F(PdfPreviewTest, ClosingMidRasterStopsItAndDropsTheRememberedRequest)
{
    auto rasteriser = std::make_shared<GatedRasteriser>();
    const QByteArray first = makePdf(3);
    QPointer<PdfPreviewCustom> preview = open(formatOf(kA4Width, 841.89), first, rasteriser);
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    rasteriser->allow(1);
    EXPECT_EVENTUALLY(preview->pages().size() == 1);
    // Waits until the second page has been asked for and is held at the gate, so that the count of
    // 2 checked at the end is already reached before closing.
    EXPECT_EVENTUALLY(rasteriser->asked == 2);
    preview->setInputs(formatOf(kA4Width, 841.89), makePdf(1));
    preview->raster();
    ManualClock::advance(PdfPreviewRaster::kDelayMs);

    // A tap beside the progress box puts it away; then the close button.
    ASSERT_NE(preview->progress(), nullptr);
    ASSERT_TRUE(preview->progress()->isShown());
    ASSERT_EQ(progressBoxes().size(), 1);
    // The box's route lies over the window and would take the click meant for the close button.
    // The point near its corner is outside the panel itself.
    click(progressBoxes().first(), QPoint(5, 5));
    EXPECT_EVENTUALLY(!preview->progress()->isShown());
    click(button(preview, "pdfPreviewClose"));
    EXPECT_EVENTUALLY(preview.isNull());

    rasteriser->release();
    // Advancing the clock again and again gives a remembered request the chance to fire, had it
    // outlived the preview.
    for (int i = 0; i < 10; ++i) {
        ManualClock::advance(PdfPreviewRaster::kDelayMs);
        QApplication::processEvents();
    }
    // The page under way came in to nobody; no later page and no remembered raster followed.
    EXPECT_EQ(rasteriser->asked, 2);
    EXPECT_EQ(rasteriser->opened, QList<QByteArray>{first});
    EXPECT_TRUE(progressBoxes().isEmpty());
}

TEST_F(PdfPreviewTest, DroppedWithTheProgressBoxUpItTakesTheBoxAndItsPendingRequestAlong)
{
    auto rasteriser = std::make_shared<GatedRasteriser>();
    const QByteArray first = makePdf(2);
    QPointer<PdfPreviewCustom> preview = open(formatOf(kA4Width, 841.89), first, rasteriser);
    ManualClock::advance(PdfPreviewRaster::kDelayMs);
    ASSERT_TRUE(preview->progress() && preview->progress()->isShown());
    // A request still waiting for its timer.
    preview->raster();
    // The owner drops the preview (its bytes became none) while the box is up.
    delete preview.data();
    // Checked without processing events first: the box must go in the preview's destruction
    // itself, not at some later turn of the loop.
    EXPECT_TRUE(progressBoxes().isEmpty());
    rasteriser->release();
    ManualClock::advance(10 * PdfPreviewRaster::kDelayMs);
    // The released render answers the dropped raster, which then ends without touching the preview.
    EXPECT_EVENTUALLY(rasteriser->finished == 1);
    // Gives the resumed raster room to ask for its second page, which it must not do.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(rasteriser->asked, 1);
    EXPECT_EQ(rasteriser->opened, QList<QByteArray>{first});
}

TEST_F(PdfPreviewTest, AFailureShowsItsTextUntilTheNextRaster)
{
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), QByteArrayLiteral("not a document"));
    QStringList warnings;
    // A Qt message handler is a plain function pointer, so the lambda can't capture; the static
    // pointer leads it to the local list. The previous handler is put back before that list goes
    // out of scope.
    static QStringList *sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { sink->append(text); });
    rasterDone(preview);
    qInstallMessageHandler(previous);

    auto *panel = preview->findChild<QLabel *>(QStringLiteral("pdfPreviewError"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), QStringLiteral("the bytes are not a PDF document"));
    EXPECT_FALSE(preview->scrollArea()->isVisible());
    // The list must match exactly, so the failure is logged once and any other Qt message during
    // the raster fails the test too.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("while rastering a PDF: the bytes are not a PDF document")});
    shot(QStringLiteral("pdf_preview_error"));

    preview->setInputs(formatOf(kA4Width, 841.89), makePdf(2));
    preview->raster();
    rasterDone(preview);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(preview->error().has_value());
    EXPECT_EQ(preview->pages().size(), 2);
}

TEST_F(PdfPreviewTest, PictureOfTwoPages)
{
    PdfPreviewCustom *preview = open(formatOf(kA4Width, 841.89), makePdf(3));
    rasterDone(preview);
    // Four steps down from 0.7 give about 0.3376. In a preview 800 high the column is then some
    // 270 wide and an A4 page about 382 high, so two pages fit, with little room to spare.
    for (int i = 0; i < 4; ++i)
        click(button(preview, "pdfPreviewZoomOut"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The first two cards are wholly in view.
    ASSERT_GE(preview->pages().size(), 2);
    const QWidget *viewport = preview->scrollArea()->viewport();
    // The card's corner is in the page's own coordinates and is mapped to the viewport, so it can
    // be compared with the visible height.
    const QRect second(preview->pages()[1]->mapTo(viewport, preview->pages()[1]->cardRect().topLeft()),
                       preview->pages()[1]->cardRect().size());
    EXPECT_LE(second.bottom(), viewport->height());

    shot(QStringLiteral("pdf_preview"));
}

} // namespace
