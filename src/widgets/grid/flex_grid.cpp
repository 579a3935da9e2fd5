/*
 * Builds the grid once, in the constructor: the children are cut into slices of columnCount, each
 * slice becomes one FlexList row, and the rows are stacked in a vertical layout.
 */
#include "widgets/grid/flex_grid.h"

#include "util/soft_assert.h"
#include "widgets/layout/flex_list.h"

#include <QVBoxLayout>

FlexGrid::FlexGrid(Params params, QWidget *parent)
    : QWidget(parent), m_columnCount(params.columnCount), m_gap(qMax(0, params.gap))
{
    // The loop below steps by this count, so a zero would keep it from ever ending.
    ERP_ASSERT(m_columnCount >= 1, m_columnCount = 1);
    // Nulls go before the slicing and take no cell: five children, one of them null, in three
    // columns give a full row, then one child and two fillers.
    params.children.removeAll(nullptr);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(m_gap);
    // Given more height than its rows need, the grid keeps them packed at its top.
    stack->setAlignment(Qt::AlignTop);
    const int gap = m_gap;
    for (qsizetype start = 0; start < params.children.size(); start += m_columnCount) {
        QList<QWidget *> cells = params.children.mid(start, m_columnCount);
        while (cells.size() < m_columnCount)
            cells.append(new QWidget);
        auto *row = new FlexList({.children = cells,
                                  .crossAxisAlignment = CrossAxisAlignment::center,
                                  .separator =
                                      [gap] {
                                          auto *space = new QWidget;
                                          space->setFixedWidth(gap);
                                          return space;
                                      },
                                  .flexes = {1}});
        stack->addWidget(row);
        m_rows.append(row);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
