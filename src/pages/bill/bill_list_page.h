#pragma once

#include "entity/bill/bill_list_entity.h"
#include "entity/bill/bill_list_item.h"
#include "model/bill_list_model.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/list/group_list_view.h"
#include "widgets/list/paged_load.h"
#include "widgets/screen/screen_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringView>
#include <QVariant>
#include <QVariantAnimation>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

struct EffectBillData;
class ExIconButton;
class ListFooter;
class QStackedWidget;
class SuperRichText;

// The shown list holds row indices into the model's rows, grouped by the rows' "group_key".
using BillRowList = GroupListView<int, QString>;

// The phone layout's bill centre: the firm's bills page by page, of the types given or of all,
// with the totals of the filtered set, the sort and group choice, the type choice, the filter
// drawer, the search, a new bill, the per-bill actions and the batch mode. All list state and
// requests are its bill list model's.
class BillListPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillListPage";
    struct Args
    {
        // The bill types the list starts with; none: the remembered filter's.
        std::optional<QList<qint64>> typeIdList;
        // Reads "typeIdList" (a list of ids) or "typeId" (one id).
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    using TypeList = QList<std::optional<qint64>>;

    // A bill younger than this (by the device clock) carries the new mark.
    static constexpr qint64 kNewBillMs = 600000;
    static constexpr int kMergeWidth = 400;
    static constexpr int kToastMs = 2000;

    explicit BillListPage(const Args &args = {});
    ~BillListPage() override;

    const Args &args() const { return m_args; }
    BillListModel &model() const { return *m_model; }
    // The answer of the last full reload's totals request.
    const Json &totals() const { return m_totals; }
    // What an opened bill steps through: the rows of the last full reload.
    const BillList &steppingList() const { return m_stepping; }
    std::optional<qint64> singleType() const { return m_singleType; }
    // Whether a load runs or waits.
    bool busy() const { return !m_paging.settled() || m_totalsPending; }

    // The full reload: a given type list becomes the filter's; asked during a load, it runs (the
    // latest only) when that load ends.
    QCoro::Task<void> loadData(std::optional<TypeList> typeIdList = std::nullopt);
    // The next page, when there is one and nothing loads.
    QCoro::Task<void> loadMore();

    void openBill(int index);
    // The per-bill menu; index: the row's place in the list, none from the search page.
    QCoro::Task<void> doBillLongPress(BillListData row, std::optional<int> index);
    QCoro::Task<void> deleteBill(BillListData row);
    QCoro::Task<void> billMerge(BillListData row);
    // Loads the bill and opens its print page; replace: in the place of the top screen (a sheet).
    QCoro::Task<void> printBill(BillListData row, bool replace);
    QCoro::Task<void> chooseType();
    QCoro::Task<void> openSortSheet();
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openSearch();
    QCoro::Task<void> newBill();
    void setBatchMode(bool on);
    QCoro::Task<void> batchProcess();
    void batchPrint();
    QCoro::Task<void> batchMerge();

    // Row texts, as the rows show them.
    static QString rowTitle(const BillListData &row);
    static bool isNewBill(const BillListData &row, const QDateTime &now);
    // The settlement tag of a row; empty when none shows.
    static QString settleTag(const BillListData &row);
    // The totals line with its "┋" marks.
    QString totalsText() const;

    // The parts as shown now.
    ExIconButton *titleButton() const { return m_titleButton; }
    ExIconButton *searchButton() const { return m_searchButton; }
    ExIconButton *filterButton() const { return m_filterButton; }
    ExIconButton *addButton() const { return m_addButton; }
    ExIconButton *sortButton() const { return m_sortButton; }
    SuperRichText *totalsLine() const { return m_totalsLine; }
    BillRowList *listView() const { return m_list; }
    QWidget *emptyView() const { return m_empty; }
    ListFooter *footer() const { return m_footer; }
    QWidget *batchBar() const { return m_batchBar; }
    // The batch bar slides in from the bottom and out again in this time.
    static constexpr int kBatchBarSlideMs = 200;
    // The last slide of the batch bar (0 out of view, 1 in place); none before the first.
    QVariantAnimation *batchBarSlide() const { return m_barSlide; }
    // How far the bar is in: 0 out of view, 1 in place.
    qreal batchBarShown() const { return m_barShown; }

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;
    void resizeEvent(QResizeEvent *event) override;
    // The title and the sort choices in the new language too.
    void followLanguage() override;

private:
    QCoro::Task<void> runLoad(bool refresh);
    void listenScroll();
    void rebuildStepping();
    // Redraws the parts that follow the model (title, totals, sort, rows, batch bar).
    void redraw();
    void redrawList();
    void redrawChrome();
    void redrawFooter();
    void placeBatchBar();
    // Starts the bar sliding in or out, unless it is there or on its way.
    void slideBatchBar(bool in);
    QWidget *buildTotalsRow();
    QWidget *buildBatchBar();
    QWidget *buildGroupHeader(int index) const;
    QWidget *buildRow(int index, GroupPosition position);
    QWidget *buildRowContent(const BillListData &row, int index);
    QWidget *buildSortItem(int index) const;
    // Removes every row of the bill and shows the rest; the totals stay.
    void removeBill(qint64 billId);
    void applySaved(qint64 billId, const EffectBillData &saved);
    bool anySelected();
    QCoro::Task<void> mergeInto(QList<qint64> ids, QList<qint64> typeIds);
    QCoro::Task<void> processBatch(int dstStatus);

    Args m_args;
    std::unique_ptr<BillListModel> m_model;
    Json m_totals = Json::object();
    BillList m_stepping;
    std::optional<qint64> m_singleType;
    // One load at a time; a full reload asked for meanwhile is held and runs when it ends.
    PagedLoad m_paging{40};
    bool m_totalsPending = false;
    int m_reloads = 0; // counts full reloads, so that an overtaken totals answer is dropped

    QPointer<QWidget> m_frame;
    ExIconButton *m_titleButton = nullptr;
    ExIconButton *m_searchButton = nullptr;
    ExIconButton *m_filterButton = nullptr;
    ExIconButton *m_addButton = nullptr;
    ExIconButton *m_sortButton = nullptr;
    SuperRichText *m_totalsLine = nullptr;
    QWidget *m_totalsRow = nullptr;
    QStackedWidget *m_states = nullptr;
    BillRowList *m_list = nullptr;
    QWidget *m_empty = nullptr;
    ListFooter *m_footer = nullptr;
    QWidget *m_batchBar = nullptr;
    QVariantAnimation *m_barSlide = nullptr;
    qreal m_barShown = 0;
};
