/*
 * Picks each pair's dark or light colour from ENV::darkMode at the moment of the call, without
 * caching; pageStyle hands out one shared value that callers may change.
 */
#include "util/state_page/page_style.h"

#include "util/env.h"

QColor PageStyle::pageBackground() const
{
    return ENV::darkMode ? pageBackgroundDark : pageBackgroundLight;
}
QColor PageStyle::card() const
{
    return ENV::darkMode ? cardDark : cardLight;
}
QColor PageStyle::text() const
{
    return ENV::darkMode ? textDark : textLight;
}
QColor PageStyle::rowOverlay() const
{
    return ENV::darkMode ? rowOverlayDark : rowOverlayLight;
}
QColor PageStyle::emptyIcon() const
{
    return ENV::darkMode ? emptyIconDark : emptyIconLight;
}

PageStyle &pageStyle()
{
    static PageStyle style;
    return style;
}
