#pragma once

#include "entity/base/goods_list_entity.h"
#include "entity/other/report_stock_detail_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

class GoodsInfoModel;
class GoodsTotalModel;

// One goods, read only: its photo and basic fields, unit and class, the cost and the price of
// each package at each price level, its colours and sizes, its stock, its figures of the last 30
// days, its attributes, switches and shop data. From here the goods is edited, copied, shared and
// labelled, its stock and in/out details open, and previous and next step through the opener's
// goods. Back or a click beside the window answer what the editor saved last; Esc answers nothing.
class GoodsInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsInfoPage";
    struct Args
    {
        qint64 goodsId = 0;
        // The opener's goods in its order, through which previous and next step.
        QList<qint64> idList;
        // Reads "goodsId" (an integer) and "idList" (an optional list of integers).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsInfoPage(const Args &args);
    ~GoodsInfoPage() override;

    // Opens the page as a floating window that a click beside it closes; what the goods editor
    // saved last when it was closed by back or that click, none after Escape or without a save.
    static QCoro::Task<std::optional<GoodsListData>> show(Args args);

    // The goods shown now, and the list previous and next step through (repeats dropped).
    qint64 goodsId() const { return m_goodsId; }
    const QList<qint64> &idList() const { return m_idList; }
    GoodsInfoModel &model() const { return *m_model; }
    GoodsTotalModel &stats() const { return *m_stats; }
    // The last load has ended (whatever it found).
    bool loaded() const { return m_loaded && !m_loading; }
    const std::optional<GoodsJxcListData> &jxcRecord() const { return m_jxc; }
    const std::optional<GoodsTpCountData> &tpCount() const { return m_tpCount; }
    const QList<ReportStockDetailData> &stockRecords() const { return m_stock; }
    const std::optional<GoodsListData> &editResult() const { return m_editResult; }
    // The figure requests not answered yet, the dropped ones too.
    int pendingFigures() const { return m_pendingFigures; }
    // The width of every cell of the price grid, from the page's width and the price levels.
    double priceCellWidth() const;

    // The back action: closes the page with the edit result.
    void requestBack() override;

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    // Esc: closes the page without a result.
    void onCancelInfo() override;
    void onShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBasicCard();
    QWidget *buildPriceGrid();
    QWidget *buildSkuCard();
    QWidget *buildStockLines();
    QWidget *buildFigureLines();
    QWidget *buildAttrCard();
    QWidget *buildOtherCard();
    QWidget *buildBottomBar();
    void placeBottomBar();
    // One grid cell: a text, or (with onTap) a button.
    QWidget *priceItem(const QString &text, const QColor &color, bool bold, bool header,
                       std::function<void()> onTap = {});
    QList<QWidget *> listGoodsPrice(qint64 specId);
    QWidget *listCostPrice(qint64 specId);

    void loadPrevGoods();
    void loadNextGoods();
    // Starts the three figure requests of the goods of load `generation`, not awaited; an answer
    // is kept only while that load is still the page's last.
    void startFigures(qint64 goodsId, quint64 generation);
    bool isCurrent(qint64 goodsId, quint64 generation) const;
    // Draws again from the model and the figures, while the page is shown.
    void redraw();

    void edit();
    void copyAdd();
    void share();
    void printLabel();
    void openStockDetail();
    void openJxcDetail();
    void openCustomers();
    // Closes the page, when it is on top, with the edit result (or with nothing).
    void close(bool withResult);
    QVariant resultValue() const;

    qint64 m_goodsId = 0;
    QList<qint64> m_idList;
    // Shared with the editor and the figure requests, which may outlive the page.
    std::shared_ptr<GoodsInfoModel> m_model;
    std::shared_ptr<GoodsTotalModel> m_stats;
    std::optional<GoodsJxcListData> m_jxc;
    std::optional<GoodsTpCountData> m_tpCount;
    QList<ReportStockDetailData> m_stock;
    std::optional<GoodsListData> m_editResult;
    // Counts the loads; the figures of an earlier one are dropped.
    quint64 m_generation = 0;
    bool m_loading = false;
    // A load was asked for while one ran: the running one loads again when it ends.
    bool m_loadWanted = false;
    bool m_loaded = false;
    int m_pendingFigures = 0;
    double m_cellWidth = 0;
    QPointer<QWidget> m_bottomBar;
};
