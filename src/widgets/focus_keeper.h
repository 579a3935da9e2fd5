#pragma once

#include <QList>

// A widget that keeps the keyboard focus for the widgets inside it (a dialog route does): when the
// focus is taken from one of them the keeper takes it, so that keys still reach the keeper and not
// the screen under it. Known by its type alone, so that code which only takes the focus away (a
// toast) needs nothing of the keepers themselves.
class FocusKeeper
{
public:
    virtual ~FocusKeeper() = default;
};

// Takes the keyboard focus from whatever holds it; inside a focus keeper the innermost keeper
// takes it.
void takeFocusAway();

class QWidget;

// The widgets inside scope that Tab stops at, in reading order: rows from the top, each row from
// the left. A widget belongs to the row of the first widget above it that it starts beside.
QList<QWidget *> readingOrderChain(QWidget *scope);
// Tab (next) or Shift+Tab inside scope: the focus goes to the next or previous widget of
// readingOrderChain, round at either end. False when scope has no such widget.
bool moveFocusInReadingOrder(QWidget *scope, bool next);
