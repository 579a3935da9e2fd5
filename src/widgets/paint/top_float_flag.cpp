/*
 * Measures the text, derives the flag's outline and size from it, and paints shadow, shape and
 * text in that order. The widget builds a new painter from its options whenever it needs one, for
 * the size hint as well as for painting, so both follow the same measurements.
 */
#include "widgets/paint/top_float_flag.h"

#include "widgets/paint/gaussian_blur.h"
#include "widgets/paint/paint_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The slope on each side of the text is 30 wide; the text sits the padding in from a foot and
// just under the top edge.
constexpr qreal kSlope = 30;
constexpr qreal kTextTop = 2;

// An invalid style colour counts as not set. The outline and the text both use this, so they
// match.
QColor textColorOf(const TextStyle &style, const PaintStyle &s)
{
    return style.color.isValid() ? style.color : s.flagDefaultText;
}

// A soft shadow of `path` as an elevated shape casts it: the shape shifted down and blurred.
void drawShadow(QPainter &p, const QPainterPath &path, const QColor &color, qreal elevation)
{
    const qreal sigma = elevation / 2;
    // Room for the blur's spread plus the shift: elevation 3 gives sigma 1.5 and ceil(4.5 + 3) = 8
    // on each side.
    const int margin = int(std::ceil(sigma * 3 + elevation));
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // Sized in device pixels so the shadow stays sharp on scaled screens; sigma is multiplied by
    // the same ratio below.
    QImage layer((QSizeF(box.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is read for blurring.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(dpr, dpr);
        // Applied after the scale, so it counts in logical units: the box's corner moves to the
        // image origin and the shape drops by half the elevation.
        lp.translate(-box.topLeft() + QPointF(0, elevation / 2));
        lp.fillPath(path, color);
    }
    QImage blurred = gaussianBlurred(layer, sigma * dpr);
    // Makes drawImage show the layer at its logical size again.
    blurred.setDevicePixelRatio(dpr);
    p.drawImage(box.topLeft(), blurred);
}

} // namespace

TopFloatFlagPainter::TopFloatFlagPainter(QString text, TextStyle textStyle, bool outlined, QColor color, qreal padding)
    : m_text(std::move(text)), m_style(textStyle), m_outlined(outlined), m_color(std::move(color)), m_padding(padding)
{
}

QSizeF TopFloatFlagPainter::textSize() const
{
    const QFontMetricsF fm(m_style.font());
    return {fm.horizontalAdvance(m_text), fm.height()};
}

QSizeF TopFloatFlagPainter::flagSize() const
{
    const QSizeF t = textSize();
    // Text 40 wide with padding 3 gives 40 + 2 × 33 = 106.
    return {t.width() + 2 * (m_padding + kSlope), t.height() + 2 * m_padding};
}

QPainterPath TopFloatFlagPainter::path() const
{
    const QSizeF t = textSize();
    const qreal h = t.height() + 2 * m_padding;
    // The x where the bottom line ends and the right slope begins: 76 for text 40 wide and padding
    // 3, so the right corner falls at 106, the width flagSize reports.
    const qreal w = t.width() + 2 * m_padding + kSlope;
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(5, 0.1 * h, 10, 0.15 * h, 15, 0.5 * h);
    path.cubicTo(20, 0.95 * h, 25, 0.95 * h, kSlope, h);
    path.lineTo(w, h);
    path.cubicTo(w + 5, 0.95 * h, w + 10, 0.95 * h, w + 15, 0.5 * h);
    path.cubicTo(w + 20, 0.15 * h, w + 25, 0.1 * h, w + kSlope, 0);
    path.lineTo(w + kSlope, 0);
    // The top is left open: outlined, no line runs along the card's edge, while filling closes the
    // shape implicitly.
    return path;
}

QPointF TopFloatFlagPainter::textOrigin() const
{
    return {kSlope + m_padding, kTextTop};
}

void TopFloatFlagPainter::paint(QPainter &p, const QSizeF &) const
{
    const PaintStyle s = paintStyle();
    const QPainterPath shape = path();
    p.save();
    if (m_outlined) {
        p.setPen(QPen(textColorOf(m_style, s), s.flagStroke, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    } else {
        // Goes first so that the fill covers the part of the shadow under the flag.
        drawShadow(p, shape, s.flagShadow, s.flagElevation);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawPath(shape);
    }
    p.setFont(m_style.font());
    p.setPen(textColorOf(m_style, s));
    const QSizeF t = textSize();
    p.drawText(QRectF(textOrigin(), t), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    p.restore();
}

TopFloatFlag::TopFloatFlag(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TopFloatFlag::setOptions(Options options)
{
    m_options = std::move(options);
    // New text or style can change the size hint, so the layout has to ask again; update alone
    // would only repaint.
    updateGeometry();
    update();
}

TopFloatFlagPainter TopFloatFlag::painter() const
{
    return TopFloatFlagPainter(m_options.text, m_options.style, m_options.outlined, m_options.color,
                               paintStyle().flagPadding);
}

QSize TopFloatFlag::sizeHint() const
{
    const QSizeF flag = painter().flagSize();
    // Room under a filled flag for its shadow.
    const qreal shadow = m_options.outlined ? 0 : paintStyle().flagElevation * 2;
    // Rounded up so that a fractional text width isn't clipped.
    return QSize(int(std::ceil(flag.width())), int(std::ceil(flag.height() + shadow)));
}

void TopFloatFlag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    painter().paint(p, QSizeF(size()));
}
