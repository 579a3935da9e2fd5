#include "widgets/text/super_rich_text.h"

#include "widgets/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qreal kDefaultSize = 14.2;

// Any character but a line break: a marked piece never spans two lines.
const QString kOnOneLine = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]*?");

// Compiling a pattern costs more than matching a short text, and lists draw thousands of rows
// with the same two or three markers: every pattern is compiled once.
const QRegularExpression &cachedPattern(const QString &pattern)
{
    static QHash<QString, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        QRegularExpression re(pattern);
        re.optimize();
        it = cache.insert(pattern, re);
    }
    return *it;
}

// The marker taken literally (its first character escaped, as a pattern text would write it).
QString escapedPattern(const QString &m)
{
    const QString head = QRegularExpression::escape(m.left(1)) + m.mid(1);
    return head + kOnOneLine + head;
}

// The marker read as a pattern of its own: the fallback when the literal form finds nothing.
QString plainPattern(const QString &m)
{
    return m + kOnOneLine + m;
}

bool hasPiece(const QRegularExpression &re, const QString &text)
{
    if (!re.isValid())
        return false;
    for (auto it = re.globalMatch(text); it.hasNext();)
        if (it.next().capturedLength() > 0)
            return true;
    return false;
}

QFont fontOf(qreal size, int weight)
{
    return sysFont(size, QFont::Weight(weight));
}

} // namespace

QList<MarkedSpan> splitMarked(const QString &text, const QList<MarkerText> &markers)
{
    // One alternative per marker that has pieces, in marker order, each its own group, so that
    // the combined scan tells which marker a piece belongs to.
    QString combined;
    QList<int> groupMarker;
    for (int i = 0; i < markers.size(); ++i) {
        const QString &m = markers[i].marker;
        if (m.isEmpty())
            continue;
        QString pattern = escapedPattern(m);
        if (!hasPiece(cachedPattern(pattern), text)) {
            pattern = plainPattern(m);
            if (!hasPiece(cachedPattern(pattern), text))
                continue;
        }
        combined += QStringLiteral("(%1)|").arg(pattern);
        groupMarker.append(i);
    }
    combined.chop(1);

    QList<MarkedSpan> out;
    if (combined.isEmpty()) {
        out.append({text, -1});
        return out;
    }
    const QRegularExpression &re = cachedPattern(combined);
    qsizetype at = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch hit = it.next();
        if (hit.capturedLength() == 0)
            continue;
        out.append({text.mid(at, hit.capturedStart() - at), -1});
        for (int g = 0; g < groupMarker.size(); ++g) {
            if (hit.capturedStart(g + 1) < 0)
                continue;
            const int marker = groupMarker[g];
            out.append({hit.captured(0).remove(markers[marker].marker), marker});
            break;
        }
        at = hit.capturedEnd();
    }
    out.append({text.mid(at), -1});
    return out;
}

void MarkedTextLayout::setContent(const QString &text, const QList<MarkerText> &markers, const RichTextStyle &base)
{
    m_spans = splitMarked(text, markers);
    const qreal baseSize = base.size.value_or(kDefaultSize);
    const int baseWeight = base.weight.value_or(QFont::Normal);
    m_baseFont = fontOf(baseSize, baseWeight);
    m_baseSize = baseSize;
    m_defaultColor = currentTheme().dialog.text;

    QTextCharFormat plainFormat;
    plainFormat.setFont(m_baseFont);
    plainFormat.setForeground(base.color.value_or(m_defaultColor));

    m_plain.clear();
    m_formats.clear();
    for (const MarkedSpan &span : m_spans) {
        QTextLayout::FormatRange range;
        range.start = int(m_plain.size());
        range.length = int(span.text.size());
        if (span.marker < 0) {
            range.format = plainFormat;
        } else {
            const RichTextStyle &s = markers[span.marker].style;
            range.format.setFont(fontOf(s.size.value_or(baseSize), s.weight.value_or(baseWeight)));
            range.format.setForeground(s.color.value_or(m_defaultColor));
        }
        m_plain += span.text;
        if (range.length > 0)
            m_formats.append(range);
    }
    m_ellipsisFormat = m_formats.isEmpty() ? plainFormat : m_formats.last().format;
    m_ellipsisWidth = QFontMetricsF(m_ellipsisFormat.font()).horizontalAdvance(QChar(0x2026));
    // A line break of the text is a forced break of the layout (same length, so ranges hold).
    QString shown = m_plain;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(shown);
    m_layout.setFont(m_baseFont);
    m_layout.setFormats(m_formats);
    // A glyph may reach past its advance by its font's largest negative right bearing; a width
    // that keeps that much room past the widest line breaks no line.
    m_hangRoom = 1;
    for (const QTextLayout::FormatRange &range : std::as_const(m_formats))
        m_hangRoom = qMax(m_hangRoom, 1 - QFontMetricsF(range.format.font()).minRightBearing());
    m_dirty = true;
    m_idealWidth.reset();
}

void MarkedTextLayout::setWrapping(const Wrapping &wrapping)
{
    m_wrapping = wrapping;
    m_dirty = true;
    m_idealWidth.reset();
}

void MarkedTextLayout::prepare(QTextLayout &layout, bool wrap) const
{
    QTextOption option;
    option.setAlignment(Qt::Alignment(m_wrapping.align & Qt::AlignHorizontal_Mask));
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
}

bool MarkedTextLayout::breaksHoldAt(qreal width) const
{
    // Left-aligned lines that all ended at forced breaks stand where they stood in any width
    // their widest line fits in, with room for a glyph hanging past its advance.
    if (m_dirty || !m_unwrapped || width <= 0 || m_width <= 0 || !m_wrapping.softWrap ||
        m_wrapping.overflow != TextOverflow::Visible)
        return false;
    const Qt::Alignment align = m_wrapping.align & Qt::AlignHorizontal_Mask;
    if (align != Qt::AlignLeft && align != Qt::AlignLeading && align != Qt::Alignment())
        return false;
    return m_size.width() + m_hangRoom <= width;
}

QSizeF MarkedTextLayout::layout(qreal width)
{
    if (!m_dirty && width == m_width)
        return m_size;
    if (breaksHoldAt(width)) {
        m_width = width;
        return m_size;
    }
    m_width = width;
    m_dirty = false;
    const bool bounded = width > 0;
    const bool wrap = bounded && m_wrapping.softWrap;
    prepare(m_layout, wrap);
    const int limit = m_wrapping.maxLines.value_or(std::numeric_limits<int>::max());
    const qreal lineWidth = bounded ? width : std::numeric_limits<qreal>::max() / 4;
    m_layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    qreal widest = 0;
    while (lines < limit) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrap ? lineWidth : std::numeric_limits<qreal>::max() / 4);
        if (m_wrapping.lineHeight && line.height() > 0) {
            // The line box is the given multiple of the size; the base line sits where the glyphs'
            // ascent share of it puts it, so the added room falls above and below alike.
            const qreal box = *m_wrapping.lineHeight * m_baseSize;
            const qreal baseline = box * line.ascent() / line.height();
            line.setPosition(QPointF(0, y + baseline - line.ascent()));
            y += box;
        } else {
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        widest = qMax(widest, line.naturalTextWidth());
        ++lines;
    }
    m_layout.endLayout();

    m_cuts = QList<std::optional<qreal>>(lines, std::nullopt);
    if (m_wrapping.overflow == TextOverflow::Ellipsis && bounded && lines > 0) {
        const QTextLine last = m_layout.lineAt(lines - 1);
        const bool truncated = last.textStart() + last.textLength() < m_plain.size();
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = m_layout.lineAt(i);
            const bool tooWide = line.naturalTextWidth() > width;
            if (!tooWide && !(truncated && i == lines - 1))
                continue;
            // Cut at the last character boundary that leaves room for the ellipsis.
            const qreal room = qMax<qreal>(0, width - m_ellipsisWidth);
            int cursor = line.xToCursor(room, QTextLine::CursorBetweenCharacters);
            while (cursor > line.textStart() && line.cursorToX(cursor) > room)
                --cursor;
            m_cuts[i] = qMin(line.cursorToX(cursor), line.x() + line.naturalTextWidth());
        }
    }
    const qreal shownWidth = bounded ? qMin(widest, width) : widest;
    m_size = QSizeF(shownWidth, y);
    // Nothing wrapped when every line ends at a forced break and the last one at the end.
    const QString &shown = m_layout.text();
    bool unwrapped = lines > 0 && widest <= width;
    for (int i = 0; unwrapped && i < lines; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int end = line.textStart() + line.textLength();
        unwrapped = end == shown.size() || shown.at(end) == QChar::LineSeparator ||
                    (end > 0 && shown.at(end - 1) == QChar::LineSeparator);
    }
    m_unwrapped = bounded && unwrapped;
    return m_size;
}

qreal MarkedTextLayout::idealWidth()
{
    if (m_idealWidth)
        return *m_idealWidth;
    QTextLayout probe(m_layout.text(), m_baseFont);
    probe.setFormats(m_formats);
    prepare(probe, false);
    probe.beginLayout();
    qreal widest = 0;
    for (QTextLine line = probe.createLine(); line.isValid(); line = probe.createLine()) {
        line.setLineWidth(std::numeric_limits<qreal>::max() / 4);
        widest = qMax(widest, line.naturalTextWidth());
    }
    probe.endLayout();
    m_idealWidth = widest;
    return widest;
}

void MarkedTextLayout::draw(QPainter *painter, const QPointF &at,
                            const QList<QTextLayout::FormatRange> &selections) const
{
    const bool clip = m_wrapping.overflow != TextOverflow::Visible && m_width > 0;
    bool cut = false;
    for (const auto &c : m_cuts)
        cut = cut || c.has_value();
    if (!cut) {
        painter->save();
        if (clip)
            painter->setClipRect(QRectF(at, QSizeF(m_width, m_layout.boundingRect().height())), Qt::IntersectClip);
        m_layout.draw(painter, at, selections);
        painter->restore();
        return;
    }
    QRegion region;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const qreal right = m_cuts[i] ? *m_cuts[i] : m_width;
        region += QRectF(at.x(), at.y() + line.y(), right, line.height()).toAlignedRect();
    }
    painter->save();
    painter->setClipRegion(region, Qt::IntersectClip);
    m_layout.draw(painter, at, selections);
    painter->restore();
    painter->save();
    painter->setFont(m_ellipsisFormat.font());
    painter->setPen(m_ellipsisFormat.foreground().color());
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        if (!m_cuts[i])
            continue;
        const QTextLine line = m_layout.lineAt(i);
        painter->drawText(QPointF(at.x() + *m_cuts[i], at.y() + line.y() + line.ascent()), QString(QChar(0x2026)));
    }
    painter->restore();
}

int MarkedTextLayout::positionAt(const QPointF &point) const
{
    const int count = m_layout.lineCount();
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        if (point.y() < line.y() + line.height() || i == count - 1)
            return line.xToCursor(point.x());
    }
    return 0;
}

SuperRichText::SuperRichText(QList<MarkerText> markers, QString text, Options options, QWidget *parent)
    : QWidget(parent), m_markers(std::move(markers)), m_text(std::move(text)), m_options(options)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(m_options.softWrap);
    setSizePolicy(policy);
    if (m_options.selectable) {
        setFocusPolicy(Qt::ClickFocus);
        setCursor(Qt::IBeamCursor);
    }
    m_layout.setWrapping(
        {m_options.textAlign, m_options.softWrap, m_options.maxLines, m_options.overflow, m_options.lineHeight});
    rebuild();
}

void SuperRichText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    rebuild();
}

void SuperRichText::rebuild()
{
    RichTextStyle base = m_options.style;
    // A colour that differs from the application's was set by a parent.
    const QColor inherited = palette().color(QPalette::WindowText);
    if (!base.color && inherited != QApplication::palette(this).color(QPalette::WindowText))
        base.color = inherited;
    const int widthBefore = idealWidth();
    const int heightBefore = heightForWidth(width());
    m_layout.setContent(m_text, m_markers, base);
    setFont(m_layout.baseFont());
    m_anchor = m_cursor = -1;
    // A text of the same size (a clock's next second) only repaints: the layouts around it, a
    // whole list perhaps, stay as they are.
    if (idealWidth() != widthBefore || heightForWidth(width()) != heightBefore)
        updateGeometry();
    update();
}

int SuperRichText::idealWidth() const
{
    return int(std::ceil(m_layout.idealWidth()));
}

QString SuperRichText::selectedText() const
{
    if (m_anchor < 0 || m_cursor == m_anchor)
        return {};
    const int from = qMin(m_anchor, m_cursor);
    return plainText().mid(from, qAbs(m_cursor - m_anchor));
}

QSize SuperRichText::sizeHint() const
{
    const int w = idealWidth();
    return QSize(w, heightForWidth(w));
}

QSize SuperRichText::minimumSizeHint() const
{
    if (!m_options.softWrap)
        return sizeHint();
    // Wrapping text can narrow down to a few characters.
    const int w = qMin(idealWidth(), QFontMetrics(font()).height() * 4);
    return QSize(w, heightForWidth(w));
}

int SuperRichText::heightForWidth(int width) const
{
    return int(std::ceil(m_layout.layout(width).height()));
}

QPointF SuperRichText::textOrigin() const
{
    const qreal h = m_layout.layout(width()).height();
    // The text sits in the middle of a taller box, as a label's does.
    const qreal top = (m_options.textAlign & Qt::AlignTop) ? 0 : qMax<qreal>(0, (height() - h) / 2);
    return QPointF(0, top);
}

void SuperRichText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPointF origin = textOrigin();
    QList<QTextLayout::FormatRange> selections;
    if (m_anchor >= 0 && m_cursor != m_anchor) {
        QTextLayout::FormatRange sel;
        sel.start = qMin(m_anchor, m_cursor);
        sel.length = qAbs(m_cursor - m_anchor);
        sel.format.setBackground(palette().brush(QPalette::Highlight));
        sel.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(sel);
    }
    m_layout.draw(&p, origin, selections);
}

void SuperRichText::mousePressEvent(QMouseEvent *event)
{
    if (!m_options.selectable || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_anchor = m_cursor = m_layout.positionAt(event->position() - textOrigin());
    update();
}

void SuperRichText::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_options.selectable || !(event->buttons() & Qt::LeftButton) || m_anchor < 0)
        return QWidget::mouseMoveEvent(event);
    m_cursor = m_layout.positionAt(event->position() - textOrigin());
    update();
}

void SuperRichText::keyPressEvent(QKeyEvent *event)
{
    if (m_options.selectable && event->matches(QKeySequence::Copy) && !selectedText().isEmpty()) {
        QApplication::clipboard()->setText(selectedText());
        return;
    }
    if (m_options.selectable && event->matches(QKeySequence::SelectAll)) {
        m_anchor = 0;
        m_cursor = int(plainText().size());
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SuperRichText::changeEvent(QEvent *event)
{
    // A part without a colour of its own takes the theme's text colour, which a theme switch
    // changes (and tells through the palette).
    const bool themed =
        !m_options.style.color || std::any_of(m_markers.cbegin(), m_markers.cend(),
                                              [](const MarkerText &m) { return !m.style.color.has_value(); });
    if (event->type() == QEvent::PaletteChange && themed)
        rebuild();
    QWidget::changeEvent(event);
}

void SuperRichText::focusOutEvent(QFocusEvent *event)
{
    m_anchor = m_cursor = -1;
    update();
    QWidget::focusOutEvent(event);
}
