/*
 * Moves the keyboard focus, either out of the focused field or from one Tab stop to the next. The
 * order comes from where the widgets lie within scope, not from Qt's own tab chain, and it is
 * computed afresh on each move, so a changed layout needs no upkeep.
 */
#include "widgets/focus_keeper.h"

#include <QApplication>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

void takeFocusAway()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The walk starts at the focused widget itself, so a keeper that already holds the focus keeps
    // it.
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (dynamic_cast<FocusKeeper *>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    focus->clearFocus();
}

QList<QWidget *> readingOrderChain(QWidget *scope)
{
    struct Stop
    {
        QWidget *widget;
        QRect rect;
    };
    QList<Stop> stops;
    if (!scope)
        return {};
    for (QWidget *w : scope->findChildren<QWidget *>()) {
        // A widget that hands its focus on is reached through the one it hands it to.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(scope))
            continue;
        stops.append({w, QRect(w->mapTo(scope, QPoint(0, 0)), w->size())});
    }
    // Sorting by top edge lets the loop below cut off the rows in one pass. Being stable, both
    // sorts leave widgets with equal edges in findChildren order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop &a, const Stop &b) { return a.rect.top() < b.rect.top(); });
    QList<QWidget *> out;
    qsizetype rowStart = 0;
    while (rowStart < stops.size()) {
        const QRect &first = stops[rowStart].rect;
        // A first stop at top 10 with height 30 has its middle at 25: a stop at 24 joins the row,
        // one at 25 starts the next. qMax keeps the middle below the top, so flat widgets with
        // equal tops still share a row.
        const int rowMiddle = first.top() + qMax(1, first.height() / 2);
        qsizetype rowEnd = rowStart + 1;
        while (rowEnd < stops.size() && stops[rowEnd].rect.top() < rowMiddle)
            ++rowEnd;
        std::stable_sort(stops.begin() + rowStart, stops.begin() + rowEnd,
                         [](const Stop &a, const Stop &b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = rowStart; i < rowEnd; ++i)
            out.append(stops[i].widget);
        rowStart = rowEnd;
    }
    return out;
}

bool moveFocusInReadingOrder(QWidget *scope, bool next)
{
    const QList<QWidget *> chain = readingOrderChain(scope);
    if (chain.isEmpty())
        return false;
    // The focus may rest on a part of a stop (a field inside its frame).
    qsizetype at = -1;
    for (QWidget *w = QApplication::focusWidget(); w && at < 0 && w != scope; w = w->parentWidget())
        at = chain.indexOf(w);
    const qsizetype n = chain.size();
    // Without a current stop Tab enters at the first and Shift+Tab at the last. Adding n - 1 steps
    // back without going negative: with n = 4, stop 0 leads to 3.
    at = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    QWidget *target = chain[at];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A field scrolled out of sight comes into view.
    for (QWidget *w = target->parentWidget(); w && w != scope; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(target, 10, 10);
    return true;
}
