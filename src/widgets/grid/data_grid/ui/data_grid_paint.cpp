#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

QFont dataTextFont(const DataTextStyle &style)
{
    return sysFont(style.fontSize, QFont::Weight(std::clamp(style.fontWeight, 100, 900)));
}

QColor dataTextColor(const DataTextStyle &style)
{
    return style.color.isValid() ? style.color : currentTheme().components.textColor;
}

Qt::Alignment dataTextAlignment(DataColumnTextAlign align, Qt::LayoutDirection direction)
{
    const bool ltr = direction == Qt::LeftToRight;
    switch (align) {
    case DataColumnTextAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute;
    case DataColumnTextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute;
    case DataColumnTextAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case DataColumnTextAlign::End:
        return (ltr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    case DataColumnTextAlign::Start:
    default:
        return (ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    }
}

namespace {
// A line of text laid out once, as QPainter::drawText lays out one line: its glyphs, drawn from the
// line's top-left corner, and its measures.
struct DataTextLine
{
    QList<QGlyphRun> glyphs;
    qreal width = 0;   // the natural width: whether the text fits and where its bounds lie
    qreal advance = 0; // what the line is aligned by
    qreal height = 0;  // ascent and descent
};

struct DataTextKey
{
    QString text;
    QFont font; // as the painter draws it, resolved for its device
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // 0: the text itself; else the text cut with an ellipsis to this width.
    qreal elideWidth = 0;
    bool operator==(const DataTextKey &) const = default;
};

size_t qHash(const DataTextKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.font, k.dpi, int(k.direction), k.elideWidth);
}

// Scrolling and repainting draw the same texts in the same fonts frame after frame: each is
// shaped once and its glyphs kept. The cache holds at most a few screenfuls; it starts again when
// full, and goes with the application (its glyphs hold the application's fonts).
constexpr qsizetype kMaxCachedLines = 4096;

QHash<DataTextKey, DataTextLine> &textLines()
{
    static QHash<DataTextKey, DataTextLine> *lines = [] {
        auto *h = new QHash<DataTextKey, DataTextLine>;
        qAddPostRoutine([] { textLines().clear(); });
        return h;
    }();
    return *lines;
}

DataTextLine layOutLine(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    DataTextLine out;
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (line.isValid()) {
        out.width = line.naturalTextWidth();
        out.advance = line.horizontalAdvance();
        out.height = line.ascent() + line.descent();
        out.glyphs = layout.glyphRuns();
    }
    return out;
}

DataTextLine cachedLine(const DataTextKey &key, const QFont &measureFont)
{
    QHash<DataTextKey, DataTextLine> &lines = textLines();
    if (auto it = lines.constFind(key); it != lines.cend())
        return *it;
    if (lines.size() >= kMaxCachedLines)
        lines.clear();
    const QString shown =
        key.elideWidth > 0 ? QFontMetricsF(measureFont).elidedText(key.text, Qt::ElideRight, key.elideWidth) : key.text;
    return *lines.insert(key, layOutLine(shown, key.font, key.direction));
}

// What QPainter::drawText turns into spaces on one line; texts with length variants are left to it.
bool plainLine(const QString &line)
{
    for (QChar c : line) {
        if (c == u'\r' || c == u'\t' || c == QChar(0x9c))
            return false;
    }
    return true;
}
} // namespace

void drawDataText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
                  Qt::Alignment alignment)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    // Only the first line shows; a cell never wraps.
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    const QString line = nl < 0 ? text : text.left(nl);
    painter.setFont(font);
    painter.setPen(color);
    if (!plainLine(line)) {
        const QFontMetricsF fm(font);
        const QString shown =
            fm.horizontalAdvance(line) > box.width() ? fm.elidedText(line, Qt::ElideRight, box.width()) : line;
        painter.drawText(box, int(alignment | Qt::TextSingleLine), shown);
        return;
    }
    // The line is placed as QPainter::drawText places one line in a box, from glyphs shaped once.
    DataTextKey key{line, painter.font(), painter.device() ? painter.device()->logicalDpiY() : 0,
                    painter.layoutDirection()};
    DataTextLine shown = cachedLine(key, font);
    if (shown.width > box.width()) {
        key.elideWidth = box.width();
        shown = cachedLine(key, font);
    }
    const Qt::Alignment a = QStyle::visualAlignment(key.direction, alignment);
    qreal y = 0;
    if (a & Qt::AlignBottom)
        y = box.height() - shown.height;
    else if (a & Qt::AlignVCenter)
        y = (box.height() - shown.height) / 2;
    qreal boundsX = 0, x = 0;
    if (a & Qt::AlignRight) {
        boundsX = box.width() - shown.width;
        x = box.width() - shown.advance;
    } else if (a & Qt::AlignHCenter) {
        boundsX = (box.width() - shown.width) / 2;
        x = (box.width() - shown.advance) / 2;
    }
    const QPointF origin(box.x() + x, box.y() + y);
    const bool clip = !box.contains(QRectF(box.x() + boundsX, box.y() + y, shown.width, shown.height));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (const QGlyphRun &run : shown.glyphs)
        painter.drawGlyphRun(origin, run);
    if (clip)
        painter.restore();
}

void clearDataTextCache()
{
    textLines().clear();
}

void drawDataEdge(QPainter &painter, const QRectF &box, DataEdge edge, const QColor &color)
{
    QRectF r;
    switch (edge) {
    case DataEdge::Left:
        r = QRectF(box.left(), box.top(), 1, box.height());
        break;
    case DataEdge::Top:
        r = QRectF(box.left(), box.top(), box.width(), 1);
        break;
    case DataEdge::Right:
        r = QRectF(box.right() - 1, box.top(), 1, box.height());
        break;
    case DataEdge::Bottom:
        r = QRectF(box.left(), box.bottom() - 1, box.width(), 1);
        break;
    }
    painter.fillRect(r, color);
}

std::function<DataCellView(const DataColumnRendererContext &)> glyphCellRenderer(int glyph, double size)
{
    return [glyph, size](const DataColumnRendererContext &) {
        DataCellView view;
        view.paint = [glyph, size](QPainter &p, const QRectF &box) {
            p.save();
            p.setFont(IconFont::font(size));
            p.setPen(currentTheme().scheme.onSurface);
            p.drawText(box, Qt::AlignCenter, IconFont::glyph(glyph));
            p.restore();
        };
        return view;
    };
}
