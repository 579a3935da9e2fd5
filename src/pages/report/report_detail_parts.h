#pragma once

#include "entity/bill/bill_list_item.h"
#include "util/enums.h"
#include "widgets/date/date_scope.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/list/paged_load.h"
#include "widgets/route/routes.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ListFooter;
class MousePanScrollView;
class PeriodPagesView;
class QLabel;
class QLayout;
class QObject;
class QVBoxLayout;
class QWidget;

// Parts the phone report detail pages (one goods, one customer over a period) build alike.
namespace reportparts {

// An icon-font glyph in the given colour.
QLabel *iconLabel(int glyph, QColor color);

// An icon and a bold caption, the head of each part of the content; the owner adds to its right.
// captionName names the caption label, for tests that read it.
QWidget *heading(const QString &caption, int glyph, const QString &captionName = {});

// Adds to column the bills' rows, then the list's end line (named endName), then the room left;
// gives the rows' layout.
QVBoxLayout *addHistoryList(QVBoxLayout *column, ListFooter *&endLine, const QString &endName);

// Builds the bills' rows anew, count of them, and sets the end line: the spinner until the paging
// has its last page, then the number of bills.
void showBillRows(QVBoxLayout *rows, ListFooter *endLine, const PagedLoad &paging, int count,
                  const std::function<QWidget *(int index)> &buildRow);

// Puts fresh where old stands in layout and retires old (hidden now, deleted after the running
// event, which may be a tap on it). With no old yet, fresh only becomes old: the caller adds it.
void replaceIn(QVBoxLayout *layout, QWidget *&old, QWidget *fresh);

// Retires the widgets of layout from index from to its end, leaving those before.
void retireFrom(QLayout *layout, int from);

// The widgets a layout holds, in order.
QList<QWidget *> layoutWidgets(const QLayout *layout);

// A row of a card list: the first one rounds its top corners, the last one its bottom ones.
CornerRadii rowRadii(int index, int count, qreal radius);

// Calls onEnd when the content is scrolled to its end and onPull when it is pulled past its start
// by at least the theme's pull threshold, while context lives.
void watchContent(MousePanScrollView *view, QObject *context, std::function<void()> onEnd,
                  std::function<void()> onPull = {});

// Whether the content stands at its end.
bool atEnd(const MousePanScrollView *view);

// Whether the content, scrolled to its end, asks for the next page of bills: no page is on its way
// and the last one has not come.
bool wantsNextPage(const MousePanScrollView *view, const PagedLoad &paging);

// Loads the next page of the owner's bills into rows through paging, or page 1 anew with reset;
// the owner redraws before the request and after its answer. A failed page adds nothing and ends
// the paging; a reset asked for meanwhile drops the answer unseen and runs once it is in.
template <class Row>
QCoro::Task<void> loadBillPage(QObject *owner, PagedLoad &paging, QList<Row> &rows, bool reset,
                               std::function<QCoro::Task<QList<Row>>(int page)> fetch, std::function<void()> redraw)
{
    const std::optional<int> page = paging.start(reset);
    if (!page)
        co_return;
    if (reset)
        rows.clear();
    redraw();
    const QPointer<QObject> alive(owner);
    QList<Row> bills = co_await fetch(*page);
    if (!alive)
        co_return;
    if (paging.arrived()) {
        paging.advance(int(bills.size()));
        rows.append(std::move(bills));
    }
    redraw();
    if (paging.takeReset())
        co_await loadBillPage(owner, paging, rows, true, std::move(fetch), std::move(redraw));
}

// The fetched bills to step through from the one opened.
template <class T, class Item> BillList billsToStep(const QList<T> &bills, Item item)
{
    BillList following;
    following.reserve(bills.size());
    for (const T &bill : bills)
        following.append(item(bill));
    return following;
}

// Opens the fetched bill at index (none when out of range) with every fetched bill to step through.
template <class T, class Item> void openBillAt(const QList<T> &bills, int index, Item item)
{
    if (index < 0 || index >= bills.size())
        return;
    const BillListItem bill = item(bills.at(index));
    openBillFromPage(bill.typeId, bill.id, billsToStep(bills, item));
}

// The period at index of what the picker reports; an empty one when there is none there.
DateScopeEntry periodAt(const DateScopeList &list, int index);

// The pages stand on the chosen period's page; they swipe to a neighbour only under a preset.
void standOnPeriod(PeriodPagesView *pages, TimeScopeType kind, int index);

// Only the answer to the latest of overlapping loads is shown: each load takes a ticket when it
// starts and hands it back when its answer comes.
class LatestLoad
{
public:
    int start()
    {
        ++m_running;
        return ++m_generation;
    }
    // Whether the answer of this ticket is still the one to show.
    bool finish(int ticket)
    {
        --m_running;
        return ticket == m_generation;
    }
    bool running() const { return m_running > 0; }

private:
    int m_generation = 0;
    int m_running = 0;
};

} // namespace reportparts
