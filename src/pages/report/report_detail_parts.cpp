/*
 * Builds and updates the pieces of a scrolling report page: headings, a bill list with its end
 * line, and widgets swapped or retired in place. addHistoryList makes the rows' layout and the end
 * line that showBillRows later refills from the paging state. watchContent passes on scrolling,
 * and wantsNextPage combines the scroll position with that paging state. The functions keep no
 * state of their own; the caller holds the widgets and passes them in.
 */
#include "pages/report/report_detail_parts.h"

#include "widgets/date/period_pages_view.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace reportparts {

QLabel *iconLabel(int glyph, QColor color)
{
    auto *icon = new QLabel(IconFont::glyph(glyph));
    icon->setFont(IconFont::font(16));
    QPalette pal = icon->palette();
    pal.setColor(QPalette::WindowText, color);
    icon->setPalette(pal);
    return icon;
}

QWidget *heading(const QString &caption, int glyph, const QString &captionName)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(iconLabel(glyph, currentTheme().primary));
    QLabel *text = plainLabel(caption, 15, currentTheme().page.text, QFont::Bold);
    if (!captionName.isEmpty())
        text->setObjectName(captionName);
    line->addWidget(text);
    line->addStretch(1);
    return row;
}

QVBoxLayout *addHistoryList(QVBoxLayout *column, ListFooter *&endLine, const QString &endName)
{
    // The rows get a container of their own, so showBillRows can empty their layout without
    // touching the end line below.
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    column->addWidget(rows);
    ListFooterOptions fo;
    fo.height = 60;
    endLine = new ListFooter(fo);
    endLine->setObjectName(endName);
    column->addWidget(endLine);
    column->addStretch(1);
    return rowsLayout;
}

void showBillRows(QVBoxLayout *rows, ListFooter *endLine, const PagedLoad &paging, int count,
                  const std::function<QWidget *(int index)> &buildRow)
{
    retireLayoutItems(rows);
    for (int i = 0; i < count; ++i)
        rows->addWidget(buildRow(i));
    // Until the list is complete its end shows the spinner: the next page comes with a scroll.
    endLine->setState(paging.noMore, !paging.noMore, count);
}

void replaceIn(QVBoxLayout *layout, QWidget *&old, QWidget *fresh)
{
    if (old) {
        // replaceWidget hands back the layout item that held old, which the caller must delete;
        // the widget itself survives that and is retired separately.
        delete layout->replaceWidget(old, fresh);
        old->hide();
        old->deleteLater();
        fresh->show();
    }
    old = fresh;
}

void retireFrom(QLayout *layout, int from)
{
    while (layout->count() > from) {
        QLayoutItem *item = layout->takeAt(layout->count() - 1);
        // Taking the item out does not delete its widget, which would stay visible in its parent
        // until the deferred deletion, hence the hide. Spacers have no widget and go with their
        // item.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QList<QWidget *> layoutWidgets(const QLayout *layout)
{
    QList<QWidget *> widgets;
    if (!layout)
        return widgets;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget())
            widgets << w;
    return widgets;
}

CornerRadii rowRadii(int index, int count, qreal radius)
{
    // With a count of 3, index 0 rounds the first pair, index 1 none and index 2 the last pair; a
    // single row is both first and last and rounds all four.
    const bool first = index == 0;
    const bool last = index == count - 1;
    return {first ? radius : 0.0, first ? radius : 0.0, last ? radius : 0.0, last ? radius : 0.0};
}

bool atEnd(const MousePanScrollView *view)
{
    if (!view)
        return false;
    const QScrollBar *bar = view->verticalScrollBar();
    // A bar with no range has value and maximum equal, so content that fits the view counts as
    // standing at its end.
    return bar->value() >= bar->maximum();
}

bool wantsNextPage(const MousePanScrollView *view, const PagedLoad &paging)
{
    // The loading test keeps repeated scroll signals from asking again while a page is on its way.
    return atEnd(view) && !paging.loading && !paging.noMore;
}

void watchContent(MousePanScrollView *view, QObject *context, std::function<void()> onEnd, std::function<void()> onPull)
{
    const QPointer<QObject> alive(context);
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, context, [alive, onEnd] {
        if (alive)
            onEnd();
    });
    if (!onPull)
        return;
    QObject::connect(view, &MousePanScroll::pulledPastStart, context, [alive, onPull](qreal distance) {
        if (alive && distance >= currentTheme().page.pullThreshold)
            onPull();
    });
}

DateScopeEntry periodAt(const DateScopeList &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : DateScopeEntry{};
}

void standOnPeriod(PeriodPagesView *pages, TimeScopeType kind, int index)
{
    if (!pages)
        return;
    pages->setSwipeEnabled(kind == TimeScopeType::section);
    pages->setCurrentPage(index);
}

} // namespace reportparts
