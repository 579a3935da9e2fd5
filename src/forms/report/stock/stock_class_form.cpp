/*
 * Shows stock one level of the goods class tree at a time. m_drill holds the current level:
 * loadPage() asks for the children of its parId(), and openRow() lets it go down before treating a
 * row as goods. The zero-stock box, the warehouse menu and the search box lead to reload(), as
 * does the callback given to m_drill, so every change asks the server again with the current level
 * and settings.
 */
#include "forms/report/stock/stock_class_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "util/translate.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPointer>

namespace {

constexpr int kSearchWidth = 200;
constexpr double kTextSize = 13;

} // namespace

// m_drill takes the grid controller by reference, so the base class must have created it first.
// columns() in turn uses m_drill and can therefore run only in the constructor's body, not among
// the base's setup values.
StockTotalClassForm::StockTotalClassForm()
    : ListFormBase(Setup{.prefix = QStringLiteral("stockClass"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}}),
      m_drill(this, *m_gridCtrl, [this] { reload(); })
{
    setObjectName(QStringLiteral("stockTotalClassForm"));
    m_tabCols = columns();
    const QPointer<StockTotalClassForm> self(this);
    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});

    ExCheckBox::Params zero;
    zero.title = plainLabel(tt(QStringLiteral("零库存")), kTextSize, currentTheme().components.textColor);
    // The box starts from the member that loadPage() sends, so the tick and the first request
    // agree: goods without stock are included until it is cleared.
    zero.value = m_showZero;
    zero.onChanged = [self](bool on) {
        if (!self)
            return;
        self->m_showZero = on;
        self->reload();
    };
    m_zeroBox = bar->add(new ExCheckBox(std::move(zero)), QStringLiteral("stockClassZero"));

    addSearch(
        {.width = kSearchWidth,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
        [self] {
            if (self)
                self->reload();
        });

    m_whseMenu = bar->add(new SelectStockMenu({.onSelected =
                                                   [self](qint64 id) {
                                                       if (!self)
                                                           return;
                                                       // Stored before the reload, because the request and
                                                       // a later openRow() both read the member.
                                                       self->m_whseId = id;
                                                       self->reload();
                                                   },
                                               .width = kWhseMenuWidth}),
                          QStringLiteral("stockClassWhse"));

    addExportAndPrint(tt(QStringLiteral("库存分类统计")));
}

StockTotalClassForm::~StockTotalClassForm() = default;

// Not static, unlike a plain column list, as the leading columns come from this form's own
// m_drill.
std::vector<DataColumnPtr> StockTotalClassForm::columns()
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), priceDecimals = int(cfg.decimalPrice),
              totalDecimals = int(cfg.decimalTotal);
    // The server lists in its own order: a title click sorts the loaded rows.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols = m_drill.leadColumns(objectNamePrefix());
    DataColumnPtr count = make(QStringLiteral("款数"), QStringLiteral("count"), DataColumnType::intType(), 100, local);
    count->showTotal = true;
    count->textAlign = DataColumnTextAlign::End;
    cols.push_back(count);
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true, local));
    cols.push_back(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 120, local));
    cols.push_back(decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), qtyDecimals, 100, true, local));
    DataColumnPtr price = decimal(QStringLiteral("单价"), QStringLiteral("price"), priceDecimals, 120, false, local);
    DataColumnPtr total = decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local);
    // Stock is valued at cost.
    if (!UserRights::viewCostPrice()) {
        maskCost(*price);
        maskCost(*total);
    }
    cols.push_back(price);
    cols.push_back(total);
    return cols;
}

void StockTotalClassForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<StockTotalClassForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &StockTotalClassForm::loadPage);
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            self->openRow(row);
    });
    // The row is ignored: going up depends on the level shown, not on the row clicked.
    p.rightMenuBuilder = [self](const DataRowPtr &) -> QList<QWidget *> {
        if (!self)
            return {};
        // The entry closes the menu before it goes up.
        return {self->m_gridCtrl->formMenuEntry(tt(QStringLiteral("返回上一层")), QStringLiteral("stockClassMenuUp"),
                                                [self] {
                                                    if (self)
                                                        self->m_drill.goUp();
                                                })};
    };
    // Comes last, so that the drill works on parameters the form has already filled in. Called
    // earlier, its settings could be overwritten by the assignments above.
    m_drill.setUpGrid(p);
}

QCoro::Task<FormGridPage> StockTotalClassForm::loadPage(int page, int pageSize)
{
    // Level, search text, zero-stock choice and warehouse are all read before the wait. Past it
    // only local data is used, so the rows can be built without the form.
    const QList<StockClassData> records =
        co_await StockModel::loadStockClassList(m_drill.parId(), page, pageSize, searchText(), m_showZero, m_whseId);
    QList<Json> rows;
    rows.reserve(records.size());
    for (const StockClassData &r : records)
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

void StockTotalClassForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

void StockTotalClassForm::openRow(const DataRowPtr &row)
{
    // The drill gets the row first and returns true when it has dealt with it. Only a row it
    // leaves is read as goods, so the "id" below must not be taken before this test.
    if (!row || m_drill.openRow(row))
        return;
    const std::optional<qint64> goodsId = gridRowInt(row, QStringLiteral("id"));
    if (!goodsId)
        return;
    // Passes the warehouse chosen in the toolbar, not one from the row; 0 stands for all
    // warehouses here too.
    StockQueryInfoForm::openTab({*goodsId, m_whseId}, gridRowText(row, QStringLiteral("name")));
}
