#pragma once

#include "widgets/paint/custom_painter.h"
#include "widgets/theme/theme.h"

#include <QPainterPath>

// A small tab-shaped flag with a text, hanging from the top edge of a card: curved sides from
// the top corners down to a bottom line under the text; filled with a shadow, or outlined in the
// text colour.
class TopFloatFlagPainter : public CustomPainter
{
public:
    TopFloatFlagPainter(QString text, TextStyle textStyle, bool outlined, QColor color, qreal padding);

    // The text's size in its style.
    QSizeF textSize() const;
    // The flag's outline; the flag is as wide as the text and its two slopes (66 more).
    QPainterPath path() const;
    QSizeF flagSize() const;
    // Where the text's top-left corner goes.
    QPointF textOrigin() const;
    void paint(QPainter &p, const QSizeF &size) const override;

private:
    QString m_text;
    TextStyle m_style;
    bool m_outlined;
    QColor m_color;
    qreal m_padding;
};

// The flag over a card, sized to the flag (and its shadow).
class TopFloatFlag : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString text;
        QColor color; // the fill
        TextStyle style;
        bool outlined = false;
    };

    explicit TopFloatFlag(Options options, QWidget *parent = nullptr);

    const Options &options() const { return m_options; }
    void setOptions(Options options);
    TopFloatFlagPainter painter() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Options m_options;
};
