/*
 * Makes a divider from a plain widget whose palette background is the line.
 */
#include "widgets/card/divider_line.h"

#include "widgets/theme/theme.h"

#include <QPalette>
#include <QWidget>

// The widget is returned without a parent, so the caller has to place it in a layout or own it.
QWidget *dividerLine(const QColor &color, const QString &objectName)
{
    auto *line = new QWidget;
    if (!objectName.isEmpty())
        line->setObjectName(objectName);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color.isValid() ? color : currentTheme().components.dividerLine);
    line->setPalette(pal);
    return line;
}
