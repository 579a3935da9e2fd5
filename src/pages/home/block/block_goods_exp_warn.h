#pragma once

#include "entity/home/goods_exp_warn_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QColor>
#include <QList>
#include <QString>

namespace BlockParts {
class BlockCard;
}

// The batches that expired or are about to, one row each in the order of the answer.
class BlockGoodsExpWarn : public HomeBlockState
{
    Q_OBJECT
public:
    // From this many rows on, a "更多" button leads to the batch expiry query.
    static constexpr int kMoreFrom = 5;

    explicit BlockGoodsExpWarn(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    const QList<GoodsExpWarnData> &rows() const { return m_rows; }

    // The production date plus the shelf-life days, in the firm's date pattern without the year;
    // empty when either is missing or the date does not read.
    static QString expiryText(const GoodsExpWarnData &row);
    // "剩余5天", "已到期" or "过期3天" from the days until expiry (none counts as 0).
    static QString stateText(const GoodsExpWarnData &row);
    // Purple once expired, amber before.
    static QColor stateColor(const GoodsExpWarnData &row);

private:
    void redraw();

    QList<GoodsExpWarnData> m_rows;
    BlockParts::BlockCard *m_card = nullptr;
};
