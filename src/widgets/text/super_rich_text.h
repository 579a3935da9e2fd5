#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QString>

#include <optional>

// The parts of a text style a marked segment can change; unset parts come from the base style.
struct RichTextStyle
{
    std::optional<qreal> size; // device-independent pixels
    std::optional<int> weight; // QFont weight, 400 normal, 700 bold
    std::optional<QColor> color;
};

// A marker string and the style of the segments it encloses.
struct MarkerText
{
    MarkerText(QString marker, RichTextStyle style) : marker(std::move(marker)), style(style) {}
    QString marker;
    RichTextStyle style;
};

// One run of the text: base text (marker -1) or a segment enclosed by markers[marker].
struct MarkedSpan
{
    QString text;
    int marker = -1;
    bool operator==(const MarkedSpan &) const = default;
};

// Cuts `text` into runs: each segment between two occurrences of a marker is that marker's run and
// the markers themselves disappear. A marker without a closing partner stays as plain text.
QList<MarkedSpan> splitMarked(const QString &text, const QList<MarkerText> &markers);

// One text drawn as rich text with its marked segments in their own styles.
class SuperRichText : public QLabel
{
    Q_OBJECT

public:
    struct Options
    {
        RichTextStyle style;
        Qt::Alignment textAlign = Qt::AlignLeft;
        bool softWrap = true;
        bool selectable = false;
    };

    SuperRichText(QList<MarkerText> markers, QString text, Options options, QWidget *parent = nullptr);
    SuperRichText(QList<MarkerText> markers, QString text, QWidget *parent = nullptr)
        : SuperRichText(std::move(markers), std::move(text), Options(), parent)
    {
    }

    QString plainText() const;
    const QList<MarkedSpan> &spans() const { return m_spans; }

private:
    QList<MarkerText> m_markers;
    QString m_text;
    Options m_options;
    QList<MarkedSpan> m_spans;
};
