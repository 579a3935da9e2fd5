#pragma once

#include "model/excel_model.h"
#include "model/goods_total_model.h"
#include "util/enums.h"
#include "util/json.h"
#include "util/ui_seam.h"
#include "widgets/date/date_scope.h"
#include "widgets/list/paged_load.h"
#include "widgets/screen/screen_state.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DateScopePageSelector;
struct GoodsInfoDetailArgs;
class GoodsTotalRowBlocks;
class ListFooter;
class MousePanScrollView;
class PageController;
class PeriodPagesView;
class QVBoxLayout;

// The goods sales or purchase totals of a period on the phone: one row per goods under a card of
// the whole query's figures, paged by scrolling, sorted by a measure, narrowed by the report
// filter shared with the desktop report, exported through a round button the user may drag.
// The sales and purchase pages derive from it and supply what differs between them.
class GoodsTotalPageBase : public ScreenState
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kDayEntries = 7;
    static constexpr int kButtonSize = 60;
    static constexpr double kDefaultOffset = 10;
    static inline const QString kButtonKey = QStringLiteral("floatButtonPosition");

    // What sets the twins apart.
    struct Kind
    {
        bool purchase = false;
        QString title; // untranslated
        qint64 module = 0;
        QString maskedKey; // shown as "***" without the cost right
        int visibleTitles = 3;
    };

    ~GoodsTotalPageBase() override;

    // Loads the next page, or with reload page 1 again; a sort index chooses that entry of the
    // sort table first. One load runs at a time: a reload asked meanwhile runs when it ends.
    QCoro::Task<void> loadData(bool reload, std::optional<int> sortIndex = std::nullopt);

    // The seven day entries ending with today, oldest first.
    static DateScopeList dayEntries(const QDate &today);
    // "(全部时间)" without a period, else "(start 至 end)" in the firm's date format.
    static QString periodText(const ReportDrawerData &filter);
    // The measures line of one row: every sort entry's title and value but the skipped keys.
    QString measuresText(const Json &row) const;
    // Where the button goes once a drag ends with the ring's top-left corner at ring, the body's
    // at body, the body being size: offsets from the body's right and bottom edges, kept so that
    // at least half of the button stays inside.
    static QPointF droppedOffsets(QPoint ring, QPoint body, QSize size);
    // A number of a row or answer; 0 when missing or not a number.
    static double numberOf(const Json &map, const QString &key);
    // What a goods' detail opens with, from a row or a picked goods: its id, code, name and photo,
    // and the filter the detail reports under.
    static GoodsInfoDetailArgs detailArgs(const Json &record, std::shared_ptr<GoodsTotalModel> model);

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    const Kind &kind() const { return m_kind; }
    const QList<Json> &rows() const { return m_rows; }
    const std::optional<Json> &lastAnswer() const { return m_last; }
    const PagedLoad &paging() const { return m_paging; }
    bool loading() const { return m_paging.loading; }
    bool allLoaded() const { return m_paging.noMore; }
    const DateScopeList &dateEntries() const { return m_entries; }
    TimeScopeType scopeKind() const { return m_scope; }
    // Right and bottom offsets of the export button.
    QPointF buttonOffsets() const { return m_offsets; }

    // The sort table of this page.
    const QList<Json> &sortTable() const;
    QString sortKey(int index) const;
    QString sortTitle(int index) const;

    QCoro::Task<void> openSortSheet();
    QCoro::Task<void> openFilter();
    // Exports the loaded rows; completes once the file is written or the export given up.
    virtual QCoro::Task<void> exportRows() = 0;
    virtual QCoro::Task<void> searchGoods() = 0;

    // What the page shows now (for tests).
    QWidget *sortButton() const { return m_sortButton; }
    DateScopePageSelector *dateBar() const { return m_dateBar; }
    PeriodPagesView *pagesView() const { return m_pagesView; }
    MousePanScrollView *rowsView() const { return m_rowsView; }
    ListFooter *footer() const { return m_footer; }
    QWidget *body() const { return m_body; }
    QWidget *exportButton() const { return m_exportButton; }
    QWidget *card() const { return m_card; }
    QWidget *searchAction() const { return m_searchAction; }
    QWidget *filterAction() const { return m_filterAction; }
    // Row widgets in order.
    QList<QWidget *> rowWidgets() const;

protected:
    GoodsTotalPageBase(Kind kind, std::shared_ptr<GoodsTotalModel> model);

    // One page from the server as the answer record's JSON map; none on failure.
    virtual QCoro::Task<std::optional<Json>> fetchPage(int page, GoodsListQuery query) = 0;
    // An answer came (reload: it answers a reload) or failed (answer none).
    virtual void takeAnswer(const std::optional<Json> &answer, bool reload) = 0;
    // The card's figures: caption and value, in order.
    virtual QList<std::pair<QString, QString>> cardFigures() const = 0;
    // The value of key as the measures line writes it.
    virtual QString measureValue(const QString &key, const Json &row) const = 0;
    // Keys the measures line leaves out besides the selected and the empty one.
    virtual QStringList skippedMeasures() const { return {}; }
    // A line under the goods name, or nullptr.
    virtual QWidget *belowName(const Json &row) const = 0;
    // The goods' detail page over this one.
    virtual void openDetail(const Json &row) = 0;
    // The goods picker of the search action: code and name of each goods, the search marked.
    static UiSelectorOptions goodsPicker();

    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::optional<Json> m_last;

private:
    void choosePeriod(const DateScopeList &list, int index, TimeScopeType kind);
    void listenScroll();
    void clearRows();
    void appendRowWidgets(int from);
    void redrawCard();
    void redrawFooter();
    void redrawSortButton();
    void placeButton();
    QWidget *buildBar();
    QWidget *buildCard();
    QWidget *buildRow(const Json &row);
    QWidget *buildExportButton();
    friend class GoodsTotalExportButton;
    void buttonDropped(QPoint ringGlobal);

    Kind m_kind;
    std::shared_ptr<GoodsTotalModel> m_model;
    QList<Json> m_rows;
    PagedLoad m_paging{kPageSize};
    // A sort chosen while a load ran, for the reload held behind it.
    std::optional<int> m_heldSort;
    // Once the user has chosen a sort, every later request carries it.
    bool m_sortChosen = false;
    DateScopeList m_entries;
    int m_entryIndex = kDayEntries - 1;
    TimeScopeType m_scope = TimeScopeType::section;
    QPointF m_offsets{kDefaultOffset, kDefaultOffset};

    PageController *m_pageCtrl = nullptr;
    QPointer<QWidget> m_frame;
    QWidget *m_body = nullptr;
    QWidget *m_bar = nullptr;
    QWidget *m_sortButton = nullptr;
    DateScopePageSelector *m_dateBar = nullptr;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_cardSlot = nullptr;
    PeriodPagesView *m_pagesView = nullptr;
    MousePanScrollView *m_rowsView = nullptr;
    GoodsTotalRowBlocks *m_blocks = nullptr;
    ListFooter *m_footer = nullptr;
    QWidget *m_exportButton = nullptr;
    QPointer<QWidget> m_searchAction;
    QPointer<QWidget> m_filterAction;
};
