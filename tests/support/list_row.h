#pragma once

#include "support/eventually.h"
#include "widgets/list/virtual_rows.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/list_page_state.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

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

// The built rows of a column stand one under the other, in order, each at its row's place, and
// those in view fill it without a gap.
inline void expectRowsEdgeToEdge(const VirtualRows *column, const QWidget *viewport)
{
    const int first = column->firstBuilt();
    const QList<QWidget *> built = column->builtWidgets();
    ASSERT_FALSE(built.isEmpty());
    int inView = 0;
    for (int k = 0; k < built.size(); ++k) {
        SCOPED_TRACE(first + k);
        const QRect r = built.at(k)->geometry();
        EXPECT_EQ(r.top(), column->rowTop(first + k));
        EXPECT_EQ(r.height(), column->rowHeight(first + k));
        if (k > 0)
            EXPECT_EQ(r.top(), built.at(k - 1)->geometry().bottom() + 1);
        const QRect shown(built.at(k)->mapTo(viewport, QPoint()), r.size());
        if (shown.intersects(viewport->rect()))
            ++inView;
    }
    EXPECT_GE(inView, 3);
}

// Scrolls a list page to its end until it asks for no further page.
inline void loadEveryPage(ListPageBase *page)
{
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    for (int i = 0; i < 40 && !(page->noMore && !page->loading); ++i) {
        EXPECT_EVENTUALLY(!page->loading && bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    EXPECT_TRUE(page->noMore && !page->loading);
}

// Scrolls a list page to the middle of its range: the row of the middle is built and shown, far
// fewer than all rows are built, and those stand edge to edge.
inline void showMiddleOf(ListPageBase *page)
{
    const VirtualRows *column = page->rowColumn();
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    const int middle = column->count() / 2;
    bar->setValue(bar->maximum() / 2);
    EXPECT_EVENTUALLY(column->widgetAt(middle) != nullptr && column->widgetAt(middle)->isVisible());
    EXPECT_LT(column->builtWidgets().size(), middle);
    expectRowsEdgeToEdge(column, page->scrollController->viewport());
}
