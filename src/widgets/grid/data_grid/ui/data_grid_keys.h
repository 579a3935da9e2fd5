#pragma once

#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"

#include <QWidget>

class DataFocusNode;
class QEvent;
class QKeyEvent;

// A Qt key event as the grid's key manager hears it: Backtab is Tab with Shift, and the modifiers
// are those held now (a press arriving late still counts Ctrl held down since).
DataKeyManagerEvent dataKeyEventOf(const QKeyEvent *event, DataFocusNode *node);

// The event as a key press when it presses Tab or Backtab, else null. Qt moves the focus to the next
// widget on Tab before keyPressEvent hears it: the grid's widgets catch it in event() instead.
QKeyEvent *tabKeyPress(QEvent *event);

// Hides a widget now and deletes it once control is back in the event loop: it may be going away
// inside its own event handler.
void retireWidget(QWidget *widget);
