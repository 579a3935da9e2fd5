#pragma once

#include "widgets/theme/theme.h"

// The fill and outline the list forms' toolbar buttons share.
namespace ToolbarColors {

// The scheme's secondary container colour, its secondary colour when it has none.
inline QColor fill()
{
    const auto &s = currentTheme().scheme;
    return s.secondaryContainer.isValid() ? s.secondaryContainer : s.secondary;
}

// The scheme's outline colour, its on-background colour when it has none.
inline QColor outline()
{
    const auto &s = currentTheme().scheme;
    return s.outline.isValid() ? s.outline : s.onBackground;
}

} // namespace ToolbarColors
