#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// Contrast of colours as the web's accessibility guidelines measure it: a text needs 4.5:1 on
// its background to be read comfortably.

// The relative luminance of an opaque colour, 0 for black to 1 for white.
inline double relativeLuminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// What a colour with transparency shows over an opaque one.
inline QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// From 1 (the same luminance) to 21 (black on white); text over a translucent colour counts as
// over what that colour shows on `bottom`.
inline double contrastRatio(const QColor &text, const QColor &background, const QColor &bottom = Qt::white)
{
    const QColor back = background.alpha() == 255 ? background : over(background, bottom);
    const QColor front = text.alpha() == 255 ? text : over(text, back);
    const double a = relativeLuminance(front) + 0.05, b = relativeLuminance(back) + 0.05;
    return std::max(a, b) / std::min(a, b);
}
