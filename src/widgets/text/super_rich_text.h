#pragma once

#include "widgets/text/marker_text.h"

#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <optional>

// One run of the text: base text (marker -1) or a segment enclosed by markers[marker].
struct MarkedSpan
{
    QString text;
    int marker = -1;
    bool operator==(const MarkedSpan &) const = default;
};

// Cuts `text` into runs. A piece of marker m is the shortest "m…m" on one line; the text is
// split at the earliest piece of any marker (the first marker wins at a tie). Every plain part
// is a run, empty ones included, each followed by its marked piece without the markers. A
// marker without a closing partner on its line stays as text.
QList<MarkedSpan> splitMarked(const QString &text, const QList<MarkerText> &markers);

enum class TextOverflow
{
    Visible,
    Clip,
    Ellipsis,
    Fade, // drawn as Clip
};

// The marked text laid out and drawn with format ranges, never as markup: the texts it shows
// come from users (names, search words) and must be drawn as they are.
class MarkedTextLayout
{
public:
    struct Wrapping
    {
        Qt::Alignment align = Qt::AlignLeft;
        bool softWrap = true;
        std::optional<int> maxLines;
        TextOverflow overflow = TextOverflow::Visible;
        // Each line's height as a multiple of the base text size (none: the fonts' own line
        // height); the glyphs keep their ascent-to-descent share of the line.
        std::optional<qreal> lineHeight;
    };

    MarkedTextLayout() = default;
    MarkedTextLayout(const MarkedTextLayout &) = delete;
    MarkedTextLayout &operator=(const MarkedTextLayout &) = delete;

    // A plain run takes the whole base style. A marked run takes its marker's style; what that
    // leaves unset it takes from the base style's size and weight only, its colour from the
    // surrounding default.
    void setContent(const QString &text, const QList<MarkerText> &markers, const RichTextStyle &base);
    void setWrapping(const Wrapping &wrapping);

    const QList<MarkedSpan> &spans() const { return m_spans; }
    // The text as shown: the runs joined, without the markers.
    const QString &plainText() const { return m_plain; }
    const QList<QTextLayout::FormatRange> &formats() const { return m_formats; }
    QFont baseFont() const { return m_baseFont; }

    // Lays the text out in `width` (no wrapping when not positive) and gives its size.
    QSizeF layout(qreal width);
    // The width of the widest line when nothing wraps.
    qreal idealWidth();
    // Draws the last layout with its top-left corner at `at`.
    void draw(QPainter *painter, const QPointF &at, const QList<QTextLayout::FormatRange> &selections = {}) const;
    // The text position under a point of the last layout (relative to its top-left corner).
    int positionAt(const QPointF &point) const;

private:
    void prepare(QTextLayout &layout, bool wrap) const;
    // Whether the last layout's lines would break the same in width, so it can stand.
    bool breaksHoldAt(qreal width) const;

    QString m_plain;
    QList<MarkedSpan> m_spans;
    QList<QTextLayout::FormatRange> m_formats;
    QFont m_baseFont;
    qreal m_baseSize = 0;
    QColor m_defaultColor;
    Wrapping m_wrapping;
    QTextLayout m_layout;
    qreal m_width = -1;
    bool m_dirty = true;
    // The last layout's size, and whether none of its lines wrapped.
    QSizeF m_size;
    bool m_unwrapped = false;
    qreal m_hangRoom = 1;
    std::optional<qreal> m_idealWidth;
    // Per line: where an ellipsis cuts it (none: the line is whole).
    QList<std::optional<qreal>> m_cuts;
    qreal m_ellipsisWidth = 0;
    QTextCharFormat m_ellipsisFormat;
};

// One text with its marked segments (between two occurrences of a marker) in their own styles;
// the markers are not shown.
class SuperRichText : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        // The unmarked parts; its size and weight are the base of the marked ones. Without a colour
        // the text takes one that a parent set in its palette (a chosen tile's white), else the
        // theme's text colour.
        RichTextStyle style;
        Qt::Alignment textAlign = Qt::AlignLeft;
        bool softWrap = true;
        bool selectable = false; // select with the mouse, copy with the copy key
        std::optional<int> maxLines;
        TextOverflow overflow = TextOverflow::Visible;
        // A multiple of the base size each line takes (a taller text reads easier); none: the
        // fonts' own line height.
        std::optional<qreal> lineHeight;
    };

    SuperRichText(QList<MarkerText> markers, QString text, Options options, QWidget *parent = nullptr);
    SuperRichText(QList<MarkerText> markers, QString text, QWidget *parent = nullptr)
        : SuperRichText(std::move(markers), std::move(text), Options(), parent)
    {
    }

    // What a rebuild by the parent changes.
    void setText(const QString &text);
    const QString &text() const { return m_text; }

    const QString &plainText() const { return m_layout.plainText(); }
    const QList<MarkedSpan> &spans() const { return m_layout.spans(); }
    const QList<QTextLayout::FormatRange> &formats() const { return m_layout.formats(); }
    std::optional<qreal> lineHeight() const { return m_options.lineHeight; }
    int idealWidth() const;
    QString selectedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_options.softWrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    QPointF textOrigin() const;

    QList<MarkerText> m_markers;
    QString m_text;
    Options m_options;
    mutable MarkedTextLayout m_layout;
    int m_anchor = -1;
    int m_cursor = -1;
};
