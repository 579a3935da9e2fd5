#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/list/paged_load.h"
#include "widgets/mouse/desktop_keyboard_press.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class BM;
class FormGridController;
class ListFooter;
class MousePanScrollView;
class QKeyEvent;
class QVBoxLayout;

// The drop-down list of goods under the code or name cell of a goods bill grid while the user
// types there: pages of the goods the server offers for the bill, the pinned, recent and newly
// typed goods first, keyboard and mouse choice, sort orders, column switches and pins. It hands
// the chosen goods to the form and never adds anything to the bill itself. It listens to
// "refreshDesktopGoodsList" (a new search text) and "setFocusDesktopGoodsList" (highlight the
// first goods).
class GoodsBillOverlay : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::function<void()> onClose;                             // removes the overlay
        std::function<void(const BillGoodsData &)> onChoose;       // the chosen goods
        std::function<void(const QList<BillGoodsData> &)> onList;  // the list after every load
        QPoint position;                                           // top-left, window coordinates
        FormGridController *gridCtrl = nullptr;                    // the grid being edited
        BM *bm = nullptr;
        const QList<BillGoodsData> *recentGoods = nullptr;         // newest first, at most 50
        Json *goodsSort = nullptr;   // {"sort_index", "sort_asc"}, changed in place and stored
        Json *columnShow = nullptr;  // {"0".."4": bool}, changed in place and stored
    };

    // window: the top-level window whose overlay layer the list lies in.
    GoodsBillOverlay(Params params, QWidget *window);
    ~GoodsBillOverlay() override;

    const QList<BillGoodsData> &goodsList() const;
    // The highlighted row, -1 when none.
    int highlighted() const;

    static constexpr int kPageSize = 30;
    static constexpr int kRowHeight = 30;
    static constexpr int kWidth = 700;
    static constexpr int kPanelWidth = 810;
    static constexpr int kPanelMinHeight = 360;
    // The preference keys of the sort order and the column switches.
    static constexpr QStringView kSortKey = u"billSelectGoodsSort";
    static constexpr QStringView kColumnKey = u"billSelectGoodsColumn";

    bool isLoading() const { return m_paging.loading; }
    bool noMore() const { return m_paging.noMore; }
    bool panelOpen() const { return m_panelOpen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> loadOverlayGoodsList(bool reset);
    void listenScroll(int value);
    void insertOtherGoods();
    void setSortType(int index);
    void toggleColumn(int key);
    QCoro::Task<void> pinGoods(qint64 id);
    QCoro::Task<void> unpinGoods(qint64 id);
    bool isPinned(qint64 id) const;
    bool columnOn(int key) const;
    KeyEventResult onKey(QKeyEvent *event);
    void hoverRow(int row);
    void chooseHighlighted();
    void closeList();
    void setHighlighted(int row);
    void scrollByRows(int rows);
    int rowHeight() const;
    int visibleRowCount() const;
    void rebuildRows();
    void rebuildPanel();
    void updateFooter();
    void place();

    Params m_params;
    QWidget *m_window = nullptr;
    QList<BillGoodsData> m_goodsList;
    int m_highlighted = -1;
    QString m_searchText;
    PagedLoad m_paging{kPageSize};
    bool m_panelOpen = false;
    bool m_closeQueued = false;
    QStringList m_sortTitles;
    QStringList m_columnTitles;

    QWidget *m_card = nullptr;
    DeskTopKeyboardPress *m_keys = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QList<QWidget *> m_rows;
    ListFooter *m_footer = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    LifeGuard m_life;
};
