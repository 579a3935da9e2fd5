#include "widgets/dialog/dialog_style.h"

#include <QApplication>

DialogStyle DialogStyle::light()
{
    DialogStyle s;
    s.primary = QColor::fromRgba(0xFF4F4991);
    s.deepPrimary = QColor::fromRgba(0xFF3A347C);
    s.text = QColor::fromRgba(0xFF333333);
    s.grey = QColor::fromRgba(0xFF9E9E9E);
    s.hint = QColor::fromRgba(0xFFCCCCCC);
    s.dialogBackground = Qt::white;
    s.card = Qt::white;
    s.scaffoldBackground = QColor::fromRgba(0xFFF3F3F3);
    s.canvas = QColor::fromRgba(0x0C000000);
    s.divider = QColor::fromRgba(0xFFF5F5F5);
    s.outline = QColor::fromRgba(0xFFDDDDDD);
    return s;
}

DialogStyle DialogStyle::dark()
{
    DialogStyle s;
    s.primary = QColor::fromRgba(0xFF8FA0DA);
    s.deepPrimary = QColor::fromRgba(0xFF646E9E);
    s.text = QColor::fromRgba(0xFFC9C9C9);
    s.grey = QColor::fromRgba(0xFF9E9E9E);
    s.hint = QColor::fromRgba(0xFF808080);
    s.dialogBackground = QColor::fromRgba(0xFF353535);
    s.card = QColor::fromRgba(0xFF353535);
    s.scaffoldBackground = QColor::fromRgba(0xFF272727);
    s.canvas = QColor::fromRgba(0x1AFFFFFF);
    s.divider = QColor::fromRgba(0xFF242424);
    s.outline = QColor::fromRgba(0xFF191919);
    return s;
}

namespace {
DialogStyle &current()
{
    static DialogStyle style = DialogStyle::light();
    return style;
}
} // namespace

const DialogStyle &dialogStyle()
{
    return current();
}

void setDialogStyle(const DialogStyle &style)
{
    current() = style;
}

QFont dialogFont(qreal px, int weight)
{
    QFont f = QApplication::font();
    // Sizes are device-independent pixels; a point is 4/3 of one at the 96 dpi logical scale.
    f.setPointSizeF(px * 0.75);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}
