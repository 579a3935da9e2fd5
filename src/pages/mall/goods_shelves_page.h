#pragma once

#include "entity/base/price_level_entity.h"
#include "entity/mall/shelves_entity.h"
#include "entity/mall/shelves_goods_entity.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

#include <QLabel>

// Puts the chosen goods on the shop's shelves under one rule (who may see them, the minimum order
// quantity); answers true once shelved, nothing when left.
class GoodsShelvesPage : public ListPageState<ShelvesGoodsData>
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxGoods = 1000;

    explicit GoodsShelvesPage(QList<qint64> goodsIds);

    // The goods to shelve, in order, each once.
    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    const ShelvesData &shelves() const { return m_shelves; }
    const QList<PriceLevelData> &levels() const { return m_levels; }

    // Puts ids in front of the list, each goods once at its first place.
    void appendGoodsList(const QList<qint64> &ids);
    // A choice of the customer rule: 0 all customers, 1 by price levels.
    QCoro::Task<void> chooseRule(int index);
    // "去选货": the picker's goods join the list.
    QCoro::Task<void> pickGoods();
    QCoro::Task<void> clearGoods();
    void removeGoods(qint64 id);
    QCoro::Task<void> saveShelvesInfo();

    // The parts as shown now.
    ClickItem *ruleItem() const { return m_ruleItem; }
    TextEditor *moqField() const { return m_moq; }
    QLabel *headCount() const { return m_headCount; }

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<ShelvesGoodsData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const ShelvesGoodsData &row) override;
    QWidget *buildListLastWidget() override;

private:
    QWidget *ruleCard();
    QWidget *headRow();
    QString ruleText() const;
    void reloadFromStart();

    QList<qint64> m_goodsIds;
    ShelvesData m_shelves;
    QList<PriceLevelData> m_levels;
    QString m_levelText;
    bool m_saving = false;

    // The rule card is kept across the list's redraws, so that a half typed quantity stays.
    QPointer<QWidget> m_ruleCard;
    QPointer<ClickItem> m_ruleItem;
    QPointer<TextEditor> m_moq;
    QPointer<QLabel> m_headCount;
};
