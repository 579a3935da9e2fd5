#pragma once

#include "widgets/theme/theme.h"

#include <QColor>
#include <QMargins>

// The look of the pickers of a desktop bill head and of the partner summary beside them, built
// from the theme in force.
struct BillHeadStyle
{
    int fieldWidth = 220;       // one head field (the theme's head field width)
    int fieldHeight = 30;       // the comment field and the summary box
    TextStyle title;            // "客　户：" and the other field titles
    QColor plainText;           // a value that cannot be changed here
    TextStyle summary;          // the two-line partner summary
    qreal summaryMarkSize = 13; // its parts between "┋" marks
    QColor debt;                // its part between "‡" marks, bold
    TextStyle rebuyText;        // the "调单" button
    QColor rebuyBorder;
    TextStyle shortcutText; // "去收款" / "去付款"
    QColor receiptButton;   // amber
    QColor paymentButton;   // light blue
    qreal shortcutRadius = 4;
    QMargins shortcutPadding{6, 2, 6, 2};

    static BillHeadStyle current();
};
