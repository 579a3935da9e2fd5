#pragma once

#include "entity/base/goods_class_entity.h"
#include "entity/base/stock_class_total_entity.h"
#include "entity/report/stock_list_entity.h"
#include "model/goods_list_drawer_data.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/keyboard/barcode_keyboard_listener.h"
#include "widgets/keyboard/scanner_route_aware.h"
#include "widgets/list/goods_class_side_bar.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariantAnimation>

#include <qcoro/qcorotask.h>

#include <optional>

// The phone stock query: the stock of every goods a page at a time, narrowed by goods class (a
// side bar), warehouse, the zero-stock box, the goods filter and a code read by a keyboard-wedge
// scanner or the camera, in one of six orders, with the totals of the narrowing (the code aside)
// under the list. A row, a code that finds one goods or a pick of the goods search opens that
// goods' stock in the warehouse in view. The scanner is off while another page covers this one.
class StockQueryPage : public ListPageState<StockListData>, public ScannerRouteAware
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryPage";
    using Args = NoRouteArgs;
    static constexpr int kModule = 402;
    static constexpr int kPageSize = 20;
    static constexpr int kSearchPageSize = 30;
    static constexpr int kSortCount = 6;
    // How long the code banner takes to grow in or shrink away.
    static constexpr int kBannerScaleMs = 400;
    static inline const QString kSortKey = QStringLiteral("stockListQuery");
    static inline const QString kFilterKey = QStringLiteral("stockListFilter");
    static inline const QString kSideKey = QStringLiteral("showSideClass");
    static inline const QString kSearchKey = QStringLiteral("searchStockGoods");

    StockQueryPage();
    ~StockQueryPage() override;

    // The sort choices: the shown title and the key sent to the server.
    static QString sortTitle(int index);
    static QString sortKey(int index);

    qint64 whseId() const { return m_whseId; }
    const QString &barcode() const { return m_barcode; }
    bool showZero() const { return m_showZero; }
    int sortIndex() const { return m_sortIndex; }
    bool sortAsc() const { return m_sortAsc; }
    bool showClass() const { return m_showClass; }
    const GoodsClassData &classData() const { return m_classData; }
    const std::optional<StockClassTotalData> &classTotal() const { return m_classTotal; }
    const GoodsListDrawerData &drawerData() const { return m_drawerData; }

    // A finished code of the scanner or the camera: an empty one changes nothing; otherwise the
    // list reloads for it, and a code that finds one goods opens its stock.
    QCoro::Task<void> onBarCodeScanned(QString code);
    // A pick of the sort sheet: the current choice flips the order, another one sorts descending.
    void chooseSort(int index);
    // A back press: the class side bar back to all classes, else the code cleared, else the page
    // closes.
    void pressBack();
    void requestBack() override;

    // The parts as shown now.
    QWidget *listHead() const { return m_head; }
    ExCheckBox *zeroBox() const { return m_zeroBox; }
    ExIconButton *sortButton() const { return m_sortButton; }
    SelectStockMenu *whseMenu() const { return m_whseMenu; }
    GoodsClassSideBar *sideBar() const { return m_sideBar; }
    BarcodeKeyboardListener *listener() const { return m_listener; }
    ExIconButton *searchButton() const { return m_searchButton; }
    ExIconButton *scanButton() const { return m_scanButton; }
    ExIconButton *filterButton() const { return m_filterButton; }
    QWidget *banner() const { return m_banner; }
    // The banner's text while it is wanted; empty while it is not.
    QString bannerText() const;
    // How far the banner has grown in: 0 gone, 1 whole.
    qreal bannerScale() const;

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StockListData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListSideWidget() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const StockListData &row) override;
    void onPressedItem(const StockListData &row) override;
    QWidget *buildListFooter() override;
    void showEvent(QShowEvent *event) override;

private:
    class BackKeys;

    // The totals of the class, warehouse, zero box and filter; then head and footer redraw.
    QCoro::Task<void> loadStockClassTotal();
    void chooseClass(const GoodsClassData &cls);
    void chooseWhse(qint64 id);
    void setShowZero(bool on);
    void clearBarcode();
    QCoro::Task<void> openSortSheet();
    QCoro::Task<void> openSearch();
    QCoro::Task<void> scanByCamera();
    QCoro::Task<void> openFilter();
    void openStock(qint64 goodsId);
    void refreshSortButton();
    void refreshBanner();
    void scaleBanner(bool show);
    // The back key, ahead of the class side bar's own handling of it.
    bool backKey();

    qint64 m_whseId = 0;
    QString m_barcode;
    bool m_showZero = true;
    int m_sortIndex = 0;
    bool m_sortAsc = false;
    bool m_showClass = true;
    GoodsClassData m_classData;
    std::optional<StockClassTotalData> m_classTotal;
    // Only the answer of the latest totals request is kept.
    quint64 m_totalSerial = 0;
    GoodsListDrawerData m_drawerData;
    bool m_closing = false;
    BackKeys *m_backKeys = nullptr;

    // Kept across the base's redraws: the head's choices, the side bar's open classes and a code
    // half typed stay as they are.
    QPointer<QWidget> m_head;
    QPointer<ExCheckBox> m_zeroBox;
    QPointer<ExIconButton> m_sortButton;
    QPointer<QLabel> m_sortLabel;
    QPointer<SelectStockMenu> m_whseMenu;
    QPointer<GoodsClassSideBar> m_sideBar;
    QPointer<BarcodeKeyboardListener> m_listener;
    QPointer<ExIconButton> m_banner;
    QPointer<QLabel> m_bannerLabel;
    QPointer<QVariantAnimation> m_bannerScale;
    bool m_bannerWanted = false;
    QPointer<ExIconButton> m_searchButton;
    QPointer<ExIconButton> m_scanButton;
    QPointer<ExIconButton> m_filterButton;
};
