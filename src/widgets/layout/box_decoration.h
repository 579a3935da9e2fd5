#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// A shadow cast by a decorated box.
struct BoxShadow
{
    QColor color;
    qreal blurRadius = 10;
    QPointF offset;
};

// The rounding of the four corners of a box.
struct CornerRadii
{
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    static CornerRadii all(qreal r) { return {r, r, r, r}; }
    static CornerRadii top(qreal r) { return {r, r, 0, 0}; }
    static CornerRadii bottom(qreal r) { return {0, 0, r, r}; }
    bool isZero() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
    bool operator==(const CornerRadii &) const = default;
};

// One side of an outline.
struct BorderSide
{
    QColor color;
    qreal width = 1;
    bool operator==(const BorderSide &) const = default;
};

// An outline; a missing side is not drawn.
struct BoxBorder
{
    std::optional<BorderSide> top, right, bottom, left;

    static BoxBorder all(const QColor &color, qreal width = 1)
    {
        const BorderSide s{color, width};
        return {s, s, s, s};
    }
    bool isUniform() const { return top == right && right == bottom && bottom == left; }
    // The room the sides take inside the box, rounded up to whole pixels.
    QMargins widths() const;
};

// What a decorated box paints behind its content: shadows, fill, outline.
struct BoxDecoration
{
    std::optional<QColor> color;
    std::optional<BoxBorder> border;
    CornerRadii radius;
    QList<BoxShadow> shadows;

    bool isEmpty() const { return !color && !border && shadows.isEmpty(); }
};

// The outline of `rect` with the corners rounded; each radius is capped at half the shorter side.
QPainterPath roundedPath(const QRectF &rect, const CornerRadii &radius);

// Paints one shadow of a box at `rect` as rings of falling strength around the shifted shape.
void paintBoxShadow(QPainter &painter, const QRectF &rect, const CornerRadii &radius, const BoxShadow &shadow);

// Paints the whole decoration of a box at `rect`: the shadows first, then the fill, then the outline.
void paintBoxDecoration(QPainter &painter, const QRectF &rect, const BoxDecoration &decoration);
