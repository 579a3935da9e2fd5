#pragma once

#include <QtGlobal>

// The theme's primary colours as ARGB values, for code below the widgets that hands colours to
// the screens (state colours of bills and lines). The theme writes them whenever it is reset.
struct ThemeArgb
{
    static inline quint32 primary = 0xFF4159C6;
    static inline quint32 deepPrimary = 0xFF253E87;
};
