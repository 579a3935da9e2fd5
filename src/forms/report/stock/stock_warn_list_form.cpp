/*
 * Fills a grid of stock warnings and refills it when the kind boxes or the warehouse change. Each
 * change handler stores its choice in a member and then rebuilds the grid, whose loader reads both
 * members to ask the server. The answer passes through rowsOf, which adds the gap and the warning
 * text to each record, and the grid draws the result. One rule, warningOf, decides both that text
 * and, when the cell is drawn, its colour.
 */
#include "forms/report/stock/stock_warn_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/bill/bill_math.h"
#include "model/stock_model.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/check_box_list.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/theme/theme.h"

#include <QPointer>

namespace {

const QString kQty = QStringLiteral("qty");
const QString kOrderQty = QStringLiteral("order_qty");
const QString kLowerLimit = QStringLiteral("lower_limit");
const QString kUpperLimit = QStringLiteral("upper_limit");
const QString kDiff = QStringLiteral("diff_qty");
const QString kInfo = QStringLiteral("warn_info");
const QString kUnit = QStringLiteral("unit_name");

// Positions in the item list the constructor gives the boxes. warnTypeFor tests the checked
// indexes by them, so a change of the items' order must be made here too.
constexpr int kShortIndex = 0;
constexpr int kOverIndex = 1;

// A missing, null or non-numeric cell gives none rather than 0, and leaves it to warningOf to
// decide what an absent value means.
std::optional<double> rowNumber(const DataRow *row, const QString &field)
{
    bool ok = false;
    const QVariant v = gridRowValue(row, field);
    const double d = v.toDouble(&ok);
    if (!v.isValid() || v.isNull() || !ok)
        return std::nullopt;
    return d;
}

} // namespace

StockWarnListForm::StockWarnListForm(QString warnType)
    : ListFormBase(Setup{.prefix = QStringLiteral("stockWarn"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}}),
      m_warnType(std::move(warnType))
{
    setObjectName(QStringLiteral("StockWarnListForm"));
    m_tabCols = columns();
    // The callbacks below hold this guarded pointer, which turns null when the form is destroyed,
    // so a late call finds nothing to act on.
    const QPointer<StockWarnListForm> self(this);

    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});

    CheckBoxList::Params kinds;
    kinds.items = {tt(QStringLiteral("缺货")), tt(QStringLiteral("积压"))};
    kinds.multiple = true;
    // Unchecked whatever the kinds at opening: the first change decides them.
    kinds.selectedIndexes = QList<int>();
    kinds.textStyle = TextStyle{14.2, QFont::Bold, currentTheme().components.textColor};
    kinds.onChanged = [self](const QList<int> &checked) {
        if (self)
            self->setKinds(checked);
    };
    m_kinds = bar->add(new CheckBoxList(std::move(kinds)), QStringLiteral("stockWarnKinds"));

    m_whseMenu = bar->add(new SelectStockMenu({.onSelected =
                                                   [self](qint64 id) {
                                                       if (self)
                                                           self->chooseWhse(id);
                                                   },
                                               .width = 140}),
                          QStringLiteral("stockWarnWhse"));

    addExportAndPrint(tt(QStringLiteral("库存查询")));
}

StockWarnListForm::~StockWarnListForm() = default;

// trcheck: shown
std::vector<DataColumnPtr> StockWarnListForm::columns()
{
    using namespace ReportColumns;
    const int decimals = BillMath::qtyDecimals();
    std::vector<DataColumnPtr> cols = goodsColumns({
        {.key = BaseField::kImageKey, .title = QStringLiteral("图"), .field = QStringLiteral("photo")},
        {.key = BaseField::kCodeKey,
         .title = QStringLiteral("货号"),
         .field = QStringLiteral("code"),
         .width = 80,
         .serverSort = false},
        {.key = BaseField::kNameKey,
         .title = QStringLiteral("品名"),
         .field = QStringLiteral("name"),
         .width = 200,
         .serverSort = false},
    });
    cols.push_back(text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 120, false));
    cols.push_back(decimal(QStringLiteral("设定下限"), kLowerLimit, decimals, 80, false, false));
    cols.push_back(decimal(QStringLiteral("设定上限"), kUpperLimit, decimals, 80, false, false));
    cols.push_back(decimal(QStringLiteral("当前库存"), kQty, decimals, 120, false, false));
    cols.push_back(decimal(QStringLiteral("订单库存"), kOrderQty, decimals, 120, false, false));
    cols.push_back(decimal(QStringLiteral("差异数量"), kDiff, decimals, 120, false, false));

    DataColumnPtr info = text(QStringLiteral("预警信息"), kInfo, 200, false);
    info->print = false;
    info->fixedConfig = true;
    // The colour comes from the row's figures and not from the text, which is translated. It
    // applies the same rule as rowsOf did, so text and colour agree.
    info->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.row)
            return view;
        view.text = gridRowText(ctx.row, kInfo);
        const Warning w = warningOf(rowNumber(ctx.row, kQty), rowNumber(ctx.row, kOrderQty),
                                    rowNumber(ctx.row, kLowerLimit), rowNumber(ctx.row, kUpperLimit));
        if (w.kind != Warning::none) {
            view.bold = true;
            view.color = w.kind == Warning::overstock ? kOverColor : kShortColor;
        }
        return view;
    };
    cols.push_back(std::move(info));
    return cols;
}
// trcheck: end

StockWarnListForm::Warning StockWarnListForm::warningOf(std::optional<double> qty, std::optional<double> orderQty,
                                                        std::optional<double> lower, std::optional<double> upper)
{
    // Example: stock 5 and ordered 3 give 8. With a lower limit of 10 that is a shortage of 2;
    // with an upper limit of 6 it is an overstock of 2. A total equal to a limit is no warning.
    const double stock = qty.value_or(0), ordered = orderQty.value_or(0);
    // If the NumUtil sum gives no value, the plain double sum stands in; both gaps below do the
    // same.
    const double total = NumUtil::add(stock, ordered).valueOr(stock + ordered);
    // A limit of 0 (the goods editor's "不限制") or none sets no bound.
    const double low = lower.value_or(0), high = upper.value_or(0);
    // The order matters only when the limits cross: with lower 10, upper 5 and a total of 8 both
    // tests hold, and the row is an overstock of 3, not a shortage of 2.
    if (high > 0 && total > high)
        return {Warning::overstock, NumUtil::subtract(total, high).valueOr(total - high)};
    if (low > 0 && total < low)
        return {Warning::shortage, NumUtil::subtract(low, total).valueOr(low - total)};
    return {};
}

// Reads the same four fields of a raw record that the renderer reads from the grid row, so both
// overloads judge the same figures.
StockWarnListForm::Warning StockWarnListForm::warningOf(const Json &row)
{
    using ReportColumns::numberOf;
    return warningOf(numberOf(row, "qty"), numberOf(row, "order_qty"), numberOf(row, "lower_limit"),
                     numberOf(row, "upper_limit"));
}

QString StockWarnListForm::warningText(const Warning &warning, const QString &unitName)
{
    // The gap is always positive here, because both tests in warningOf are strict; the word before
    // it tells the direction.
    if (warning.kind == Warning::none)
        return QString();
    const QString kind = tt(warning.kind == Warning::overstock ? QStringLiteral("积压") : QStringLiteral("缺货"));
    return kind + tt(QStringLiteral("：")) + roundToQty(warning.gap) + unitName;
}

QString StockWarnListForm::warnTypeFor(const QList<int> &checked)
{
    // Checked {0} gives kLower, {1} kUpper, {0, 1} the empty text and {} kNone. The earlier kind
    // plays no part: a form opened for both kinds shows shortages alone once the first box is
    // checked.
    const bool shortage = checked.contains(kShortIndex), overstock = checked.contains(kOverIndex);
    if (shortage && overstock)
        return QString();
    if (shortage)
        return kLower;
    if (overstock)
        return kUpper;
    return kNone;
}

QList<Json> StockWarnListForm::rowsOf(const QList<Json> &records)
{
    QList<Json> rows;
    rows.reserve(records.size());
    // Taken by copy, since two fields are added to the row while the caller's records stay as they
    // are.
    for (Json row : records) {
        const Warning w = warningOf(row);
        // No gap stays empty in the number column.
        row["diff_qty"] = w.kind == Warning::none ? 0.0 : w.gap;
        // The type is tested first because get<std::string>() throws on a null or a number; such a
        // unit is left out of the text.
        QString unit;
        if (row.contains("unit_name") && row["unit_name"].is_string())
            unit = QString::fromStdString(row["unit_name"].get<std::string>());
        row["warn_info"] = warningText(w, unit).toStdString();
        rows << std::move(row);
    }
    return rows;
}

void StockWarnListForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<StockWarnListForm> self(this);
    p.loadGridData = guardedLoader(this, &StockWarnListForm::loadPage);
    // The handler is kept by the grid's parameters, hence the guarded pointer here as well.
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            self->openRow(row);
    });
}

QCoro::Task<FormGridPage> StockWarnListForm::loadPage(int page, int pageSize)
{
    // With neither kind wanted the page is empty without a request. The empty text must not be
    // used for this case, as it asks for both kinds.
    if (m_warnType == kNone)
        co_return FormGridPage(QList<Json>());
    // 0 stands for no chosen warehouse and is passed on as none, not as the id 0.
    const std::optional<qint64> whse = m_whseId != 0 ? std::optional<qint64>(m_whseId) : std::nullopt;
    const QList<StockWarnListData> records = co_await StockModel::getWarnList(page, pageSize, m_warnType, whse);
    // The typed records are turned back into JSON because rowsOf adds its computed fields by key.
    QList<Json> raw;
    raw.reserve(records.size());
    for (const StockWarnListData &r : records)
        raw << r.toJson();
    co_return FormGridPage(rowsOf(raw));
}

void StockWarnListForm::setKinds(const QList<int> &checked)
{
    // Stored before the rebuild, because loadPage takes the kind from the member and not from an
    // argument.
    m_warnType = warnTypeFor(checked);
    m_gridCtrl->buildGridData(true); // not awaited
}

void StockWarnListForm::chooseWhse(qint64 whseId)
{
    // As in setKinds, the member has to hold the new id before the grid loads again.
    m_whseId = whseId;
    m_gridCtrl->buildGridData(true); // not awaited
}

void StockWarnListForm::openRow(const DataRowPtr &row)
{
    // A row without an id opens nothing, since the tab is opened for one goods.
    const std::optional<qint64> goodsId = gridRowInt(row, QStringLiteral("id"));
    if (!row || !goodsId)
        return;
    // A row without a warehouse passes 0, the same value m_whseId has when none is chosen.
    const qint64 whseId = gridRowInt(row, QStringLiteral("whse_id")).value_or(0);
    StockQueryInfoForm::openTab({*goodsId, whseId}, gridRowText(row, QStringLiteral("name")));
}
