#include "widgets/focus_keeper.h"

#include <QApplication>
#include <QWidget>

void takeFocusAway()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (dynamic_cast<FocusKeeper *>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    focus->clearFocus();
}
