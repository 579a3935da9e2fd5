/*
 * Draws one statement layout in two ways, into a PNG and onto a view the user can pan and zoom.
 * The capture wraps the layout in a widget of its own size and tries falling pixel ratios until
 * one gives bytes. The viewer paints the same layout through a scale and an offset. Drags, wheel
 * turns, zooming, resizing and a new layout each end in clampOffset, so painting can rely on an
 * offset within the content.
 */
#include "pages/report/statement/statement_preview_view.h"

#include "util/translate.h"
#include "widgets/media/image_capture.h"
#include "widgets/mouse/mouse_pan_scroll.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
// libpng writes no picture taller or wider than this.
constexpr qint64 kMaxPngSide = 1000000;
constexpr double kZoomStep = 1.1;
const QColor kBackdrop = QColor::fromRgba(0xFFD5D5D5);
} // namespace

StatementPreviewImage::StatementPreviewImage(std::shared_ptr<const StatementPreviewLayout> layout, QWidget *parent)
    : QWidget(parent), m_layout(std::move(layout))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Rounded up so that a fractional edge is not cut off: a height of 1200.3 gives 1201 pixels.
    resize(int(std::ceil(m_layout->width())), int(std::ceil(m_layout->height())));
}

void StatementPreviewImage::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    m_layout->paint(p, e->rect());
}

Result<StatementPng> captureStatementPng(const std::shared_ptr<const StatementPreviewLayout> &layout, qint64 maxPixels)
{
    if (!layout || layout->width() <= 0 || layout->height() <= 0)
        return makeError(tt(QStringLiteral("没有可生成的图片")));
    StatementPreviewImage image(layout);
    // Example with the default limit of 268,435,456 pixels: a 480 by 20000 image needs 2880 x
    // 120000 = 345,600,000 at ratio 6 and is skipped, while ratio 5 needs 2400 x 100000 =
    // 240,000,000 and is tried.
    for (int ratio = 6; ratio >= 1; --ratio) {
        const qint64 w = qint64(std::ceil(image.width() * double(ratio)));
        const qint64 h = qint64(std::ceil(image.height() * double(ratio)));
        // The side tests come first, so the product is at most 10^12 and stays well within 64
        // bits.
        if (w > kMaxPngSide || h > kMaxPngSide || w * h > maxPixels)
            continue;
        QByteArray bytes = captureImageBytes(&image, ratio);
        if (!bytes.isEmpty())
            return StatementPng{std::move(bytes), ratio};
    }
    return makeError(tt(QStringLiteral("对账单太长，图片无法生成")));
}

StatementPreviewViewer::StatementPreviewViewer(QWidget *parent) : QWidget(parent)
{
    // Its drags pan the image, not the page around it.
    setProperty(MousePanScroll::kOwnsDrag, true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
}

void StatementPreviewViewer::setImageLayout(std::shared_ptr<const StatementPreviewLayout> layout)
{
    // Scale and offset are kept across a new layout; the clamp then pulls the offset back if the
    // new image is smaller.
    m_layout = std::move(layout);
    clampOffset();
    update();
}

QSizeF StatementPreviewViewer::contentSize() const
{
    if (!m_layout)
        return {};
    // The margin scales with the image, so at scale 2 it takes 80 view pixels on each side.
    return QSizeF(m_layout->width() + 2 * kMargin, m_layout->height() + 2 * kMargin) * m_scale;
}

void StatementPreviewViewer::clampOffset()
{
    const QSizeF c = contentSize();
    // std::clamp needs its upper bound not below the lower one. Content narrower than the view
    // would give a negative bound, so qMax makes it 0 and the offset becomes 0.
    m_offset.setX(std::clamp(m_offset.x(), 0.0, qMax(0.0, c.width() - width())));
    m_offset.setY(std::clamp(m_offset.y(), 0.0, qMax(0.0, c.height() - height())));
}

QPointF StatementPreviewViewer::imageOrigin() const
{
    const QSizeF c = contentSize();
    // Narrower than the view, the image stands in the middle.
    const double left = c.width() < width() ? (width() - c.width()) / 2 : -m_offset.x();
    const double top = c.height() < height() ? 0 : -m_offset.y();
    return QPointF(left + kMargin * m_scale, top + kMargin * m_scale);
}

void StatementPreviewViewer::zoomAt(double scale, QPointF at)
{
    scale = std::clamp(scale, kMinScale, kMaxScale);
    if (!m_layout || scale == m_scale)
        return;
    // Example: at scale 1 with offset 0, the view point 140 lies at image point 100, as the origin
    // is 40. At scale 2 the new origin is 140 - 200 = -60 and the offset 80 + 60 = 140.
    const QPointF origin = imageOrigin();
    const QPointF imagePoint = (at - origin) / m_scale;
    m_scale = scale;
    // The image point under `at` stays there.
    const QPointF newOrigin = at - imagePoint * m_scale;
    m_offset = QPointF(kMargin * m_scale - newOrigin.x(), kMargin * m_scale - newOrigin.y());
    // Near an edge the clamp wins over keeping the point in place.
    clampOffset();
    update();
}

void StatementPreviewViewer::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(e->rect(), kBackdrop);
    if (!m_layout)
        return;
    const QPointF origin = imageOrigin();
    p.translate(origin);
    p.scale(m_scale, m_scale);
    const QRectF visible = QRectF(QPointF(e->rect().topLeft()) - origin, QSizeF(e->rect().size()));
    const QRectF logical(visible.topLeft() / m_scale, visible.size() / m_scale);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_layout->paint(p, logical);
}

void StatementPreviewViewer::wheelEvent(QWheelEvent *e)
{
    const QPoint turn = e->angleDelta();
    if (e->modifiers() & Qt::ControlModifier) {
        const double notches = turn.y() / 120.0;
        zoomAt(m_scale * std::pow(kZoomStep, notches), e->position());
    } else {
        // Half the turn is used, so a notch of 120 moves the content by 60 pixels.
        m_offset -= QPointF(turn.x(), turn.y()) / 2.0;
        clampOffset();
        update();
    }
    e->accept();
}

void StatementPreviewViewer::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    m_dragging = true;
    m_lastPos = e->position();
    setCursor(Qt::ClosedHandCursor);
    e->accept();
}

void StatementPreviewViewer::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(e);
    m_offset -= e->position() - m_lastPos;
    // Updated even when the clamp swallows the move, so dragging back from an edge responds at
    // once.
    m_lastPos = e->position();
    clampOffset();
    update();
    e->accept();
}

void StatementPreviewViewer::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void StatementPreviewViewer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    clampOffset();
}
