#pragma once

#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include <QPointer>

class GridScheduler;

// The grid's two linked scroll groups: vertical for the body rows and both frozen row parts,
// horizontal for the column titles, the body rows and the sum footer. The body rows register
// their own controllers when they are built; without a view they stay null and the getters
// answer 0.
class DataGridScrollController
{
public:
    explicit DataGridScrollController(GridScheduler &scheduler) : vertical(scheduler), horizontal(scheduler) {}
    DataGridScrollController(const DataGridScrollController &) = delete;
    DataGridScrollController &operator=(const DataGridScrollController &) = delete;

    LinkedScrollControllerGroup vertical;
    LinkedScrollControllerGroup horizontal;
    // Cleared by themselves when the body rows dispose of their controllers.
    QPointer<LinkedScrollController> bodyRowsHorizontal;
    QPointer<LinkedScrollController> bodyRowsVertical;

    double verticalOffset() const { return vertical.offset(); }
    double horizontalOffset() const { return horizontal.offset(); }
    double maxScrollVertical() const { return maxScroll(bodyRowsVertical); }
    double maxScrollHorizontal() const { return maxScroll(bodyRowsHorizontal); }

    // The body rows' position of that axis once it has been laid out, else null.
    DataScrollPosition *bodyRowsHorizontalPosition() const { return laidOut(bodyRowsHorizontal); }
    DataScrollPosition *bodyRowsVerticalPosition() const { return laidOut(bodyRowsVertical); }

private:
    static DataScrollPosition *laidOut(const QPointer<LinkedScrollController> &c);
    static double maxScroll(const QPointer<LinkedScrollController> &c);
};
