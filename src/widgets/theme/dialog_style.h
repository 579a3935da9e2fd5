#pragma once

#include <QColor>

struct ThemeData;

// Colours and sizes of the dialogs, the toast and the small editors beside them, in one typed
// value so that painting code holds no literals: the dialog part of the theme in force
// (currentTheme().dialog). The colours that depend on the mode and the primary colour set come
// from the rest of the theme (applyTheme), which every theme reset applies.
struct DialogStyle
{
    // From the theme.
    QColor primary;
    QColor deepPrimary;
    QColor text;               // default text colour of dialogs
    QColor grey = QColor::fromRgba(0xFF9E9E9E); // secondary texts ("粘贴"), in every theme
    QColor hint;               // hints of text fields
    QColor dialogBackground;   // simple and plain dialogs
    QColor card;               // the input dialog's card, scaffold content
    QColor scaffoldBackground; // page background, filled text fields
    QColor canvas;             // the not highlighted confirm button
    QColor divider;
    QColor outline;

    // The same in every theme.
    QColor barrier = QColor::fromRgba(0x8A000000); // black at 54 %
    QColor onPrimary = Qt::white;
    QColor loadingBox = QColor::fromRgba(0xB0000000); // black at about 69 %
    QColor loadingCaption = Qt::white;
    QColor spinner = QColor::fromRgba(0xFFFFC107); // amber
    QColor amount = QColor::fromRgba(0xFFFFC107);  // an amount a dialog sets apart (amber)
    QColor toastBackground = QColor::fromRgba(0xB0000000);
    QColor toastText = Qt::white;
    // Choice chips: the chosen one on pale amber with a primary outline, the others on white
    // with a light grey outline.
    QColor chipChosenFill = QColor::fromRgba(0xFFFFF8E1);
    QColor chipFill = Qt::white;
    QColor chipBorder = QColor::fromRgba(0xFFE0E0E0);
    QColor pressShade = QColor::fromRgba(0x14000000); // a button or row pressed, pointed at, focused
    // The highlighted parts of a refusal: what failed (orange) and what a warning names (green).
    QColor failMark = QColor::fromRgba(0xFFFF9800);
    QColor warnMark = QColor::fromRgba(0xFF4CAF50);
    QColor error = QColor::fromRgba(0xFFF44336); // why an entry was refused, under its field (red)

    qreal dialogRadius = 10;
    qreal fieldRadius = 5;
    int toastPaddingH = 16;
    int toastPaddingV = 10;
    qreal toastTextSize = 14.2;
    int toastFadeMs = 200;

    // Takes the theme's colours and radii; the rest stays.
    void applyTheme(const ThemeData &theme);
};
