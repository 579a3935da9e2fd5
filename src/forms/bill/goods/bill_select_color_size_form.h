#pragma once

#include "entity/report/goods_stock_detail_entity.h"
#include "model/bill/picker_records.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/form_grid_controller.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BM;
class CartGoods;
class FormGrid;
class GoodsPickerHead;
class GridScheduler;
class ItemEditor;

// The stock records of one goods in one warehouse, with the two lookups the colour-and-size
// picker makes for every SKU and every painted cell, each answering the first record in list
// order: by package, colour and size, and by colour and size of any package. An absent id counts as 0.
class ColorSizeStock
{
public:
    void reset(QList<GoodsStockDetailData> records);
    const QList<GoodsStockDetailData> &records() const { return m_records; }
    const GoodsStockDetailData *find(qint64 specId, qint64 colorId, qint64 sizeId) const;
    const GoodsStockDetailData *findAnySpec(qint64 colorId, qint64 sizeId) const;

private:
    using Pair = QPair<qint64, qint64>;
    QList<GoodsStockDetailData> m_records;
    QHash<QPair<qint64, Pair>, qsizetype> m_bySku;
    QHash<Pair, qsizetype> m_byColorSize;
};

// The floating window in which the quantities of one colour-and-size goods line are entered in a
// table: one row per colour, one column per size. Nothing reaches the goods line before the save,
// which writes the SKU lines and closes the window with true.
class BillSelectColorSizeForm : public QWidget
{
    Q_OBJECT
public:
    using StockLoader =
        std::function<QCoro::Task<QList<GoodsStockDetailData>>(qint64 goodsId, std::optional<qint64> whseId)>;
    // The stock of one SKU: (package id, colour id, size id).
    using SkuStockLookup = std::function<RetStockInfo(qint64 specId, qint64 colorId, qint64 sizeId)>;
    // The stock a size cell shows beside its quantity: (colour id, size id); 0 when none.
    using CellStockLookup = std::function<double(qint64 colorId, qint64 sizeId)>;

    struct Params
    {
        CartGoods *goods = nullptr;
        BM *bm = nullptr;
        // Where the first frame, the delayed first focus and the grid's timers run; the event
        // loop when not given.
        GridScheduler *scheduler = nullptr;
        // The stock records of the goods in a warehouse; the bill model's request when not given.
        StockLoader loadStock;
    };

    // How long after the first frame the first size cell takes the focus.
    static constexpr int kFirstFocusDelayMs = 500;
    static constexpr int kPageSize = 50;
    static inline const QString layoutKey = QStringLiteral("bill_select_sku_form");

    explicit BillSelectColorSizeForm(Params params, QWidget *parent = nullptr);
    ~BillSelectColorSizeForm() override;

    // Opens the picker over the main window: true once it saved, none when it was closed. Without
    // a width it is as wide as its table, within the main window.
    static QCoro::Task<std::optional<bool>> open(CartGoods *goods, BM *bm, GridScheduler *scheduler = nullptr,
                                                 std::optional<qreal> width = std::nullopt);

    // The table's columns for a goods line; cellStock gives the stock each size cell shows.
    static std::vector<DataColumnPtr> tabColumns(const CartGoods &goods, const BM &bm, CellStockLookup cellStock);
    // One item per SKU of the goods line (package x colour x size), with its quantity and stock.
    static QList<BillGoodsItem> initSkuList(const CartGoods &goods, const SkuStockLookup &stockOf);
    // The table rows of the items: sorted by colour id, one row per colour.
    static QList<Json> tableRows(QList<BillGoodsItem> items);

    FormGrid *formGrid() const { return m_grid; }
    FormGridController &controller() { return m_controller; }
    GoodsPickerHead *head() const { return m_head; }
    ItemEditor *priceEditor() const { return m_priceEditor; }
    QWidget *saveButton() const { return m_saveButton; }
    // The card's height as the window fits it: at most the window's height / 1.2.
    int cardHeight() const;

    qint64 currWhseId() const { return m_currWhseId.value_or(0); }
    const QList<BillGoodsItem> &itemList() const { return m_itemList; }
    const ColorSizeStock &stock() const { return m_stock; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<FormGridPage> loadGridData(int page);
    RetStockInfo getSkuStock(qint64 specId, qint64 colorId, qint64 sizeId) const;
    void updateQty(const QVariant &value, DataRow &row, const QString &field);
    void cellSubmit(const DataColumnPtr &column, DataRow &row, const QVariant &value);
    void onChanged(const DataGridOnChangedEvent &event);
    void onCellTap(const DataGridOnCellTapEvent &event);
    void stepRow(DataRow &row, double step);
    void pasteRow(DataRow &row);
    void saveData();
    void close(std::optional<bool> result);
    void onWhseChanged(qint64 whseId, const QString &whseName);
    void afterFirstFrame();
    QCoro::Task<bool> onGridKey(DataKeyManagerEvent event);
    QStringList sizeFields() const;
    // The bill type hides purchase prices from a user without the cost right.
    bool pricesHidden() const;
    void redrawTable();

    CartGoods *m_goods;
    BM *m_bm;
    GridScheduler *m_scheduler;
    StockLoader m_loadStock;
    std::optional<qint64> m_currWhseId;
    QString m_currWhseName;
    QList<BillGoodsItem> m_itemList;
    ColorSizeStock m_stock;
    std::shared_ptr<std::vector<DataColumnPtr>> m_columns;
    FormGridController m_controller;
    DataRowPtr m_copyRow; // the row last marked with "复制"
    std::optional<double> m_price;
    int m_colorCount = 0;
    int m_focusTimer = 0;
    bool m_shown = false;
    bool m_closed = false;

    GoodsPickerHead *m_head = nullptr;
    FormGrid *m_grid = nullptr;
    ItemEditor *m_priceEditor = nullptr;
    QWidget *m_saveButton = nullptr;
    LifeGuard m_life;
};
