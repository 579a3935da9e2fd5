#pragma once

#include <QList>
#include <QWidget>

class FlexList;
class QVBoxLayout;

// Lays controls out as a table of equal-width cells, columnCount to a row, in reading order, with
// one gap between the cells of a row and between rows. A short last row is filled with empty
// cells, so its cells keep the width of the others; the grid is only as high as its rows.
class FlexGrid : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QList<QWidget *> children; // the grid takes ownership
        int gap = 0;
        int columnCount = 1; // at least 1
    };

    explicit FlexGrid(Params params, QWidget *parent = nullptr);

    // The rows, top first.
    const QList<FlexList *> &rows() const { return m_rows; }
    int columnCount() const { return m_columnCount; }
    int gap() const { return m_gap; }

private:
    QList<FlexList *> m_rows;
    int m_columnCount = 1;
    int m_gap = 0;
};
