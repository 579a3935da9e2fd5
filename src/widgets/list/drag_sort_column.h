#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// A column of rows that the user reorders by dragging a row's handle: a press on the handle picks
// the row up, the move shows a line where it would go, the release drops it there. The column
// only reports the drop (the row's place and the gap it was dropped in, counted before the row is
// taken out); its owner moves its own data and builds the rows again.
class DragSortColumn : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        int spacing = 0;
        QColor indicatorColor;
        std::function<bool(int row)> canDrag; // none: every row
        std::function<bool(int gap)> canDrop; // none: every gap
        std::function<void(int from, int gap)> onDrop;
    };

    explicit DragSortColumn(Params params, QWidget *parent = nullptr);

    // Appends a row; a press on handle (a child of row) drags it.
    void addRow(QWidget *row, QWidget *handle);
    int rowCount() const { return int(m_rows.size()); }
    QWidget *row(int index) const;

    // Where a row taken from `from` and dropped in `gap` (0 before the first row, rowCount()
    // after the last) lands once taken out: gap, or gap - 1 when it came from above.
    static int landingIndex(int from, int gap) { return from < gap ? gap - 1 : gap; }
    // The gap nearest to y, in the column's coordinates.
    int gapAt(int y) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showIndicator(int gap);

    struct Entry
    {
        QPointer<QWidget> row;
        QPointer<QWidget> handle;
    };
    Params m_params;
    QList<Entry> m_rows;
    QWidget *m_indicator = nullptr;
    int m_dragging = -1;
    int m_gap = -1; // where the last move would drop the row
};
