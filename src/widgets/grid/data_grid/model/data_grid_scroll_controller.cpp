/*
 * Both helpers share one check: a cleared controller, no position or no content dimensions yet
 * reads as null, or as an extent of 0.
 */
#include "widgets/grid/data_grid/model/data_grid_scroll_controller.h"

DataScrollPosition *DataGridScrollController::laidOut(const QPointer<LinkedScrollController> &c)
{
    DataScrollPosition *p = c ? c->position() : nullptr;
    return p && p->hasContentDimensions() ? p : nullptr;
}

double DataGridScrollController::maxScroll(const QPointer<LinkedScrollController> &c)
{
    const DataScrollPosition *p = laidOut(c);
    return p ? p->maxScrollExtent() : 0;
}
