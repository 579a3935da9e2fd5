#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <map>

class DataGridStateManager;

enum class DataGridStackName
{
    Header,
    HeaderDivider,
    LeftFrozenColumns,
    LeftFrozenRows,
    LeftFrozenDivider,
    BodyColumns,
    BodyRows,
    RightFrozenColumns,
    RightFrozenRows,
    RightFrozenDivider,
    ColumnRowDivider,
    Footer,
    FooterDivider,
    SumTotalText
};

// Places the grid's parts in its box. Each present part measures itself within the largest
// size it may take (loose) or is given exactly that size (tight); absent parts are skipped.
class DataGridLayoutDelegate
{
public:
    using Measure = std::function<QSizeF(const QSizeF &maxSize, bool tight)>;

    explicit DataGridLayoutDelegate(DataGridStateManager &stateManager) : m_g(stateManager) {}
    std::map<DataGridStackName, QRectF> layout(const QSizeF &size, const std::map<DataGridStackName, Measure> &parts);
    // Width of the sum label box: the start-frozen columns, at least 45.
    double sumTotalTextWidth() const;
    // Where the last layout put a part; empty for a part it left out (or before the first layout).
    QRectF placed(DataGridStackName name) const;

private:
    DataGridStateManager &m_g;
    std::map<DataGridStackName, QRectF> m_placed;
};
