#pragma once

#include "entity/base/goods_class_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "pages/bill/cart/bill_cart_args.h"
#include "pages/bill/cart/cart_page_ops.h"
#include "util/deferred_call.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/keyboard/barcode_keyboard_listener.h"
#include "widgets/keyboard/scanner_route_aware.h"
#include "widgets/list/goods_class_side_bar.h"
#include "widgets/screen/list_page_state.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QPropertyAnimation>

#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class CartModel;

// The phone goods picking page of one bill: the firm's goods page by page, filtered by class,
// service goods and scanned codes, with the goods pinned for the bill first; quantities go into a
// cart of the page that "保存" hands to the bill. Left any other way, the cart is dropped.
class BillSelectGoodsPage : public ListPageState<BillGoodsData>, public ScannerRouteAware
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSelectGoodsPage";
    using Args = BillCartPageArgs;
    explicit BillSelectGoodsPage(const Args &args);
    ~BillSelectGoodsPage() override;

    const Args &args() const { return m_args; }

    // The sort choices: index 0 to 4, their names and descriptions.
    static constexpr int kSortCount = kGoodsSortCount;
    static QString sortName(int index);
    static QString sortDescription(int index);
    // How long the filter banner takes to fade in or out.
    static constexpr int kBannerFadeMs = 400;
    // The share of a row's width that its swipe action takes.
    static constexpr qreal kSwipeShare = 0.3;
    // The page size of this page (the base's is 20).
    static constexpr int kPageSize = 30;

    // The page's cart, made at first use; it outlives the requests it starts.
    CartModel &cartModel();
    const QString &filterText() const { return m_filterText; }
    std::optional<qint64> goodsKindFilter() const { return m_goodsType; }
    const GoodsClassData &currentClass() const { return m_class; }
    int sortIndex() const { return m_sortIndex; }
    bool sortAsc() const { return m_sortAsc; }
    bool showClass() const { return m_showClass; }

    // One code typed by a keyboard-wedge scanner.
    QCoro::Task<void> barcodeScanned(QString code);
    // A choice of the sort sheet: the current index flips the direction, another one sorts
    // descending; stored, then the list reloads.
    void setSortType(int index);
    // "保存": hands the cart to the bill and closes, or tells that it is empty.
    QCoro::Task<void> save();

    // The parts as shown now (tests, the owner's rebuild).
    ExIconButton *sortButton() const { return m_sortButton; }
    ExIconButton *serviceButton() const { return m_serviceButton; }
    ExIconButton *comboButton() const { return m_comboButton; }
    ExIconButton *searchButton() const { return m_searchButton; }
    BarcodeKeyboardListener *listener() const { return m_listener; }
    QWidget *banner() const { return m_banner; }
    QString bannerText() const;
    GoodsClassSideBar *sideBar() const { return m_sideBar; }
    ExButton *classToggle() const { return m_classToggle; }
    ExButton *saveButton() const { return m_saveButton; }
    SuperRichText *totals() const { return m_totals; }

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<BillGoodsData>>> loadPageData(int page) override;
    void onBeforeRebuild() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListSideWidget() override;
    QWidget *buildListItem(int index, const BillGoodsData &row) override;
    void onPressedItem(const BillGoodsData &row) override;
    QCoro::Task<void> onLongPressItem(const BillGoodsData &row) override;
    QWidget *buildListLastWidget() override;
    QWidget *buildListFooter() override;
    void showEvent(QShowEvent *event) override;

private:
    bool needsSheet(const BillGoodsData &goods) const;
    bool pricesMasked() const;
    bool isPinned(qint64 goodsId) const;
    QString qtyCaption(const BillGoodsData &goods) const;
    // Finds or adds the goods' cart line and opens its entry sheet.
    QCoro::Task<void> openSheet(qint64 goodsId);
    QCoro::Task<void> addQty(qint64 goodsId, double amount);
    void setQty(qint64 goodsId, const QString &text);
    QCoro::Task<void> openSortSheet();
    void toggleService();
    QCoro::Task<void> openCombo();
    QCoro::Task<void> openSearch();
    // Puts the lines picked here into the bill and leaves the page: after "保存" here, or after
    // the search or combo page above wrote its own lines to the bill.
    void handOverAndLeave();
    QCoro::Task<void> clearFilter();
    void toggleClass();
    QCoro::Task<void> addNewGoods();
    QCoro::Task<void> pin(qint64 goodsId);
    QCoro::Task<void> unpin(qint64 goodsId);
    // The swipe action of a row: "置顶", or "取消" for a pinned goods.
    QCoro::Task<void> swipeAction(qint64 goodsId, bool pinned);
    void scrollToTop();
    // Redraws rows, banner and footer on the next turn of the event loop: a redraw replaces the
    // row whose button asked for it.
    void scheduleRedraw();
    void redrawNow();
    void refreshBanner();
    void fadeBanner(bool show);
    void refreshFooter();
    void refreshHeaderIcons();

    Args m_args;
    std::shared_ptr<CartModel> m_cart;
    QString m_filterText;
    std::optional<qint64> m_goodsType;
    GoodsClassData m_class;
    int m_sortIndex = 0;
    bool m_sortAsc = false;
    bool m_showClass = true;
    DeferredCall m_redraw{this, [this] { redrawNow(); }};

    QPointer<ExIconButton> m_sortButton;
    QPointer<ExIconButton> m_serviceButton;
    QPointer<ExIconButton> m_comboButton;
    QPointer<ExIconButton> m_searchButton;
    QPointer<BarcodeKeyboardListener> m_listener;
    QPointer<QWidget> m_banner;
    QPointer<QLabel> m_bannerLabel;
    QPointer<QPropertyAnimation> m_bannerFade;
    bool m_bannerWanted = false;
    QPointer<GoodsClassSideBar> m_sideBar;
    QPointer<QWidget> m_footer;
    QPointer<ExButton> m_classToggle;
    QPointer<ExButton> m_saveButton;
    QPointer<SuperRichText> m_totals;
};
