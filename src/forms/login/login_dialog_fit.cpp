#include "forms/login/login_dialog_fit.h"

#include "widgets/dialog/dialog_route.h"

#include <QWidget>

void refitDialog(const QWidget *content)
{
    DialogRoute *route = DialogRoute::of(content);
    QWidget *panel = route ? route->panel() : nullptr;
    if (!panel)
        return;
    const int before = panel->height();
    panel->resize(panel->width(), qMin(panel->sizeHint().height(), panel->maximumHeight()));
    panel->move(panel->x(), panel->y() - (panel->height() - before) / 2);
}
