#pragma once

#include "entity/report/goods_stock_detail_entity.h"
#include "model/bill/picker_records.h"
#include "util/life_guard.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/mouse/desktop_keyboard_press.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BM;
class CartGoods;
class ExIconButton;
class GoodsPickerHead;
class MousePanScrollView;
class QKeyEvent;
class QLabel;
class QResizeEvent;
class QVBoxLayout;

// The floating window in which the SKU of one goods line is chosen, one dimension at a time:
// colour, then size, then package (select types 2, 1, 0). In full mode every dimension the goods has
// is walked and the last list takes a quantity per SKU, written into the goods line at once; in
// single mode only the given dimension is listed and the chosen item goes to the caller.
class BillSelectSkuForm : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        BM *bm = nullptr;
        std::shared_ptr<CartGoods> goods; // the goods line whose SKU lines are chosen and changed
        DataRowPtr row;                   // the grid row that opened the picker: its SKU cells start the choice
        std::optional<int> selectType;    // none: full mode; 0, 1 or 2: that dimension only
        std::function<void(const FormGoodsItem &)> onSelected;
    };

    explicit BillSelectSkuForm(Params params, QWidget *parent = nullptr);
    ~BillSelectSkuForm() override;

    // Opens the picker over the main window: true when it saved, false when the user stepped back
    // past the first list, none when it was closed by its close button.
    static QCoro::Task<std::optional<bool>> open(Params params);

    // Changes the quantity of a list item by delta and writes it into the goods line. Nothing
    // changes on a bill that is no longer a draft, nor below 0 except on type 19.
    void addItemQty(double delta, FormGoodsItem &item);

    // What the picker shows now.
    const QList<int> &typeList() const { return m_typeList; }
    int currType() const { return m_currType; }
    const QList<FormGoodsItem> &itemList() const { return m_itemList; }
    int selectIndex() const { return m_selectIndex; }
    const FormGoodsItem &confirmItem() const { return m_confirmItem; }
    bool showQty() const { return m_showQty; }
    std::optional<qint64> currWhseId() const { return m_currWhseId; }
    // The list rows, in list order.
    QList<QWidget *> rows() const { return m_rows; }
    // The stock lookup of the current warehouse; an absent id matches every stock record.
    RetStockInfo getSkuStock(std::optional<qint64> specId, std::optional<qint64> colorId,
                             std::optional<qint64> sizeId) const;
    GoodsPickerHead *head() const { return m_head; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QCoro::Task<void> loadData();
    QCoro::Task<void> refreshStock();
    void buildSkuList();
    void saveData(bool confirm = false, bool skip = false);
    void returnPrevSelectType();
    void whseChanged(qint64 whseId, const QString &whseName);
    void close(const QVariant &result);

    KeyEventResult onKey(QKeyEvent *event);
    void moveSelection(int step);
    void selectRow(int index);
    QCoro::Task<void> inputQty();

    void redraw();
    void rebuildRows();
    void refreshRowLook();
    QWidget *buildTitleBand();
    QWidget *buildRow(int index);
    QString itemName(const FormGoodsItem &item) const;
    int visibleRows() const;
    qreal windowHeight() const;
    // The floating window takes the picker's height, centred again in a new area.
    void fitWindow();
    bool isFullMode() const { return !m_selectType.has_value(); }

    BM *m_bm = nullptr;
    std::shared_ptr<CartGoods> m_goods;
    std::optional<int> m_selectType;
    std::function<void(const FormGoodsItem &)> m_onSelected;

    std::optional<qint64> m_currWhseId;
    QString m_currWhseName;
    QList<int> m_typeList;
    int m_currType = 0;
    QList<FormGoodsItem> m_itemList;
    int m_selectIndex = -1;
    FormGoodsItem m_confirmItem;
    QList<GoodsStockDetailData> m_stockList;
    bool m_showQty = false;
    // Only the answer of the latest stock request is shown.
    int m_stockRequest = 0;
    bool m_closed = false;
    QPointer<QObject> m_fittedProvider;

    GoodsPickerHead *m_head = nullptr;
    DeskTopKeyboardPress *m_keys = nullptr;
    QWidget *m_backButton = nullptr;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_bandHolder = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QWidget *> m_rows;
    QLabel *m_help = nullptr;
    ExIconButton *m_skip = nullptr;
    ExIconButton *m_save = nullptr;
    LifeGuard m_life;
};
