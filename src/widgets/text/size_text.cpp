#include "widgets/text/size_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

SizeText::SizeText(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SizeText::setText(const QString &text)
{
    m_params.data = text;
    updateGeometry();
    update();
}

void SizeText::setStyle(const TextStyle &style)
{
    m_params.style = style;
    updateGeometry();
    update();
}

int SizeText::drawFlags() const
{
    const Qt::Alignment h = m_params.textAlign & Qt::AlignHorizontal_Mask;
    return int(h ? h : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextWordWrap;
}

SizeText::Lines SizeText::layLines(double size, int width) const
{
    TextStyle s = m_params.style;
    s.size = size;
    // Laid out with whole words: a word wider than the room sticks out.
    QTextLayout layout(m_params.data, s.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    Lines lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.height += line.height();
        lines.widest = qMax(lines.widest, line.naturalTextWidth());
        ++lines.count;
    }
    layout.endLayout();
    return lines;
}

bool SizeText::fits(double size, const QSize &room) const
{
    const Lines lines = layLines(size, room.width());
    if (m_params.maxLines && lines.count > *m_params.maxLines)
        return false;
    return lines.widest <= room.width() + 0.01 && lines.height <= room.height() + 0.01;
}

bool SizeText::hasHeightForWidth() const
{
    return m_params.maxLines && *m_params.maxLines > 1;
}

int SizeText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int most = maximumHeight() - m.top() - m.bottom();
    const QSize room(width - m.left() - m.right(), most);
    const Lines lines = layLines(fittedSize(room), room.width());
    const int high = qMax(int(std::ceil(lines.height)), sizeHint().height() - m.top() - m.bottom());
    return qMin(high, most) + m.top() + m.bottom();
}

double SizeText::fittedSize(const QSize &room) const
{
    // The style's size, then one smaller at a time while above the minimum, then the minimum.
    const double floor = qMin(m_params.minFontSize, m_params.style.size);
    for (double size = m_params.style.size; size > floor + 1e-9; size -= 1)
        if (fits(size, room))
            return size;
    return floor;
}

QSize SizeText::sizeHint() const
{
    const QFontMetricsF fm(m_params.style.font());
    const QRectF r = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, m_params.data);
    const QMargins m = contentsMargins();
    return QSize(int(std::ceil(r.width())) + m.left() + m.right(),
                 int(std::ceil(qMax(r.height(), fm.height()))) + m.top() + m.bottom());
}

QSize SizeText::minimumSizeHint() const
{
    TextStyle s = m_params.style;
    s.size = qMin(m_params.minFontSize, s.size);
    const QMargins m = contentsMargins();
    return QSize(0, int(std::ceil(QFontMetricsF(s.font()).height())) + m.top() + m.bottom());
}

void SizeText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    TextStyle s = m_params.style;
    s.size = shownSize();
    p.setFont(s.font());
    p.setPen(s.color.isValid() ? s.color : currentTheme().components.textColor);
    p.drawText(contentsRect(), drawFlags(), m_params.data);
}
