#pragma once

#include <QColor>
#include <QPointF>

struct ThemeData;

// Colours and sizes of the app's own drawing routines (dashes, lines, flags, the page label strip,
// the loading wave, tab labels), in one typed value so that painting code holds no literals.
// Built from the theme in force at the moment of painting, so a theme switch reaches the next frame.
struct PaintStyle
{
    // From the theme.
    QColor primary;
    QColor text; // default text colour of labels

    // Dashed outlines: the dash of every dashed box, the grey of the dashed add button.
    qreal dash = 3;
    qreal dashGap = 3;
    qreal dashStroke = 1;
    qreal dashedButtonRadius = 3;
    QColor dashedButtonColor = QColor::fromRgba(0xFFA5A5A5);

    // Plain lines: rules, dimension lines, the corner slash.
    qreal lineWidth = 1;
    QColor lightGrey = QColor::fromRgba(0xFFE0E0E0);
    QColor faintWhite = QColor::fromRgba(0x3DFFFFFF); // white at 24 %

    // The soft shadow inside a shape.
    qreal innerShadowBlur = 3;
    QColor innerShadowColor = QColor::fromRgba(0x42000000); // black at 26 %
    QPointF innerShadowOffset{-1, 1};

    // The flag hanging from a card's top edge.
    qreal flagStroke = 0.8;
    qreal flagPadding = 3;
    QColor flagDefaultText = QColor::fromRgba(0xFF333333);
    QColor flagShadow = QColor::fromRgba(0x4D000000); // black at 30 %
    qreal flagElevation = 3;

    // The page label strip.
    qreal stripCellHeight = 20;
    qreal stripSpacing = 10;
    qreal stripRadius = 8;
    qreal stripUnderlineWidth = 2;
    qreal stripUnderlineGap = 8; // below the cell
    qreal stripUnderlineInset = 10;
    qreal stripCurrentLift = 2;
    qreal stripCurrentSize = 14.2;
    qreal stripLabelSize = 13.6;
    QColor stripLabel = QColor::fromRgba(0xFF626262);
    QColor stripFadingLabel = QColor::fromRgba(0xFFA5A5A5);
    QColor indicatorFill = QColor::fromRgba(0xFF9E9E9E);
    qreal stripHintCellWidth = 60; // a bar's preferred width per visible label

    // The loading wave.
    qreal waveBox = 50;
    qreal waveDotWidth = 6.5;
    qreal waveRise = 10;
    QColor waveDot = QColor::fromRgba(0xFFFBCE53); // amber
    int wavePeriodMs = 1600;

    // A tab label.
    int tabHeight = 40;
    qreal tabFadeWidth = 24; // the end of a text too long for its tab fades over this width

    static PaintStyle fromTheme(const ThemeData &theme);
};

// The paint style of the theme in force.
PaintStyle paintStyle();
