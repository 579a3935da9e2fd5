/*
 * Takes widgets out of a layout in two stages: the layout item goes at once, the widget itself
 * when control returns to the event loop.
 */
#include "widgets/layout/retire_layout.h"

#include <QLayout>
#include <QWidget>

void retireLayoutItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void retireLayoutWidget(QLayout *layout, QWidget *widget)
{
    if (!widget)
        return;
    layout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}
