/*
 * Measures and draws a text through one line layout that knows nothing of the stretch: sizeUnder()
 * multiplies the laid-out extent by the factors, while paint() scales the painter. The size hint
 * and the height for a width both come from sizeUnder(), and setParams() refreshes geometry and
 * picture together.
 */
#include "widgets/text/scaled_text.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// The text laid out left to right at `width`, with the line limit and no ellipsis.
struct Laid
{
    qreal width = 0;  // the widest line
    qreal height = 0; // the summed line heights
};

Laid layOut(QTextLayout &layout, const ScaledText::Params &p, qreal width)
{
    layout.setText(p.text);
    layout.setFont(p.style.font());
    QTextOption option;
    option.setAlignment(Qt::Alignment(p.textAlign & Qt::AlignHorizontal_Mask));
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Unset means no limit; a limit of 0 lays no line and leaves both extents at 0.
    const int limit = p.maxLines.value_or(std::numeric_limits<int>::max());
    Laid out;
    layout.beginLayout();
    for (int n = 0; n < limit; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes, so it is set before the line is
        // measured; the position then stacks it under the lines already laid.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, out.height));
        out.height += line.height();
        out.width = qMax(out.width, line.naturalTextWidth());
    }
    layout.endLayout();
    return out;
}

} // namespace

void ScaledText::Painter::paint(QPainter *painter, const QSizeF &size) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const qreal sx = m_params.scaleX > 0 ? m_params.scaleX : 1;
    QTextLayout layout;
    // The painter stretches the result later, so the room is first brought to unscaled units: a
    // box 200 wide at scaleX 2 is laid out at 100.
    const Laid laid = layOut(layout, m_params, size.width() / sx);
    painter->save();
    painter->scale(m_params.scaleX, m_params.scaleY);
    painter->setPen(m_params.style.color);
    const qreal y = m_params.scaleY != 0 ? (size.height() / m_params.scaleY - laid.height) / 2 : 0;
    layout.draw(painter, QPointF(0, y));
    painter->restore();
}

ScaledText::ScaledText(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ScaledText::setParams(Params params)
{
    // Must come before the move, while m_params still holds the old values.
    const bool repaint = Painter(params).shouldRepaint(Painter(m_params));
    m_params = std::move(params);
    if (repaint) {
        updateGeometry();
        update();
    }
}

QSizeF ScaledText::sizeUnder(const Params &params, const QSizeF &maximum)
{
    if (maximum.width() <= 0 || maximum.height() <= 0)
        return {0, 0};
    QTextLayout layout;
    const Laid laid = layOut(layout, params, maximum.width());
    return {laid.width * params.scaleX, laid.height * params.scaleY};
}

QSize ScaledText::sizeHint() const
{
    const QSizeF s = sizeUnder(m_params, QSizeF(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

int ScaledText::heightForWidth(int width) const
{
    return int(std::ceil(sizeUnder(m_params, QSizeF(width, QWIDGETSIZE_MAX)).height()));
}

void ScaledText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Painter(m_params).paint(&p, size());
}
