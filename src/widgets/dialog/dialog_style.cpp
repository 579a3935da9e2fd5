/*
 * Holds one process-wide set of dialog colours and radii and makes dialog fonts. The set is built
 * from the ENV and RGB values by the first call that reaches current(), so later changes to those
 * values show only once setDialogStyle replaces it.
 */
#include "widgets/dialog/dialog_style.h"

#include "util/env.h"
#include "widgets/theme/theme.h"

#include <QApplication>

// Fields not assigned here, such as grey and failMark, keep the values they had.
void DialogStyle::applyTheme(const ThemeData &theme)
{
    primary = theme.primary;
    deepPrimary = theme.deepPrimary;
    text = theme.components.textColor;
    hint = theme.general.hint;
    dialogBackground = theme.general.dialogBackground;
    card = theme.general.card;
    scaffoldBackground = theme.general.scaffoldBackground;
    canvas = theme.general.canvas;
    divider = theme.components.dividerLine;
    outline = theme.scheme.outline;
    dialogRadius = theme.components.dialogRadius;
    fieldRadius = theme.components.inputBorderRadius;
}

DialogStyle DialogStyle::fromTheme(const ThemeData &theme)
{
    DialogStyle s;
    s.applyTheme(theme);
    return s;
}

namespace {
DialogStyle &current()
{
    static DialogStyle style =
        DialogStyle::fromTheme(ThemeData::build(ENV::darkMode, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
    return style;
}
} // namespace

const DialogStyle &dialogStyle()
{
    return current();
}

void setDialogStyle(const DialogStyle &style)
{
    // Assigns into the shared object, so references handed out by dialogStyle() stay valid and see
    // the new values.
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
