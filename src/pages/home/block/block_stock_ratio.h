#pragma once

#include "entity/home/stock_ratio_entity.h"
#include "pages/home/block/home_block_state.h"
#include "widgets/chart/doughnut_chart.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace BlockParts {
class BlockCard;
}
class QLabel;
class QVBoxLayout;

// How the stock divides over goods classes or warehouses, as a ring with its legend.
class BlockStockRatio : public HomeBlockState
{
    Q_OBJECT
public:
    // Value kinds and groupings.
    static inline const QString kTotal = QStringLiteral("total");
    static inline const QString kQty = QStringLiteral("qty");
    static inline const QString kByClass = QStringLiteral("class");
    static inline const QString kByWhse = QStringLiteral("stock");
    // Groups shown; the others still count in the sum the shares are taken of.
    static constexpr int kMaxGroups = 10;

    using Group = std::pair<QString, double>;

    explicit BlockStockRatio(QWidget *parent = nullptr);

    // Every answer returns to stock value by goods class.
    QCoro::Task<void> loadData() override;
    // Regroups the rows by what is given (the other choice kept) and redraws: the groups in
    // order of value, largest first, at most kMaxGroups of them.
    void groupData(std::optional<QString> totalType = std::nullopt, std::optional<QString> classType = std::nullopt);
    // The ring's sections, one per group in group order; none while the sum is 0. A group of
    // value 0 still gets a thin slice.
    QList<DoughnutChart::Section> showingSections() const;

    const QString &totalType() const { return m_totalType; }
    const QString &classType() const { return m_classType; }
    const QList<StockRatioData> &rows() const { return m_rows; }
    const QList<Group> &groups() const { return m_groups; }
    std::optional<double> sum() const { return m_sum; }
    DoughnutChart *ring() const { return m_ring; }

private:
    void redraw();
    QWidget *legendEntry(int index, const Group &group) const;
    QWidget *choiceRow(const QString &first, const QString &second, bool firstChosen, const QString &name,
                       std::function<void(bool first)> onChoose);
    static void openStockQuery();

    QString m_totalType = kTotal;
    QString m_classType = kByClass;
    QList<StockRatioData> m_rows;
    QList<Group> m_groups;
    std::optional<double> m_sum;
    BlockParts::BlockCard *m_card = nullptr;
    DoughnutChart *m_ring = nullptr;
};
