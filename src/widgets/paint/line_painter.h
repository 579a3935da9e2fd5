#pragma once

#include "widgets/paint/custom_painter.h"

#include <QColor>
#include <QLineF>
#include <QMarginsF>

#include <optional>

// A dimension line with a tick at each end, as the template editors show a width or a height:
// `length` long (the whole box when absent), centred, kept within the padding.
class LinePainter : public CustomPainter
{
public:
    LinePainter(std::optional<qreal> length = std::nullopt, QMarginsF padding = {},
                std::optional<QColor> color = std::nullopt, Qt::Orientation axis = Qt::Horizontal);

    // The line, then the tick at its start and the tick at its end.
    QList<QLineF> lines(const QSizeF &size) const;
    void paint(QPainter &p, const QSizeF &size) const override;

private:
    std::optional<qreal> m_length;
    QMarginsF m_padding;
    std::optional<QColor> m_color;
    Qt::Orientation m_axis;
};

// A rule across the box at half its height, within the left and right padding: light grey
// behind a centred caption.
class HorizontalLine : public CustomPainter
{
public:
    explicit HorizontalLine(QMarginsF padding = {}, std::optional<QColor> color = std::nullopt);

    QLineF line(const QSizeF &size) const;
    QColor color() const;
    void paint(QPainter &p, const QSizeF &size) const override;

protected:
    QMarginsF m_padding;
    std::optional<QColor> m_color;
};

// The same rule in faint white, for dark backgrounds.
class HorizontalDrawLine : public HorizontalLine
{
public:
    explicit HorizontalDrawLine(QMarginsF padding = {}, std::optional<QColor> color = std::nullopt);
};

// One straight line from start to end.
class DrawLine : public CustomPainter
{
public:
    DrawLine(QPointF start, QPointF end, QColor color);
    void paint(QPainter &p, const QSizeF &size) const override;

private:
    QPointF m_start, m_end;
    QColor m_color;
};
