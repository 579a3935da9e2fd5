#pragma once

#include <QColor>

// Colours and sizes of the screen bases, in one typed value so that they can follow the theme.
// The dark/light pairs are picked by ENV::darkMode when a screen builds.
struct PageStyle
{
    QColor pageBackgroundLight = QColor::fromRgba(0xFFF3F3F3);
    QColor pageBackgroundDark = QColor::fromRgba(0xFF272727);
    QColor cardLight = QColor::fromRgba(0xFFFFFFFF);
    QColor cardDark = QColor::fromRgba(0xFF353535);
    QColor textLight = QColor::fromRgba(0xFF333333);
    QColor textDark = QColor::fromRgba(0xFFC9C9C9);
    QColor secondaryText = QColor::fromRgba(0xFFA5A5A5);
    QColor accent = QColor::fromRgba(0xFFEEA300);
    QColor shadow = QColor::fromRgba(0x1A000000);
    QColor rowOverlayLight = QColor::fromRgba(0x0C000000);
    QColor rowOverlayDark = QColor::fromRgba(0x1AFFFFFF);
    QColor backTopBackground = QColor::fromRgba(0xDD716DA3);
    QColor emptyIconLight = QColor::fromRgba(0x80A5A5A5);
    QColor emptyIconDark = QColor::fromRgba(0x3DFFFFFF);

    int appBarHeight = 48;
    qreal titleSize = 17;
    qreal emptyTitleSize = 13;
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
    int wheelStep = 50;
    int pullThreshold = 60;
    int longPressMs = 500;
    int windowTitleHeight = 45;

    QColor pageBackground() const;
    QColor card() const;
    QColor text() const;
    QColor rowOverlay() const;
    QColor emptyIcon() const;
};

// The style every base reads; start-up may point it at the theme.
PageStyle &pageStyle();
