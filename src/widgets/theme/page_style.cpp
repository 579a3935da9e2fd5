#include "widgets/theme/page_style.h"

#include "widgets/theme/theme.h"

void PageStyle::applyTheme(const ThemeData &theme)
{
    pageBackground = theme.general.scaffoldBackground;
    card = theme.general.card;
    text = theme.components.textColor;
    rowOverlay = theme.general.hover;
    shadow = theme.general.shadow;
    // The empty-list glyph: white at 24 % when dark, 0xFFA5A5A5 at 50 % when light.
    emptyIcon = theme.dark ? QColor::fromRgba(0x3DFFFFFF) : QColor::fromRgba(0x80A5A5A5);
}
