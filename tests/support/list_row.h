#pragma once

#include "widgets/list/virtual_rows.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/list_page_state.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

// Row index of a list page, built and shown: only the rows near the view are built, so the list
// is scrolled to put the row at the view's top first when it is not, and a row built shows once
// laid out. Null for a row the list does not hold.
inline QWidget *listRow(ListPageBase *page, int index)
{
    const VirtualRows *column = page ? page->rowColumn() : nullptr;
    if (!column || index < 0 || index >= column->count())
        return nullptr;
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    QWidget *content = page->scrollController->scrollArea()->widget();
    const auto shown = [&] { return column->widgetAt(index) && column->widgetAt(index)->isVisible(); };
    for (int i = 0; i < 20 && !shown(); ++i) {
        if (!column->widgetAt(index))
            bar->setValue(column->mapTo(content, QPoint(0, column->rowTop(index))).y());
        QApplication::processEvents();
    }
    return shown() ? column->widgetAt(index) : nullptr;
}
