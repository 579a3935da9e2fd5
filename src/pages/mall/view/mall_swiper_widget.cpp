/*
 * MallSwiperWidget derives its height from its width and the ratio, and stretches a MallSwiperView
 * over itself. The view runs on two timers: the page timer starts a slide, and the frame timer
 * then moves m_progress along the easing curve until the slide is over and m_index advances.
 * Painting reads only m_index + m_progress as the current position and draws each page at its
 * distance from it. The pages are hidden LoadImage children, rebuilt when the page size changes.
 */
#include "pages/mall/view/mall_swiper_widget.h"

#include "util/seam_timer.h"
#include "widgets/media/load_image.h"

#include <QDateTime>
#include <QPainter>
#include <QResizeEvent>
#include <QtMath>

#include <cmath>

namespace {

const QString kSwiperSuffix = QStringLiteral("?imageMogr2/format/webp");
constexpr double kCardFraction = 0.9;
constexpr double kNeighbourScale = 0.95;
constexpr int kBarWidth = 20;
constexpr int kBarHeight = 2;
constexpr int kBarGap = 1;
constexpr int kBarBottom = 10;
const QColor kBarColor = QColor::fromRgba(0xFFCFCFCF);
const QColor kBarCurrent = Qt::white;
constexpr int kStartWidth = 375;

} // namespace

MallSwiperView::MallSwiperView(Params params, QWidget *parent)
    : QWidget(parent), m_images(std::move(params.images)), m_style(params.style), m_indicator(params.indicator)
{
    setObjectName(QStringLiteral("mallSwiperView"));
    // The "ease" curve of the shop's own carousel.
    m_curve = QEasingCurve(QEasingCurve::BezierSpline);
    m_curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));

    m_pageTimer = new SeamTimer(this);
    m_pageTimer->setInterval(kPageMs);
    connect(m_pageTimer, &SeamTimer::timeout, this, &MallSwiperView::startSlide);
    m_frameTimer = new SeamTimer(this);
    m_frameTimer->setInterval(kFrameMs);
    connect(m_frameTimer, &SeamTimer::timeout, this, &MallSwiperView::step);
    // Fewer than two pictures leave both timers idle.
    if (loops())
        m_pageTimer->start();
}

double MallSwiperView::pageWidth() const
{
    return m_style == 0 ? width() : width() * kCardFraction;
}

qint64 MallSwiperView::nowMs() const
{
    return ManualClock::installed() ? ManualClock::now() : QDateTime::currentMSecsSinceEpoch();
}

void MallSwiperView::buildPages()
{
    const QSize size(qRound(pageWidth()), height());
    // An unchanged or empty size keeps the pages there are, so their pictures are not requested
    // again.
    if (size == m_pageSize || size.isEmpty())
        return;
    m_pageSize = size;
    qDeleteAll(m_pages);
    m_pages.clear();
    for (const ImgData &img : m_images) {
        auto *page = new LoadImage(
            {.path = img.path.value_or(QString()),
             // Bytes at hand are shown as they are, whatever the picture's source.
             .source = img.bytes ? ImgSource::bytes : img.source,
             .bytes = img.bytes,
             .width = double(size.width()),
             .height = double(size.height()),
             .fit = ImageFit::cover,
             .cosStyle = kSwiperSuffix,
             .borderRadius = CornerRadii::all(9)},
            this);
        page->setObjectName(QStringLiteral("mallSwiperPage"));
        // Drawn by the view, scaled and moved as the pages slide; never on its own.
        page->hide();
        // The page is hidden, so its own repaint would show nothing; the view has to be told to
        // draw again.
        connect(page, &LoadImage::netLoadFinished, this, qOverload<>(&QWidget::update));
        m_pages << page;
    }
}

void MallSwiperView::resizeEvent(QResizeEvent *)
{
    buildPages();
}

void MallSwiperView::startSlide()
{
    if (m_sliding || !loops())
        return;
    m_sliding = true;
    m_progress = 0;
    m_slideStart = nowMs();
    m_frameTimer->start();
}

void MallSwiperView::step()
{
    // Progress follows the clock, not the number of ticks, so late frames shorten no slide and
    // stretch none. The clamp also covers a clock set back. Halfway, at 150 of 300 ms, t is 0.5
    // and the eased value already about 0.8.
    const double t = std::clamp(double(nowMs() - m_slideStart) / kSlideMs, 0.0, 1.0);
    m_progress = m_curve.valueForProgress(t);
    if (t >= 1.0) {
        m_frameTimer->stop();
        m_sliding = false;
        m_progress = 0;
        // Moves on in the same step that resets the progress, so the position does not jump: with
        // 3 pictures it goes from 2 + 1 to 0, the same place on the ring.
        m_index = (m_index + 1) % int(m_images.size());
    }
    update();
}

void MallSwiperView::paintEvent(QPaintEvent *)
{
    const int n = int(m_pages.size());
    if (n == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double pw = pageWidth();
    const double position = m_index + m_progress;
    for (int i = 0; i < n; ++i) {
        // The signed distance in pages, taken the short way round the ring. With 3 pictures at
        // position 2.5, picture 0 gives -2.5, which becomes 0.5: it is coming in from the right.
        double d = std::fmod(i - position, double(n));
        if (d < -n / 2.0)
            d += n;
        if (d >= n / 2.0)
            d -= n;
        // With two pictures the other one is both neighbours.
        for (double shift : {0.0, double(-n), double(n)}) {
            // With two pictures at position 0, the other has d = -1; the shift by 2 draws it at +1
            // as well.
            const double off = d + shift;
            // Pages this far off lie outside the view. A single picture is not repeated beside
            // itself.
            if (std::abs(off) >= 1.5 || (shift != 0 && !loops()))
                continue;
            // Shrinks with distance: 1 in the middle, 0.975 half a page away, 0.95 from one page
            // on.
            const double scale = m_style == 0 ? 1.0 : 1.0 - (1.0 - kNeighbourScale) * std::min(std::abs(off), 1.0);
            const double cx = width() / 2.0 + off * pw;
            p.save();
            p.translate(cx, height() / 2.0);
            p.scale(scale, scale);
            // Together with the translation to cx, this makes the page scale about its own centre
            // instead of its corner.
            p.translate(-pw / 2.0, -height() / 2.0);
            m_pages[i]->paintPicture(p);
            p.restore();
        }
    }
    if (!m_indicator)
        return;
    const int total = n * kBarWidth + (n - 1) * kBarGap;
    const int x0 = (width() - total) / 2;
    const int y = height() - kBarBottom - kBarHeight;
    // The bar switches once the eased progress passes the middle, before the index itself moves
    // on.
    const int shown = (m_progress >= 0.5 ? m_index + 1 : m_index) % n;
    for (int i = 0; i < n; ++i)
        p.fillRect(QRect(x0 + i * (kBarWidth + kBarGap), y, kBarWidth, kBarHeight), i == shown ? kBarCurrent : kBarColor);
}

MallSwiperWidget::MallSwiperWidget(MallSwiperEntity swiper, QList<ImgData> images, QWidget *parent)
    : QWidget(parent), m_ratio(swiper.ratio.value_or(0))
{
    setObjectName(QStringLiteral("mallSwiper"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (images.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    m_view = new MallSwiperView(
        {.images = std::move(images), .style = int(swiper.style.value_or(0)), .indicator = swiper.id.has_value()}, this);
    // Needs m_view to be set, as heightForWidth() gives 0 without it. A ratio of 0.5 gives 188 for
    // the starting width of 375.
    setFixedHeight(heightForWidth(kStartWidth));
    m_view->setGeometry(0, 0, kStartWidth, height());
}

int MallSwiperWidget::heightForWidth(int width) const
{
    return m_view ? qRound(width * m_ratio) : 0;
}

QSize MallSwiperWidget::sizeHint() const
{
    return {kStartWidth, height()};
}

void MallSwiperWidget::resizeEvent(QResizeEvent *event)
{
    if (!m_view)
        return;
    const int h = heightForWidth(event->size().width());
    // Setting the height causes another resize event; the height depends on the width alone, so
    // that one finds nothing to change.
    if (h != height())
        setFixedHeight(h);
    m_view->setGeometry(0, 0, width(), h);
}
