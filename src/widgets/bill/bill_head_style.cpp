/*
 * Fills a new style from the theme in force at the call; the result is a copy that does not follow
 * a later theme change, and fields not set here keep their defaults from the struct.
 */
#include "widgets/bill/bill_head_style.h"

BillHeadStyle BillHeadStyle::current()
{
    const ThemeData &theme = currentTheme();
    BillHeadStyle s;
    s.fieldWidth = theme.page.headFieldWidth;
    s.title = TextStyle{13, QFont::Normal, theme.components.textColor};
    // The value reads as alpha, red, green, blue: FF is opaque, 333333 a dark grey, whatever the
    // theme.
    s.plainText = QColor::fromRgba(0xFF333333);
    s.summary = TextStyle{12, QFont::Normal, QColor::fromRgba(0xFF9E9E9E)};
    s.debt = QColor::fromRgba(0xFFEEA300);
    s.rebuyText = TextStyle{12, QFont::Normal, theme.primary};
    s.rebuyBorder = theme.primary;
    s.shortcutText = TextStyle{12, QFont::Normal, QColor(Qt::white)};
    s.receiptButton = QColor::fromRgba(0xFFFFC107);
    s.paymentButton = QColor::fromRgba(0xFF03A9F4);
    return s;
}
