#pragma once

#include "entity/home/goods_stock_warn_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QString>

namespace BlockParts {
class BlockCard;
}

// The goods above their upper stock limit (overstock) and below their lower one (shortage).
class BlockGoodsStockWarn : public HomeBlockState
{
    Q_OBJECT
public:
    // From this many rows of a kind on, a "更多" button leads to the whole list of that kind.
    static constexpr int kMoreFrom = 10;

    explicit BlockGoodsStockWarn(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    const QList<GoodsStockWarnDataUpperList> &upperRows() const { return m_upper; }
    const QList<GoodsStockWarnDataLowerList> &lowerRows() const { return m_lower; }

    // The row's centred figures as rich text: the warehouse, "库存 / 上限" (or "下限"), then the
    // stock in red and the limit in blue; a missing value shows as nothing.
    static QString figuresText(const GoodsStockWarnDataLowerList &row, bool upper);

private:
    void redraw();

    QList<GoodsStockWarnDataUpperList> m_upper;
    QList<GoodsStockWarnDataLowerList> m_lower;
    BlockParts::BlockCard *m_card = nullptr;
};
