/*
 * Copies theme colours into one shared style object that pages reach by reference through
 * pageStyle().
 */
#include "widgets/screen/page_style.h"

#include "util/env.h"
#include "widgets/theme/theme.h"

void PageStyle::applyTheme(const ThemeData &theme)
{
    pageBackgroundColor = theme.general.scaffoldBackground;
    cardColor = theme.general.card;
    textColor = theme.components.textColor;
    rowOverlayColor = theme.general.hover;
    shadow = theme.general.shadow;
    // The empty-list glyph: white at 24 % when dark, 0xFFA5A5A5 at 50 % when light.
    emptyIconColor = theme.dark ? QColor::fromRgba(0x3DFFFFFF) : QColor::fromRgba(0x80A5A5A5);
}

PageStyle &pageStyle()
{
    // Built on the first call from the ENV and RGB values of that moment. Later calls don't read
    // them again, so a theme change needs applyTheme on this object.
    static PageStyle style = [] {
        PageStyle s;
        s.applyTheme(ThemeData::build(ENV::darkMode, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        return s;
    }();
    return style;
}
