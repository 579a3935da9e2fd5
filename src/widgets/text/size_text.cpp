/*
 * Finds the largest tried font size at which the text fits, and draws it at that size.
 * fittedSize() tries sizes through fits(), which judges the lines laid by layLines(); painting and
 * heightForWidth() both go through this search, so they agree for the same room. Each search may
 * lay the text out many times, and layouts repeat the question, hence the shared table of measures
 * behind layLines() and naturalSize().
 */
#include "widgets/text/size_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <QHash>

#include <cmath>

namespace {

// A text measured in a font at a width; width kNatural: unwrapped.
struct MeasureKey
{
    QString text;
    QString font;
    int width;
    bool operator==(const MeasureKey &) const = default;
};

// Covers the same fields as operator==, so equal keys hash alike; a field added to the key belongs
// in both.
size_t qHash(const MeasureKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.font, k.width);
}

constexpr int kNatural = -1;
// Plenty for every text of the open screens; past it the measures start over.
constexpr qsizetype kMostMeasures = 8192;

template <class V> QHash<MeasureKey, V> &measures()
{
    // One table for each value type: line measures and natural sizes share the key type but never
    // meet.
    static QHash<MeasureKey, V> cache;
    return cache;
}

template <class V, class F> V measured(MeasureKey key, F measure)
{
    QHash<MeasureKey, V> &cache = measures<V>();
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The table is emptied as a whole, which is harmless to callers because measured() hands out
    // copies.
    if (cache.size() >= kMostMeasures)
        cache.clear();
    const V value = measure();
    cache.insert(std::move(key), value);
    return value;
}

} // namespace

SizeText::SizeText(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SizeText::setText(const QString &text)
{
    // No measure has to be dropped: the text is part of the key, so the new one simply looks up
    // other entries.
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
    const QFont font = s.font();
    // The colour is not in the key because it does not change the measure; everything that does is
    // in the text, font or width.
    return measured<Lines>({m_params.data, font.key(), width}, [&] {
        // Laid out with whole words: a word wider than the room sticks out.
        QTextLayout layout(m_params.data, font);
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
    });
}

QSizeF SizeText::naturalSize() const
{
    const QFont font = m_params.style.font();
    return measured<QSizeF>({m_params.data, font.key(), kNatural}, [&] {
        const QFontMetricsF fm(font);
        const QRectF r = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, m_params.data);
        // The font's height is the least, so an empty text still asks for one line.
        return QSizeF(r.width(), qMax(r.height(), fm.height()));
    });
}

bool SizeText::fits(double size, const QSize &room) const
{
    const Lines lines = layLines(size, room.width());
    if (m_params.maxLines && lines.count > *m_params.maxLines)
        return false;
    // The small tolerance absorbs rounding in the fractional measures: a line of 100.005 still
    // fits a room of 100. A single word wider than the room fails here, which is what makes the
    // font shrink for it.
    return lines.widest <= room.width() + 0.01 && lines.height <= room.height() + 0.01;
}

bool SizeText::hasHeightForWidth() const
{
    return m_params.maxLines && *m_params.maxLines > 1;
}

int SizeText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The margins are taken off before fitting and added back at the end, so the limits compare
    // like with like.
    const int most = maximumHeight() - m.top() - m.bottom();
    const QSize room(width - m.left() - m.right(), most);
    const Lines lines = layLines(fittedSize(room), room.width());
    // Not below the height of the size hint, even if the shrunken lines need less. With lines of
    // 30.4, a hint of 18 and no margins this gives 31; a maximum height of 24 would then cap it at
    // 24.
    const int high = qMax(int(std::ceil(lines.height)), sizeHint().height() - m.top() - m.bottom());
    return qMin(high, most) + m.top() + m.bottom();
}

double SizeText::fittedSize(const QSize &room) const
{
    // The style's size, then one smaller at a time while above the minimum, then the minimum.
    const double floor = qMin(m_params.minFontSize, m_params.style.size);
    // From 12 with a minimum of 9, it tries 12, 11 and 10, then returns 9 untested; from 14.5 the
    // last one tried is 9.5. A style already at or below the minimum keeps its own size. The 1e-9
    // stops rounding error from trying the floor as an extra step.
    for (double size = m_params.style.size; size > floor + 1e-9; size -= 1)
        if (fits(size, room))
            return size;
    return floor;
}

QSize SizeText::sizeHint() const
{
    const QSizeF natural = naturalSize();
    const QMargins m = contentsMargins();
    return QSize(int(std::ceil(natural.width())) + m.left() + m.right(),
                 int(std::ceil(natural.height())) + m.top() + m.bottom());
}

QSize SizeText::minimumSizeHint() const
{
    TextStyle s = m_params.style;
    s.size = qMin(m_params.minFontSize, s.size);
    const QMargins m = contentsMargins();
    // Zero width lets a row squeeze the text freely; the height keeps one line at the smallest
    // size fittedSize() can return.
    return QSize(0, int(std::ceil(QFontMetricsF(s.font()).height())) + m.top() + m.bottom());
}

void SizeText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    TextStyle s = m_params.style;
    s.size = shownSize();
    p.setFont(s.font());
    p.setPen(s.color.isValid() ? s.color : currentTheme().components.textColor);
    // Uses the same rectangle as shownSize() and the word wrap of layLines(), so the drawn lines
    // match those that were measured.
    p.drawText(contentsRect(), drawFlags(), m_params.data);
}
