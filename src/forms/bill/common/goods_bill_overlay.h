#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "util/json.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>

class BM;
class FormGridController;

// The drop-down list of goods under the code or name cell of a goods bill grid while the user
// types there: pages of the goods the server offers for the bill, the pinned, recent and newly
// typed goods first, keyboard and mouse choice, sort orders, column switches and pins. It hands
// the chosen goods to the form and never adds anything to the bill itself. It listens to
// "refreshDesktopGoodsList" (a new search text) and "setFocusDesktopGoodsList" (highlight the
// first goods).
class GoodsBillOverlay : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::function<void()> onClose;                             // removes the overlay
        std::function<void(const BillGoodsData &)> onChoose;       // the chosen goods
        std::function<void(const QList<BillGoodsData> &)> onList;  // the list after every load
        QPoint position;                                           // top-left, window coordinates
        FormGridController *gridCtrl = nullptr;                    // the grid being edited
        BM *bm = nullptr;
        const QList<BillGoodsData> *recentGoods = nullptr;         // newest first, at most 50
        Json *goodsSort = nullptr;   // {"sort_index", "sort_asc"}, changed in place and stored
        Json *columnShow = nullptr;  // {"0".."4": bool}, changed in place and stored
    };

    // window: the top-level window whose overlay layer the list lies in.
    GoodsBillOverlay(Params params, QWidget *window);
    ~GoodsBillOverlay() override;

    const QList<BillGoodsData> &goodsList() const;
    // The highlighted row, -1 when none.
    int highlighted() const;
};
