#pragma once

#include "pages/report/report_detail_parts.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_scope.h"
#include "widgets/list/paged_load.h"
#include "widgets/screen/screen_state.h"
#include "widgets/text/super_rich_text.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DateScopePageSelector;
class GoodsTotalModel;
class ListFooter;
class MousePanScrollView;
class PageController;
class PeriodPagesView;
class QVBoxLayout;

// What opens the sales or purchase detail of one goods.
struct GoodsInfoDetailArgs
{
    qint64 goodsId = 0;
    std::optional<QString> goodsCode;
    std::optional<QString> goodsName;
    std::optional<QString> photo;
    // Its report filter is what every request uses, shared with the opener; a period chosen on the
    // page is written into it. The sales page makes its own when none is given.
    std::shared_ptr<GoodsTotalModel> model;
    // The model is handed over only by the typed opener.
    static Result<GoodsInfoDetailArgs> fromVariant(const QVariant &arguments);
};

// One goods over a period on the phone, from the sales or from the purchase side: the head with
// the goods and the period picker, then on one page per period the figures, the partners, the
// lines per SKU and the bills one by one, paged as the list is scrolled to its end.
class GoodsInfoDetailPage : public ScreenState
{
    Q_OBJECT
public:
    enum class Side
    {
        sale,
        purchase,
    };

    static constexpr int kPageSize = 20;
    static constexpr int kPeriodCount = 12;
    static constexpr int kHistoryRowHeight = 75;
    static constexpr int kThumbSize = 45;
    static constexpr int kPickerWidth = 200;

    // The two sides' records read into one shape; a figure the answer lacks is 0.
    struct Line
    {
        QString specName, colorName, sizeName;
        double qty = 0, price = 0, total = 0;
    };
    struct Totals
    {
        double qty = 0, price = 0, total = 0; // sold or bought
        double backQty = 0, backTotal = 0;
        double profit = 0; // sales only
        double count = 0, backCount = 0;
        qint64 tpCount = 0;
        QString tpFirst;
        QList<Line> lines;
    };
    struct Bill
    {
        qint64 id = 0, typeId = 0;
        QString date, tpName, summary;
        double qty = 0, total = 0, profit = 0;
    };

    ~GoodsInfoDetailPage() override;

    const GoodsInfoDetailArgs &args() const { return m_args; }
    Side side() const { return m_side; }
    bool isSale() const { return m_side == Side::sale; }
    // The model every request goes through: the one given, else the page's own.
    const std::shared_ptr<GoodsTotalModel> &totalModel() const { return m_totalModel; }
    const Totals &totals() const { return m_totals; }
    const QList<Bill> &history() const { return m_history; }
    bool noMore() const { return m_paging.noMore; }
    bool loading() const { return m_paging.loading; }
    int pageNumber() const { return m_paging.pageNum; }
    // Totals or history load, or a history reload waits.
    bool busy() const { return !m_paging.settled() || m_totalsLoad.running(); }
    TimeScopeType periodKind() const { return m_kind; }
    int periodIndex() const { return m_periodIndex; }
    const DateScopeList &periods() const { return m_periods; }
    bool sortAscending() const { return m_ascending; }

    // The totals, then the history from page 1.
    QCoro::Task<void> loadData();
    // With reBuild the history starts again from page 1 (after the running load, when one runs);
    // without it the next page, when there is one and nothing loads.
    QCoro::Task<void> loadHistory(bool reBuild = true);
    // What the period picker reports.
    void changePeriod(const DateScopeList &list, int index, TimeScopeType kind);
    // What a pull at the top of the content does.
    void refresh();
    // "排序": the SKU lines by quantity, ascending first, then descending, by turns.
    void sortLines();
    // Opens the fetched bill at index with every fetched bill to step through.
    void openBill(int index);
    void openGoods();
    void openPartners();

    // The parts as shown now (for tests).
    QWidget *goodsHead() const { return m_goodsHead; }
    DateScopePageSelector *periodPicker() const { return m_picker; }
    PeriodPagesView *periodPages() const { return m_pages; }
    MousePanScrollView *content() const { return m_content; }
    // None while it is not shown.
    QWidget *partnerLine() const { return m_partnerLine; }
    ExButton *sortButton() const { return m_sort; }
    SuperRichText *billCountText() const { return m_billCount; }
    ListFooter *endLine() const { return m_endLine; }
    QList<QWidget *> historyRows() const;

protected:
    GoodsInfoDetailPage(const GoodsInfoDetailArgs &args, Side side);

    // The requests of the side. They touch nothing of the page after their await: the page may be
    // gone by then, while the model lives on in the caller's copy.
    virtual QCoro::Task<std::optional<Totals>> fetchTotals(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId) = 0;
    virtual QCoro::Task<QList<Bill>> fetchHistory(std::shared_ptr<GoodsTotalModel> model, qint64 goodsId, int page) = 0;

    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void listenScroll();
    void redraw();
    bool viewCost() const;
    QWidget *buildHeadRow();
    QWidget *buildContent();
    QWidget *buildFigures();
    QWidget *buildPartnerLine();
    QWidget *buildLinesHead();
    QWidget *buildLines();
    QWidget *buildHistoryHead();
    QWidget *buildHistoryRow(int index);

    GoodsInfoDetailArgs m_args;
    Side m_side;
    std::shared_ptr<GoodsTotalModel> m_totalModel;
    DateScopeList m_periods;
    int m_periodIndex = 0;
    TimeScopeType m_kind = TimeScopeType::scope;
    PageController *m_pageController = nullptr;
    Totals m_totals;
    QList<Bill> m_history;
    PagedLoad m_paging{kPageSize};
    bool m_ascending = true;
    // Totals answers for an earlier choice are dropped.
    reportparts::LatestLoad m_totalsLoad;

    QPointer<QWidget> m_frame;
    QWidget *m_goodsHead = nullptr;
    DateScopePageSelector *m_picker = nullptr;
    PeriodPagesView *m_pages = nullptr;
    MousePanScrollView *m_content = nullptr;
    QVBoxLayout *m_parts = nullptr;
    QVBoxLayout *m_rows = nullptr;
    // The parts the content is rebuilt in.
    QWidget *m_figures = nullptr;
    QWidget *m_partnerSlot = nullptr;
    QWidget *m_linesHead = nullptr;
    QWidget *m_lines = nullptr;
    QWidget *m_historyHead = nullptr;
    QPointer<QWidget> m_partnerLine;
    QPointer<ExButton> m_sort;
    QPointer<SuperRichText> m_billCount;
    ListFooter *m_endLine = nullptr;
};
