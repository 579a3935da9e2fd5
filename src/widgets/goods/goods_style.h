#pragma once

#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;

// The colours the goods widgets share.
struct GoodsStyle
{
    QColor grey = QColor::fromRgba(0xFFA5A5A5);    // secondary lines, prices struck out
    QColor shelved = QColor::fromRgba(0xFFEEA300); // a goods listed in the online shop
    QColor cardPrice = QColor::fromRgba(0xFFFF719F);
    QColor card; // the theme's card colour

    static GoodsStyle current();
};

// A text in `style` of at most `maxLines` lines (none: as many as it needs), cut with an
// ellipsis (Clip cuts without one).
SuperRichText *goodsText(const QString &text, const TextStyle &style, std::optional<int> maxLines,
                         TextOverflow overflow = TextOverflow::Ellipsis);
// One line of plain text in `style`, as a label.
QLabel *goodsLabel(const QString &text, const TextStyle &style);
