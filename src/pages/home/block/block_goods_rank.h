#pragma once

#include "entity/home/goods_rank_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QString>

namespace BlockParts {
class BlockCard;
}
class TextTabBar;

// The goods that sold best in the last 30 days, by amount or quantity.
class BlockGoodsRank : public HomeBlockState
{
    Q_OBJECT
public:
    static inline const QString kByTotal = QStringLiteral("total");
    static inline const QString kByQty = QStringLiteral("qty");

    explicit BlockGoodsRank(QWidget *parent = nullptr);

    // A refresh always ranks by amount, whichever tab stays selected.
    QCoro::Task<void> loadData() override;
    // Asks the ranking of rankType ("total" or "qty") and shows it once it is in.
    QCoro::Task<void> loadRankList(QString rankType);

    const QString &rankType() const { return m_rankType; }
    const QList<GoodsRankData> &rows() const { return m_rows; }
    TextTabBar *tabBar() const { return m_tabs; }

private:
    void redraw();
    QWidget *buildRow(const GoodsRankData &row);
    static void openGoods(const GoodsRankData &row);
    static void openList();

    QString m_rankType = kByTotal;
    QList<GoodsRankData> m_rows;
    TextTabBar *m_tabs = nullptr;
    BlockParts::BlockCard *m_card = nullptr;
};
