#pragma once

#include "entity/report/stock_list_entity.h"
#include "forms/report/report_form_base.h"
#include "model/goods_list_drawer_data.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

class ExCheckBox;
class GoodsClassTreePanel;
class SelectStockMenu;

// The current stock of every goods, a page of 40 at a time beside the goods class tree: narrowed
// by class, warehouse, search text and the goods filter, one row per goods or per SKU line, with
// the stock per warehouse and the quantity written in packages on demand. The footer reads the
// class totals over every goods the narrowing keeps (zero stock included). A row opens the stock
// detail of its goods in the form's warehouse. The switches other than the warehouse spread and
// the class panel's width are remembered when the form closes; a form made again in its tab (after
// a language switch) keeps all four.
class StockQueryForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 402;
    static constexpr int kPageSize = 40;
    static constexpr double kDefaultClassWidth = 200;
    // The class tree leaves the grid at least this much of the form's width.
    static constexpr int kGridRoom = 400;
    static inline const QString kGridKey = QStringLiteral("stock_query_form");
    static inline const QString kShowZeroKey = QStringLiteral("stockListShowZero");
    static inline const QString kShowSkuKey = QStringLiteral("stockListCheckMap");
    static inline const QString kShowPackageKey = QStringLiteral("stockListShowPackage");
    static inline const QString kClassWidthKey = QStringLiteral("StockQueryFormClassWidth");
    static inline const QString kFilterKey = QStringLiteral("stockListFilter");

    // The switches, in the order of their boxes.
    enum Switch
    {
        swZero,
        swSku,
        swWhse,
        swPackage,
        switchCount
    };

    StockQueryForm();
    ~StockQueryForm() override;

    // The chosen warehouse and class and the four switches too, beside the report's filter.
    void takeOver(TabForm &old) override;

    bool switchOn(Switch s) const { return m_switches[s]; }
    ExCheckBox *switchBox(Switch s) const { return m_boxes[s]; }
    qint64 whseId() const { return m_whseId; }
    qint64 classId() const { return m_classId; }
    double classWidth() const { return m_classWidth; }
    const GoodsListDrawerData &goodsFilter() const { return m_goodsFilter; }
    SelectStockMenu *whseMenu() const { return m_whseMenu; }
    GoodsClassTreePanel *classPanel() const { return m_classPanel; }
    const std::vector<DataColumnPtr> &whseColumns() const { return m_whseCols; }

    // The columns the SKU-lines switch shows and hides.
    static QStringList skuFields();
    // One column per warehouse of the firm, keyed by the warehouse id.
    static std::vector<DataColumnPtr> warehouseColumns();
    // The grid rows of a page: each record's map, with the warehouses' quantities under their ids
    // (whse) and the quantity in packages (packages).
    static QList<Json> rowMaps(const QList<StockListData> &records, const QList<qint64> &whseIds, bool whse,
                               bool packages);

    void setSwitch(Switch s, bool on);
    void chooseWarehouse(qint64 whseId);
    void chooseClass(qint64 classId);
    // Opens the stock detail of the row's goods in the form's warehouse.
    void openDetail(const DataRowPtr &row);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void setUpReportGrid(FormGrid::Params &p) override;

private:
    std::vector<DataColumnPtr> stockColumns() const;
    void buildToolbar();
    void addSwitchBox(Switch s, const QString &label, const QString &tooltip);
    void showWarehouses(bool on);
    QCoro::Task<void> openGoodsFilter();

    bool m_switches[switchCount] = {};
    qint64 m_whseId = 0;
    qint64 m_classId = 0;
    double m_classWidth = kDefaultClassWidth;
    GoodsListDrawerData m_goodsFilter;
    std::vector<DataColumnPtr> m_whseCols;
    QList<qint64> m_whseIds;
    // Taken over with the warehouse spread on: the grid made since still lacks its columns.
    bool m_whseColumnsDue = false;

    QWidget *m_body = nullptr;
    ExCheckBox *m_boxes[switchCount] = {};
    SelectStockMenu *m_whseMenu = nullptr;
    GoodsClassTreePanel *m_classPanel = nullptr;
    LifeGuard m_life;
};
