#pragma once

#include "entity/base/goods_list_entity.h"
#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "model/goods_list_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class ExCheckBox;
class GoodsClassTreePanel;
class SearchEditor;

// The goods list of the work area: the firm's goods a page of 100 at a time beside the class tree,
// with a column per price level and per attribute type and, on demand, one stock column per
// warehouse; the search, the filter, the SKU rows switch, adding, editing, showing, deleting,
// labelling and batch-editing goods. With mall 1 it is the shop's goods list, which puts goods on
// and off the shelves instead of printing, importing and exporting. The list state, the checked
// goods and the requests are its goods list model's; the columns are built once per opening from
// the firm's configuration and the user's rights of that moment.
class GoodsListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsListForm";
    struct Args
    {
        qint64 mall = 0;
        // Reads "mall", a required integer: 1 the online-shop goods list, 0 the plain one.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kPageSize = 100;
    // At most this many warehouses get a stock column.
    static constexpr int kMaxWhseColumns = 20;
    static constexpr double kDefaultClassWidth = 260;
    // The class tree leaves the grid at least this much of the form's width.
    static constexpr int kGridRoom = 400;
    static inline const QString kCheckMapKey = QStringLiteral("goodsListCheckMap");
    static inline const QString kClassWidthKey = QStringLiteral("goodsListFormClassWidth");
    static inline const QString kFilterKey = QStringLiteral("goodsListFilter");
    static inline const QString kMallFilterKey = QStringLiteral("mallGoodsListFilter");
    static inline const QString kGridKey = QStringLiteral("goods_list_form");

    // One entry of the batch-edit sheet: its texts (translated) and the page it opens on the
    // form's model.
    struct BatchEntry
    {
        QString title;
        QString subTitle;
        std::function<QWidget *(GoodsListModel &)> page;
    };

    explicit GoodsListForm(const Args &args, QWidget *parent = nullptr);
    ~GoodsListForm() override;

    qint64 mall() const { return m_args.mall; }
    GoodsListModel &model() { return m_model; }
    GoodsClassTreePanel *classPanel() const { return m_classPanel; }
    SearchEditor *searchEditor() const { return m_search; }
    ExCheckBox *skuRowsBox() const { return m_skuBox; }
    ExCheckBox *stockBox() const { return m_stockBox; }
    bool skuRows() const { return m_skuRows; }
    bool stockShown() const { return m_stockShown; }
    double classWidth() const { return m_classWidth; }
    const QString &filterKey() const { return m_filterKey; }
    const std::vector<DataColumnPtr> &whseColumns() const { return m_whseCols; }
    const QList<BatchEntry> &batchEditList() const { return m_batchEditList; }

    // The search text, the filter, the chosen class and the stock switch too, beside the grid's
    // place.
    void takeOver(TabForm &old) override;

    // The columns of a variant after the action columns, from the firm's configuration and the
    // user's rights now.
    static std::vector<DataColumnPtr> listColumns(qint64 mall);
    // One stock column per warehouse, for the first kMaxWhseColumns warehouses of the firm.
    static std::vector<DataColumnPtr> warehouseColumns();
    // The dynamic columns a page's rows carry: every price level and attribute type of the firm,
    // and, with stock, the warehouses that have a column.
    static GoodsGridColumns rowColumns(bool withStock);
    // The grid rows of a page: each record's map with its price, attribute and stock keys.
    static QList<Json> rowMaps(const QList<GoodsListData> &goods, const GoodsGridColumns &columns);

    // The two switches, as their boxes set them.
    void setSkuRows(bool on);
    void setStockShown(bool on);
    // Loads page 1 again.
    void reload();

    // Writes a saved record into its row: its map and price keys; attribute and stock cells stay.
    void updateGoodsRow(const GoodsListData &goods, const DataRowPtr &row);
    // The detail page's answer for the row it was opened from.
    void applyDetailAnswer(const std::optional<GoodsListData> &answer, const DataRowPtr &row);

    // ---- selection, row menu, deletion, shelving
    QList<QWidget *> rightMenu(const DataRowPtr &row);
    // A row's tick changed; row none: the header's tick.
    QCoro::Task<void> onRowChecked(DataRowPtr row, bool checked);
    void clearSelection();
    // The batch-edit sheet's title: the first checked row's name and, for more than one goods,
    // their number between highlight marks.
    QString batchTitle() const;
    QCoro::Task<void> batchEdit();
    QCoro::Task<void> printLabel(DataRowPtr row);
    void stockDetail(const DataRowPtr &row);
    void priceTrack(const DataRowPtr &row);
    QCoro::Task<void> copyAdd(DataRowPtr row);
    QCoro::Task<void> deleteOne(DataRowPtr row);
    QCoro::Task<void> deleteChecked();
    QCoro::Task<void> batchShelves();
    QCoro::Task<void> batchDownShelves();

    // Runs fn after ms while the form lives (the focus given back after copy-add); a one-shot
    // timer unless replaced.
    std::function<void(int ms, std::function<void()> fn)> schedule;

private:
    void buildToolbar();
    // Puts the class tree left of the grid and fills in the grid's loader, actions and styles.
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    void buildBatchEditList();
    QCoro::Task<void> addGoods();
    QCoro::Task<void> editGoods(DataRowPtr row);
    QCoro::Task<void> showDetail(DataRowPtr row);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openBatchPage(int index, QWidget *sheetItem);
    // Adds or takes away the warehouses' stock columns of the grid, when it is there.
    void placeStockColumns(bool on);
    void toastHiddenWarehouses();
    QCoro::Task<void> reloadToTop();
    // The grid row of a goods id, or none.
    DataRowPtr rowOf(qint64 id) const;
    // Unticks every row and empties the model's checked goods.
    void uncheckAll();
    void repaint();
    void updateShelvesCells(bool downShelves);

    Args m_args;
    GoodsListModel m_model;
    std::vector<DataColumnPtr> m_whseCols;
    // The dynamic keys of the rows, taken with the columns when the form opened.
    GoodsGridColumns m_rowColumns;
    QList<BatchEntry> m_batchEditList;
    QString m_filterKey;
    bool m_skuRows = false;
    bool m_stockShown = false;
    // Taken over with the stock shown: the grid made since still lacks the stock columns.
    bool m_stockColumnsDue = false;
    double m_classWidth = kDefaultClassWidth;

    QWidget *m_body = nullptr;
    GoodsClassTreePanel *m_classPanel = nullptr;
    SearchEditor *m_search = nullptr;
    ExCheckBox *m_skuBox = nullptr;
    ExCheckBox *m_stockBox = nullptr;
    LifeGuard m_life;
};
