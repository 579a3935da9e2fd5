/*
 * Clears the focus even when there is no element, then measures: a lower edge at 140 with offsetY
 * 1 gives 139.
 */
#include "widgets/layout/offset_height.h"

#include <QApplication>
#include <QWidget>

std::optional<double> getOffsetHeight(QWidget *element, double offsetY)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    if (!element)
        return std::nullopt;
    const QPoint lowerLeft = element->mapTo(element->window(), QPoint(0, element->height()));
    return lowerLeft.y() - offsetY;
}
