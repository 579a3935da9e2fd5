#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/tp_recent_goods_entity.h"
#include "pages/bill/cart/bill_cart_args.h"
#include "util/deferred_call.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/screen/list_page_state.h"
#include "widgets/text/super_rich_text.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <memory>

class CartModel;

// The phone goods search of one bill: goods found by typed code, name or barcode, put into a cart
// of the page that "保存" hands to the bill (the page then closes with true). Before anything is
// typed it offers the recent searches and, on sales-side bills, the goods lately traded with the
// partner, which the user may pin or hide for the whole installation. Left any other way, the cart
// is dropped.
class BillSearchGoodsPage : public ListPageState<BillGoodsData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSearchGoodsPage";
    using Args = BillCartPageArgs;
    explicit BillSearchGoodsPage(const Args &args);
    // Stores the recent searches.
    ~BillSearchGoodsPage() override;

    const Args &args() const { return m_args; }

    // The pause after the last change of the search field before it searches.
    static constexpr int kTypingDelayMs = 200;
    // The searches shown; the stored list keeps as many as the desktop's (kStoredMax).
    static constexpr int kHistoryMax = 9;
    static constexpr int kStoredMax = 50;
    static constexpr int kPageSize = 20;
    // The height of the search row over the list.
    static constexpr int kSearchRowHeight = 60;
    // The share of a row's width that its swipe action takes.
    static constexpr qreal kSwipeShare = 0.25;

    // The page's cart, made at first use; it outlives the requests it starts.
    CartModel &cartModel();
    // The text the shown results were asked for.
    const QString &queryText() const { return m_queryText; }
    bool submitting() const { return m_submitting; }
    // Most recent first.
    const QList<BillGoodsData> &history() const { return m_history; }
    // As the server answered them, reordered by the pins.
    const QList<TpRecentGoodsData> &recentTrades() const { return m_trades; }
    const QList<qint64> &pinnedTradeIds() const { return m_pinned; }
    int sortIndex() const { return m_sortIndex; }
    bool sortAsc() const { return m_sortAsc; }

    // The keyboard's "go" on the search field: searches the text when it is new, then adds the one
    // goods found (or opens its entry sheet).
    QCoro::Task<void> submit(QString text);
    // Reorders the recent trades by the pins: the pinned ones first, in the pinned order.
    void buildTpHistoryList();

    // The parts as shown now (tests, the owner's redraws).
    TextEditor *searchField() const { return m_field; }
    ExIconButton *backButton() const { return m_back; }
    ExIconButton *addButton() const { return m_add; }
    // The panel of recent searches and trades, shown while nothing is typed.
    QScrollArea *startPanel() const { return m_panel; }
    SuperRichText *totals() const { return m_totals; }
    ExButton *saveButton() const { return m_saveButton; }

protected:
    QCoro::Task<void> initialData() override;
    void onShow() override;
    QCoro::Task<std::optional<QList<BillGoodsData>>> loadPageData(int page) override;
    void onCompleteLoad() override;
    QWidget *title() override { return nullptr; }
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const BillGoodsData &row) override;
    void onPressedItem(const BillGoodsData &row) override;
    QWidget *buildListLastWidget() override;
    QWidget *buildListFooter() override;
    void requestBack() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isSalesSide() const;
    bool amountMasked() const;
    bool rowPriceMasked() const;
    QString skipGoodsIdStr();
    std::optional<QString> tradeSortField() const;
    QCoro::Task<void> loadTrades();

    void textChanged(const QString &text);
    void clearField();
    // Puts the goods first among the recent searches.
    void saveRecentGoodsList(const BillGoodsData &goods);
    // Finds or adds the goods' cart line, opens its entry sheet and recomputes the cart.
    QCoro::Task<void> openSheet(qint64 goodsId);
    QCoro::Task<void> addQty(qint64 goodsId, double amount);
    void setQty(qint64 goodsId, const QString &text);
    QCoro::Task<void> pinRow(qint64 goodsId);
    QCoro::Task<void> tradeMenu(TpRecentGoodsData goods);
    void pinTrade(qint64 goodsId);
    void hideTrade(qint64 goodsId);
    QCoro::Task<void> clearHistory();
    QCoro::Task<void> sortTradesByCode();
    QCoro::Task<void> restoreTrades();
    QCoro::Task<void> addNewGoods();
    QCoro::Task<void> backOut();
    QCoro::Task<void> save();

    // The search row and the start panel live as long as the page, over its body: the field keeps
    // its focus and text while the list redraws.
    void buildSearchRow();
    void refreshPanel();
    QWidget *buildSearchList(const QList<BillGoodsData> &goods, bool isHistory);
    void placeOverlays();
    // Redraws rows, panel and footer on the next turn of the event loop: a redraw replaces the
    // part whose press asked for it.
    void scheduleRedraw();
    void redrawNow();

    Args m_args;
    std::shared_ptr<CartModel> m_cart;
    QString m_queryText;
    int m_pending = 0;
    bool m_submitting = false;
    QList<BillGoodsData> m_history;
    // The stored searches this page does not show (past the first kHistoryMax, or entries it
    // cannot take), in their stored form and order: written back behind the shown ones.
    struct StoredSearch
    {
        qint64 goodsId = 0;
        QString text;
    };
    QList<StoredSearch> m_storedRest;
    // Goods the user may no longer see: left out of what is written back.
    QList<qint64> m_hiddenIds;
    bool m_historyRead = false;
    QList<qint64> m_pinned;
    std::optional<QString> m_skipGoodsIdStr;
    QList<TpRecentGoodsData> m_trades;
    QList<BillGoodsData> m_tradeChips;
    int m_sortIndex = 0;
    bool m_sortAsc = false;
    DeferredCall m_redraw{this, [this] { redrawNow(); }};

    QPointer<QWidget> m_searchRow;
    QPointer<TextEditor> m_field;
    QPointer<ExIconButton> m_back;
    QPointer<ExIconButton> m_add;
    QPointer<QScrollArea> m_panel;
    QPointer<QWidget> m_footer;
    QPointer<SuperRichText> m_totals;
    QPointer<ExButton> m_saveButton;
    QPointer<QWidget> m_watchedBody;
};
