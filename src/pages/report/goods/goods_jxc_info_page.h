#pragma once

#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "pages/report/report_detail_parts.h"
#include "util/result.h"
#include "widgets/list/paged_load.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DateScopeCombo;
class GoodsTotalModel;
class ListFooter;
class MousePanScrollView;
class QVBoxLayout;

// The phone layout's purchase-sale-stock detail of one goods: the stock before the period, the
// purchases, sales and adjustments in it and the closing stock, each as a quantity and an amount,
// over the bills that moved the goods, paged as the list is scrolled to its end; a bill row opens
// the bill. The period lives in the report filter of the opener's statistics model, so a period
// picked here is the opener's too.
class GoodsJxcInfoPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsJxcInfoPage";
    static constexpr int kPageSize = 30;
    static constexpr int kPeriodCount = 20;

    struct Args
    {
        // The goods' totals over the opener's period, shown until a period is picked here.
        GoodsJxcListData record;
        // Carries the report filter of every request; shared with the opener.
        std::shared_ptr<GoodsTotalModel> model;
        // The record and the model are handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsJxcInfoPage(const Args &args);
    ~GoodsJxcInfoPage() override;

    // The closing stock: before the period plus purchases, sales, transfers and adjustments (the
    // movements carry their sign); the totals' own closing figures are not used.
    static double closingQty(const GoodsJxcListData &totals);
    static double closingTotal(const GoodsJxcListData &totals);

    const Args &args() const { return m_args; }
    const GoodsJxcListData &totals() const { return m_totals; }
    const QList<GoodsJxcInfoData> &history() const { return m_history; }
    const PagedLoad &paging() const { return m_paging; }
    // A totals or history load runs or waits.
    bool busy() const { return !m_paging.settled() || m_totalsLoad.running(); }

    // With reBuild the history starts again from page 1 (after the running load, when one runs);
    // without it the next page, when there is one and nothing loads.
    QCoro::Task<void> loadHistory(bool reBuild = true);
    // What the period picker reports: no start means 1 January 1900, no end now ("全部时间").
    QCoro::Task<void> changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // Opens the fetched bill at index with every fetched bill to step through.
    void openBill(int index);

    // The parts as shown now (for tests).
    DateScopeCombo *periodPicker() const { return m_picker; }
    MousePanScrollView *historyView() const { return m_view; }
    ListFooter *endLine() const { return m_endLine; }
    QList<QWidget *> historyRows() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void listenScroll();
    // Shows the figures and the rows fetched; rows built before stay, but the last one, whose
    // corners change.
    void redraw();
    QWidget *buildHeadRow();
    QWidget *buildFigures();
    QWidget *buildHistoryHead();
    QWidget *buildHistoryRow(int index);

    Args m_args;
    GoodsJxcListData m_totals;
    QList<GoodsJxcInfoData> m_history;
    PagedLoad m_paging{kPageSize};
    // Totals answers for an earlier period are dropped.
    reportparts::LatestLoad m_totalsLoad;

    QPointer<QWidget> m_frame;
    DateScopeCombo *m_picker = nullptr;
    QVBoxLayout *m_parts = nullptr;
    QWidget *m_figures = nullptr;
    MousePanScrollView *m_view = nullptr;
    QVBoxLayout *m_rows = nullptr;
    ListFooter *m_endLine = nullptr;
};
