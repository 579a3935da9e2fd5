#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "forms/bill/bill_route_args.h"
#include "forms/bill/lines_bill_form.h"
#include "model/bill/cart_goods.h"

#include <QPointer>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>

class DataCell;
#include "forms/bill/common/goods_bill_overlay.h"
class GoodsBatch;
class GoodsSku;
class GridScheduler;
class SubjectItem;
class ToastHandle;
struct BillImportData;
struct DataGridOnChangedEvent;
struct DataGridOnFocusedCellEvent;
struct DataKeyManagerEvent;

// The one tab in which every goods bill (purchase, sales, orders, transfers, stock-in and -out,
// stock take, assembly, cost adjustment) is entered and opened: its lines are rows of a grid built
// from the bill model (one row per batch of a SKU line, or per SKU line without batches), and an
// assembly bill has a second grid for its finished goods. The bill model holds the bill; every
// handler changes it first and then rewrites the rows concerned.
//
// Coroutine handlers run unawaited, so after every co_await they find their goods line again by
// its auto id (and the SKU line by its own) and stop when it is gone; no row or line pointer is
// kept across an await.
class GoodsBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsBillForm";
    using Args = BillRouteArgs<BillRoutePartner::Read>;
    static constexpr int kOverlayDelayMs = 200;
    static constexpr int kAutosaveMs = 10000;

    explicit GoodsBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~GoodsBillForm() override;

    // Where the form's own timers (the overlay's typing delay, the autosave) run for forms made
    // from now on; the event loop when none is set. Tests drive a manual one.
    static void setTimerScheduler(GridScheduler *scheduler);

    // The form's own id, the suffix of the events its grids' buttons publish: its tab's key,
    // taken when the form starts and kept for its life.
    const QString &tabViewId() const { return m_tabViewId; }

    FormGrid *mainGrid() const { return m_grid1; }
    FormGrid *expandGrid() const { return m_grid2; }
    // The controller of the grid the user worked in last (cell or barcode field).
    FormGridController &focusCtrl() { return *m_focusCtrl; }
    GoodsBillOverlay *overlay() const { return m_overlay; }
    const QList<BillGoodsData> &searchGoodsList() const { return m_searchGoodsList; }
    const QList<BillGoodsData> &overlayGoodsList() const { return m_overlayGoodsList; }
    const std::vector<DataColumnPtr> &goodsCols() const { return *m_goodsCols; }
    const std::vector<DataColumnPtr> &expandCols() const { return *m_expandCols; }
    // Height of the finished-goods grid of an assembly bill.
    int gridHeight();

    // --- rows from lines -------------------------------------------------------------------
    // The rows of one grid (expand: the finished-goods grid), in bill order, the blank entry row
    // last on a draft.
    QList<Json> getGridList(FormGridController &ctrl, bool expand);
    // Shows the optional columns that the bill's lines (or one line, one SKU line) need; a
    // column the user hid stays hidden.
    void refreshGridColumnHide(FormGridController &ctrl);
    void refreshGridColumnHideGoods(FormGridController &ctrl, const CartGoods &goods, const GoodsSku *sku = nullptr);
    // Rewrites the rows of every SKU line of one goods line.
    void updateCartGoodsRow(FormGridController &ctrl, const CartGoods &goods);
    // Lines picked from the partner's earlier bills go into the bill above the blank row.
    QCoro::Task<void> importBill(QList<BillImportData> list);

    // --- the goods search overlay ------------------------------------------------------------
    // Opens the overlay under a cell (or tells the open one the new text); refused with a toast
    // while the bill lacks the partner its type needs.
    void showGoodsListOverlay(std::optional<QPointF> offset, const QString &text, FormGridController &ctrl);
    void closeOverlay();

    // --- cell editing ------------------------------------------------------------------------
    // A submitted cell of either grid; value is the submit event's (a picked item's map for a
    // select column). Runs unawaited.
    QCoro::Task<void> onCellSubmit(FormGridController &ctrl, DataColumnPtr column, DataRowPtr row, DataCell *cell,
                                   QVariant value);
    // Typing in the code or name cell of the blank row drives the overlay after a short delay.
    void onChangeCell(const DataGridOnChangedEvent &event, FormGridController &ctrl);

    // --- adding goods ------------------------------------------------------------------------
    // A goods chosen in the overlay (or the one match left in it) for the grid's current row.
    QCoro::Task<void> addSelectGoods(FormGridController &ctrl, BillGoodsData goods);
    // Opens the SKU or colour-and-size picker for a goods of several SKUs on a row.
    QCoro::Task<void> selectGoodsSku(FormGridController &ctrl, DataRowPtr row, qint64 goodsId);
    // The rows of one SKU line: one per batch, or one without batch.
    QList<Json> buildSkuRowList(const GoodsSku &sku) const;
    // Turns a row into a typed new goods line, created on the server when the bill is saved.
    void insertNewGoods(const QString &code, FormGridController &ctrl, const QString &name, DataRowPtr row,
                        const QString &specName = {}, const QString &unitName = {});
    // Opens the batch picker for a SKU line; answers the id of the batch chosen or made.
    QCoro::Task<std::optional<qint64>> onSelectBatch(qint64 goodsAutoId, qint64 skuAutoId, DataRowPtr row,
                                                     std::optional<QString> format = std::nullopt);
    // Opens the serial-number entry of a row's SKU line.
    QCoro::Task<void> onSelectSn(FormGridController &ctrl, DataRowPtr row);
    // Opens the multi-select goods window and adds the goods and combos picked there.
    QCoro::Task<void> openMultiSelectGoods(FormGridController &ctrl);
    // The row's goods line (none when it has none); takes the row's SKU key as the current one.
    CartGoods *findCartGoods(const DataRow &row);
    DataRowPtr findSkuRow(FormGridController &ctrl, const GoodsSku &sku, std::optional<qint64> batchId = std::nullopt);
    // Rewrites the rows of one SKU line from the model.
    void updateSkuRows(FormGridController &ctrl, const GoodsSku &sku);

    // Whether ctrl is the finished-goods grid's controller.
    bool isExpandCtrl(const FormGridController &ctrl);

    // --- keys and row actions ------------------------------------------------------------------
    // Asked by the grid before it handles a key: true lets the grid go on with the key.
    QCoro::Task<bool> onKeyPressGrid(DataKeyManagerEvent event, FormGridController &ctrl);
    // A double click on a cell of a form column.
    QCoro::Task<void> onOpenRow(DataRowPtr row, DataColumnPtr column, FormGridController &ctrl);
    // Shift held while a fill-down cell of the main grid took the focus: copies the anchor's
    // value down (or up) the column to that row.
    void copyColsData(DataRowPtr row, const QString &field, FormGridController &ctrl);
    // The form's own items of a row's right-click menu.
    QList<QWidget *> rightClickMenus(const DataRowPtr &row, FormGridController &ctrl);
    // Removes the row's batch, SKU line or goods line from the bill and the row from the grid.
    void deleteBillRow(FormGridController &ctrl, const DataRowPtr &row);
    // Opens the SKU picker for one dimension of a row's SKU (0 spec, 1 size, 2 colour).
    QCoro::Task<void> selectSingleSkuType(qint64 goodsAutoId, int type, DataRowPtr row, FormGridController &ctrl);

private:
    // --- keys and row actions (helpers) ---
    // Enter on the delete cell: the row's goods line leaves the bill and all its rows the grid.
    void deleteGoodsLine(FormGridController &ctrl);
    // Enter on a warehouse cell whose text names no warehouse of the line: offers to create it.
    QCoro::Task<bool> offerNewWarehouse(FormGridController &ctrl, QString field);
    // Delete on the code or name cell: asks, then deletes the row and keeps the cursor in place.
    QCoro::Task<void> confirmDeleteRow(FormGridController &ctrl, DataRowPtr row, QString field);
    // One row of a fill-down: the copied value goes into the row's cell and on to the bill.
    void updateTmpCell(FormGridController &ctrl, const DataColumnPtr &column, const DataRowPtr &row,
                       const QVariant &value);
    void openStockTab(qint64 goodsId, qint64 whseId);
    QCoro::Task<void> openArrivalBills(qint64 goodsId);
    QCoro::Task<void> showPriceTrack(qint64 goodsId);
    // Changes the SKU line of a draft's row (whose idKey is set) and shows the bill again;
    // false when the row holds no such line.
    bool changeRowSku(FormGridController &ctrl, const DataRowPtr &row, const QString &idKey,
                      const std::function<void(GoodsSku &)> &change);
    void toggleGift(FormGridController &ctrl, const DataRowPtr &row);
    void toggleExchangeIn(FormGridController &ctrl, const DataRowPtr &row);

public:
    // --- barcode entry -------------------------------------------------------------------------
    // The barcode field under a draft's grid, at the left end of its sum row.
    QWidget *barcodeScanInputWidget(FormGridController &ctrl);
    // Adds one piece of a goods found by its barcode, serial number or batch code.
    QCoro::Task<void> addBarCodeGoods(FormGridController &ctrl, BillGoodsData goods);

private:
    // --- barcode entry (the form's own part) ---------------------------------------------------
    class BarcodeField;
    struct PendingBarcode
    {
        FormGridController *ctrl = nullptr;
        QString code;
    };
    // A code submitted in the field under ctrl's grid: refused at once while the bill lacks the
    // partner its prices need, else queued, and the field is emptied for the next scan.
    void submitBarcode(FormGridController &ctrl, const QString &code);
    // Looks the queued codes up and adds their goods one after the other, in scan order.
    QCoro::Task<void> runBarcodeQueue();
    // The fields' labels show which grid the user works in.
    void markBarcodeFields();
    BarcodeField *barcodeFieldOf(const FormGridController &ctrl);

    QList<PendingBarcode> m_barcodeQueue;
    bool m_barcodeRunning = false;
    QPointer<BarcodeField> m_barcodeField;  // under the main grid
    QPointer<BarcodeField> m_barcodeField2; // under the finished-goods grid
    // What was typed into each field, kept when its grid is made again.
    QString m_barcodeText;
    QString m_barcodeText2;

public:
    // --- buttons and checks before save --------------------------------------------------------
    // Walks the rows of the grids before a save and creates the typed new goods; true when the
    // bill may be saved. progressToasts off walks without telling the row (for measuring them).
    QCoro::Task<bool> desktopCheckData(bool progressToasts = true);

    // --- footer money ------------------------------------------------------------------------
    // The whole-bill discount dialog's answer: the rate, then the amount off or the deal total by
    // the calculation type; the totals, the footer and every row of the main grid follow.
    void applyBillDiscount(double rate, double round, double cartTotal, qint64 calcType);
    // The cash line an assembly's service fee is booked on, kept across footer redraws.
    const std::weak_ptr<SubjectItem> &serviceCashLine() const { return m_serviceCashLine; }

private:
    // The buttons' actions; each runs unawaited from its button.
    QCoro::Task<void> rollbackToDraft();
    QCoro::Task<void> deleteSavedBill();
    QCoro::Task<void> forceEndOrder();
    QCoro::Task<void> restoreEndOrder();
    QCoro::Task<void> executeOrder();
    QCoro::Task<void> printBill();
    QCoro::Task<void> printLabels();
    QCoro::Task<void> importExcel();
    // The checks of one grid's rows and the confirmations they ask for; false when the save
    // must not go on. progress is the walk's toast, shown on first use.
    QCoro::Task<bool> checkGridRows(FormGridController &ctrl, bool progressToasts, ToastHandle &progress);

    std::weak_ptr<SubjectItem> m_serviceCashLine;

protected:
    QCoro::Task<void> initData() override;
    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra = {}) override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody() override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;
    QCoro::Task<bool> checkBeforeSave() override { return desktopCheckData(); }
    void dispose() override;
    void retitleGrids() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;

private:
    // Head handlers.
    QCoro::Task<void> onPartnerPicked(TpData tp, bool customer);
    QCoro::Task<void> onWarehousePicked(WhseData whse);
    QCoro::Task<void> onWarehouseExPicked(WhseData whse);
    // Grid wiring.
    FormGrid *buildGrid(bool expand);
    void onFocusedCell(const DataGridOnFocusedCellEvent &event, FormGridController &ctrl);
    void submitWithFormulas(FormGridController &ctrl, const DataGridOnCellSubmittedEvent &event);
    void onSnInputEvent(const QVariant &payload);
    void onMultiSelectEvent(const QVariant &payload);
    void startAutosave();
    // A placed bill shows no stock; before its grid took the columns they start hidden.
    void hidePlacedStock(FormGridController &ctrl, std::vector<DataColumnPtr> &cols);
    // Sorting by the columns of the tables, on for a placed bill only.
    void setSorting(bool sortable);
    // The handle between the grids of an assembly bill moved by dy (up is negative).
    void onResizeDrag(double dy);
    // The label strips of an assembly bill show which grid the user works in.
    void markFocusedGrid();
    void rewriteAllRows(FormGridController &ctrl, std::optional<bool> expand = std::nullopt);
    // Partner check of adding: false (after its toast) when the bill lacks its partner.
    bool checkPartner();

    // Cell editing, each on the row's goods line and SKU line (the SKU line may be missing).
    void updateSkuQty(const DataRow &row, GoodsSku &sku, DataCell &cell, FormGridController &ctrl);
    void updateUnitName(CartGoods &goods, GoodsSku *sku, DataRowPtr row, DataCell &cell, FormGridController &ctrl);
    void updateSkuName(CartGoods &goods, GoodsSku *sku, DataRowPtr row, DataCell &cell, FormGridController &ctrl);
    void updateBatchCode(const DataColumn &column, DataRowPtr row, DataCell &cell, CartGoods &goods, GoodsSku *sku,
                         FormGridController &ctrl);
    void updateProdDate(const DataColumn &column, DataRowPtr row, DataCell &cell, CartGoods &goods, GoodsSku &sku,
                        FormGridController &ctrl);
    void updateCustomField(const QString &field, const DataRow &row, GoodsSku *sku);
    QCoro::Task<void> updateMultiWarehouse(QString field, FormGridController &ctrl, qint64 goodsAutoId,
                                           qint64 skuAutoId, QVariant value);

    SkuKey m_skuIdMap{{0, 0}, {1, 0}, {2, 0}};
    SkuNames m_skuNameMap{{0, QString()}, {1, QString()}, {2, QString()}};
    QList<BillGoodsData> m_overlayGoodsList;
    QStringList m_copyCols;
    int m_changeCount = 0;
    std::shared_ptr<std::vector<DataColumnPtr>> m_goodsCols;
    std::shared_ptr<std::vector<DataColumnPtr>> m_expandCols;
    std::vector<DataColumnPtr> m_tableColumns; // the columns of both tables as they were made
    std::optional<int> m_gridHeight;
    QList<BillGoodsData> m_searchGoodsList;
    int m_saveTimer = 0; // the autosave's timer id on m_scheduler, 0 when none
    QString m_tabViewId;
    FormGridController *m_focusCtrl = nullptr;
    Json m_goodsSort;
    Json m_goodsColumnShow;
    // The fill-down anchor: its row and field.
    DataRowPtr m_copyFromRow;
    QString m_copyFromField;
    QPointer<GoodsBillOverlay> m_overlay;
    QPointer<FormGrid> m_grid1;
    QPointer<FormGrid> m_grid2;
    QPointer<QWidget> m_body;
    bool m_bodyPlaced = false; // the grids were made for a placed or shipped bill
    QPointer<QWidget> m_strip1;
    QPointer<QWidget> m_strip2;
    QPointer<QWidget> m_lower; // the finished-goods grid with its strip
    std::shared_ptr<std::function<void()>> m_autosaveTick;
    GridScheduler *m_scheduler = nullptr;
    bool m_listening = false;
};
