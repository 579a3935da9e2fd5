#pragma once

#include <QSizeF>
#include <QWidget>

// A part the grid's main layout places: the title strips, the row lists, the footer, the dividers.
// Within the largest size it may take, it answers the size it wants; the layout then gives it its
// place. The layout state's resizing notifier re-runs every part's own layout through relayout().
class DataGridPart : public QWidget
{
public:
    explicit DataGridPart(QWidget *parent = nullptr) : QWidget(parent) {}
    virtual QSizeF measure(const QSizeF &maxSize) const { return maxSize; }
    virtual void relayout() { update(); }
};
