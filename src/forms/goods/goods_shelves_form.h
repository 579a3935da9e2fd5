#pragma once

#include "entity/base/price_level_entity.h"
#include "util/life_guard.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class GoodsListModel;
class ItemEditor;
template <typename T> class ClickSelectItem;

// The dialog that puts the list's checked goods on the online shop's shelves: which customers may
// see them (all, or those of chosen price levels) and the minimum order quantity.
class GoodsShelvesForm : public QWidget
{
    Q_OBJECT
public:
    // The most goods one request puts on the shelves.
    static constexpr qsizetype kMaxGoods = 5000;

    explicit GoodsShelvesForm(GoodsListModel &model, QWidget *parent = nullptr);
    ~GoodsShelvesForm() override;

    // Shows the dialog over the window for model's checked goods: true when the request succeeded
    // (the checked records then carry the new shelving values), false when it failed, none when
    // the user gave up.
    static QCoro::Task<std::optional<bool>> show(GoodsListModel &model);

private:
    QCoro::Task<void> chooseCustomers(int index);
    void showCustomers();
    QCoro::Task<void> confirm();
    void close(const QVariant &answer);

    GoodsListModel &m_model;
    QList<PriceLevelData> m_levels; // empty: every customer
    ClickSelectItem<QString> *m_customers = nullptr;
    ItemEditor *m_moq = nullptr;
    bool m_sending = false;
    LifeGuard m_life;
};
