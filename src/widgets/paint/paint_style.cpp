/*
 * Builds a fresh style on each call, taking just two colours from the theme.
 */
#include "widgets/paint/paint_style.h"

#include "widgets/theme/theme.h"

PaintStyle PaintStyle::fromTheme(const ThemeData &theme)
{
    PaintStyle s;
    s.primary = theme.primary;
    s.text = theme.components.textColor;
    return s;
}

PaintStyle paintStyle()
{
    return PaintStyle::fromTheme(currentTheme());
}
