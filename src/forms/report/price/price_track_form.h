#pragma once

#include "entity/base/goods_info_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ClickItem;
class FormGrid;
class QStackedWidget;

// The prices last given to each partner for each goods, as a tab of the work area. With nothing
// chosen it lists every tracked goods with its last purchase and sale price; once a partner or a
// goods is chosen (or the form was opened for one) it lists their tracked prices, one row per
// package and price level, where a price can be deleted or edited.
class PriceTrackForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceTrackForm";
    struct Args
    {
        qint64 goodsId = 0; // 0: no goods chosen yet
        qint64 tpId = 0;    // 0: no partner chosen yet
        // Reads "goodsId" and "tpId", optional integers.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr qint64 kModule = 308;
    static constexpr int kPageSize = 50;
    static constexpr int kEditorWidth = 500;
    static constexpr int kItemWidth = 300;
    // After a double click on a tracked goods, the detail grid takes the focus this much later.
    static constexpr int kFocusDelayMs = 500;
    static constexpr quint32 kHitColor = 0xFFFB7135;
    static inline const QString kGridKey = QStringLiteral("price_track_form");

    explicit PriceTrackForm(const Args &args);
    ~PriceTrackForm() override;

    // The goods the form was opened for; 0 for none.
    qint64 goodsId() const { return m_args.goodsId; }
    // The chosen goods' name; empty while none is chosen.
    QString goodsName() const;
    const std::optional<TpData> &partner() const { return m_partner; }
    const std::optional<GoodsInfoData> &goods() const { return m_goods; }
    // Whether the detail view is the one shown.
    bool detailShown() const;

    // The goods-field columns, then the view's own ones.
    static std::vector<DataColumnPtr> listColumns();
    static std::vector<DataColumnPtr> detailColumns();
    // The rows of detail records: one per package line, the record's keys with the line's.
    static QList<Json> detailRows(const QList<PriceTrackDetailData> &records);

    FormGridController &gridCtrl() { return *m_gridCtrl; }
    FormGridController &detailCtrl() { return *m_detailCtrl; }
    // None until the form's tab was added.
    FormGrid *goodsGrid() const { return m_goodsGrid; }
    FormGrid *detailGrid() const { return m_detailGrid; }
    ClickItem *partnerItem() const { return m_partnerItem; }
    ClickItem *goodsItem() const { return m_goodsItem; }

    void tabAdded() override;

    QCoro::Task<void> choosePartner();
    QCoro::Task<void> chooseGoods();
    void clearPartner();
    void clearGoods();
    // A tracked goods of the goods view becomes the chosen goods.
    QCoro::Task<void> openGoodsRow(DataRowPtr row);
    QCoro::Task<void> deleteTrack(DataRowPtr row);
    // Opens the editor of the row's partner and goods in a dialog; the detail grid lists again
    // after a save there.
    QCoro::Task<void> editTrack(DataRowPtr row);

private:
    QWidget *buildHeader();
    FormGrid *buildGrid(bool detail);
    QCoro::Task<FormGridPage> loadListPage(int page, int pageSize);
    QCoro::Task<FormGridPage> loadDetailPage(int page, int pageSize);
    QCoro::Task<bool> onDetailKey(int key);
    void reloadDetail();
    void redraw();
    // The detail rows and the header follow a new choice of partner or goods.
    void choiceChanged();

    Args m_args;
    // An opening id is fetched once: clearing what it brought sticks.
    bool m_openGoodsPending = false;
    bool m_openTpPending = false;
    std::optional<TpData> m_partner;
    std::optional<GoodsInfoData> m_goods;
    std::unique_ptr<FormGridController> m_gridCtrl;
    std::unique_ptr<FormGridController> m_detailCtrl;
    FormGrid *m_goodsGrid = nullptr;
    FormGrid *m_detailGrid = nullptr;
    QStackedWidget *m_views = nullptr;
    ClickItem *m_partnerItem = nullptr;
    ClickItem *m_goodsItem = nullptr;
    LifeGuard m_life;
};
