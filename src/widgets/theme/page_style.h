#pragma once

#include <QColor>

struct ThemeData;

// Colours and sizes of the screen bases, in one typed value: the page part of the theme in force
// (currentTheme().page). The colours that depend on the mode come from the rest of the theme
// (applyTheme), which every theme reset applies, so a screen built after a switch to dark mode
// reads the dark ones.
struct PageStyle
{
    // From the theme.
    QColor pageBackground;
    QColor card;
    QColor text;
    QColor rowOverlay;
    QColor emptyIcon;
    QColor shadow;

    // The same in both modes.
    QColor secondaryText = QColor::fromRgba(0xFFA5A5A5);
    QColor backTopBackground = QColor::fromRgba(0xDD716DA3);

    int appBarHeight = 48;
    qreal titleSize = 17;
    qreal emptyTitleSize = 13;
    qreal groupEmptyTitleSize = 13.6;
    qreal endLineTextSize = 13;
    int endLineHeight = 120;
    int spinnerSize = 20;
    int emptyIconSize = 90;
    int backTopBox = 50;
    int backTopIconSize = 30;
    qreal listRadius = 10;
    qreal listShadowBlur = 10;
    qreal topBandHeight = 100;
    qreal saveHintSize = 10;
    int saveIconSize = 24;
    qreal saveRadius = 10;
    int pullThreshold = 60;
    int longPressMs = 500;
    int windowTitleHeight = 45;
    // One field of a desktop bill head (label and box), as every bill form lays its head out.
    int headFieldWidth = 220;

    // Takes the mode's colours from theme; sizes stay.
    void applyTheme(const ThemeData &theme);
};
