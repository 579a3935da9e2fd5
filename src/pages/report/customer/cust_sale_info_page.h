#pragma once

#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "model/cust_total_model.h"
#include "pages/report/report_detail_parts.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/date/date_scope.h"
#include "widgets/list/paged_load.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

class DateScopePageSelector;
class ExButton;
class ListFooter;
class MousePanScrollView;
class PageController;
class QHBoxLayout;
class QLabel;
class PeriodPagesView;
class QVBoxLayout;

// One customer's sales over a period on the phone: the customer card, the period picker, the sums
// sold and returned, the goods sold and the sale bills, paged as the list is scrolled to its end.
// Every request carries the filter of the caller's model; a period chosen here is written into it.
class CustSaleInfoPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustSaleInfoPage";
    static constexpr int kPageSize = 20;
    static constexpr int kPeriodCount = 20;
    static constexpr int kHistoryRowHeight = 70;
    static constexpr int kThumbSize = 45;

    struct Args
    {
        qint64 tpId = 0;
        QString tel;
        QString name;
        QString img;
        std::shared_ptr<CustTotalModel> model;
        // A map with "tpId" and "name", optionally "tel", "img" and "model" (a
        // std::shared_ptr<CustTotalModel>); without a model the page reports under a fresh filter.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit CustSaleInfoPage(const Args &args);
    ~CustSaleInfoPage() override;

    const Args &args() const { return m_args; }
    const CustSaleInfoData &summary() const { return m_summary; }
    const QList<CustSaleHistoryData> &history() const { return m_history; }
    bool noMore() const { return m_paging.noMore; }
    bool loading() const { return m_paging.loading; }
    // A summary or history load runs or waits.
    bool busy() const { return !m_paging.settled() || m_summaryLoad.running(); }
    TimeScopeType periodKind() const { return m_kind; }
    int periodIndex() const { return m_periodIndex; }

    // The summary, then the history from page 1.
    QCoro::Task<void> loadData();
    // With reBuild the history starts again from page 1 (after the running load, when one runs);
    // without it the next page, when there is one and nothing loads.
    QCoro::Task<void> loadHistory(bool reBuild = true);
    // What the period picker reports.
    void changePeriod(const DateScopeList &list, int index, TimeScopeType kind);
    // What a pull at the top of the content does.
    void refresh();
    // The "排序金额" button: ascending first, then descending, by turns.
    void sortByTotal();
    // Opens the loaded bill at index with every loaded bill to step through.
    void openBill(int index);
    QCoro::Task<void> openCustomer();

    // The parts as shown now (for tests).
    QWidget *customerCard() const { return m_customerCard; }
    DateScopePageSelector *periodPicker() const { return m_picker; }
    ExButton *sortButton() const { return m_sort; }
    MousePanScrollView *content() const { return m_content; }
    ListFooter *endLine() const { return m_endLine; }
    QList<QWidget *> historyRows() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void listenScroll();
    void redraw();
    QWidget *buildCustomerCard();
    QWidget *buildPeriodRow();
    QWidget *buildContent();
    QWidget *buildSummaryCard();
    QWidget *buildDetailCard();
    QWidget *buildHistoryHead();
    QWidget *buildHistoryRow(int index);

    Args m_args;
    DateScopeList m_periods;
    int m_periodIndex = 0;
    TimeScopeType m_kind = TimeScopeType::all;
    PageController *m_pageController = nullptr;
    CustSaleInfoData m_summary;
    QList<CustSaleHistoryData> m_history;
    PagedLoad m_paging{kPageSize};
    bool m_ascending = true;
    // Summary answers for an earlier choice are dropped.
    reportparts::LatestLoad m_summaryLoad;

    QPointer<QWidget> m_frame;
    QWidget *m_customerCard = nullptr;
    DateScopePageSelector *m_picker = nullptr;
    PeriodPagesView *m_pages = nullptr;
    MousePanScrollView *m_content = nullptr;
    QVBoxLayout *m_parts = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_summaryCard = nullptr;
    QWidget *m_detailCard = nullptr;
    QWidget *m_historyHead = nullptr;
    ExButton *m_sort = nullptr;
    ListFooter *m_endLine = nullptr;
};
