#pragma once

#include "entity/base/price_level_entity.h"
#include "entity/base/price_list_entity.h"
#include "pages/base/goods/batch_edit_page.h"

#include <QList>
#include <QPointer>

#include <optional>

class TextEditor;

// The batch edit's 价格 page: prices per price level.
class BatchEditPrice : public BatchEditPage
{
    Q_OBJECT
public:
    // The operations offered for a level, by index.
    enum CalcType
    {
        Add = 0,
        Subtract = 1,
        Multiply = 2,
        Divide = 3,
        Equal = 4,
    };

    explicit BatchEditPrice(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditPrice() override;

    // The price a change would give from old: "减" never goes below 0, "乘" and "除" round to
    // decimals, and a division by 0 gives 0.
    static double newPrice(double old, int calcType, double value, int decimals);
    // The price of a record for a level: its first price of that level, else its default price.
    static double oldPrice(const PriceListData &record, qint64 levelId);

    const QList<PriceListData> &records() const { return m_records; }
    std::optional<int> currentLevel() const { return m_current; }

protected:
    QWidget *title() override;
    QCoro::Task<void> loadData() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    QList<QWidget *> previewRows() override;

private:
    QWidget *levelRow(int index);

    QList<PriceLevelData> m_levels;
    QList<int> m_calcTypes;
    QList<std::optional<double>> m_calcValues;
    QList<QPointer<TextEditor>> m_fields;
    std::optional<int> m_current;
    QList<PriceListData> m_records;
    LifeGuard m_life;
};
