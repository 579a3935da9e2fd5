/*
 * Shows one bill type's totals in a grid whose visible columns follow the ticked groupings. The
 * constructor restores the ticks, builds the columns the type may need and adds the tool bar and
 * tick boxes; the destructor stores the ticks. Each page goes from the server or a substitute
 * source through prepareRows, which derives prices and shares, then showGroupColumns matches the
 * columns to the ticks. m_groupList is the shared state: it steers the request, the visible
 * columns and what a double click opens. Its numbers are positions in groupLabels, so the labels,
 * the Group enum and the stored lists have to agree.
 */
#include "forms/report/bill/bill_total_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "forms/report/report_groups.h"
#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/join_words.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kFilterKey = QStringLiteral("billTotalFilter_");
const QString kGroupKey = QStringLiteral("billTotalGroup_");
const QString kGridKey = QStringLiteral("bill_total_form_");
const QString kAttrPrefix = QStringLiteral("attr_type_");

bool isSale(qint64 type)
{
    return type == 4 || type == 5;
}

// Gates both the sum_round column and the partner column: for types outside 1 to 6 tp_name stays
// hidden even when the partner box is ticked.
bool hasPartner(qint64 type)
{
    return type >= 1 && type <= 6;
}

bool hasInWarehouse(qint64 type)
{
    return type == 7 || type == 11;
}

QString partnerTitle(qint64 type)
{
    return type == 4 || type == 5 || type == 6 ? QStringLiteral("客户") : QStringLiteral("供应商");
}

DataColumnPtr hidden(DataColumnPtr c, bool hide = true)
{
    c->hide = hide;
    return c;
}

// A cost or profit column: with the cost right its footer totals, without it every cell is masked.
DataColumnPtr costColumn(DataColumnPtr c, bool right)
{
    c->hideCost = true;
    c->showTotal = right;
    if (!right)
        ReportColumns::maskCost(*c);
    return c;
}

// columns() and showGroupColumns both build the field name here, so they meet on the same column:
// id 12 gives "attr_type_12", and a missing id gives "attr_type_0".
QString attrField(const AttrTypeData &type)
{
    return kAttrPrefix + QString::number(type.id.value_or(0));
}

double numberIn(const Json &row, const char *key)
{
    return ReportColumns::numberOf(row, key).value_or(0);
}

} // namespace

// The filter, the grouping and the grid layout are stored under keys ending in the type id, so
// each bill type keeps its own; type 4 uses "billTotalFilter_4".
BillTotalForm::BillTotalForm(const Args &args)
    : GroupedTotalForm(
          {.grid = {.prefix = QStringLiteral("billTotal"), .gridKey = gridKey(args.typeId), .pageSize = kPageSize},
           .filterKey = kFilterKey + QString::number(args.typeId),
           .totals = Totals::beforeFirstPage},
          args)
{
    // A form closed with nothing ticked opens so again; an index past the boxes ticks nothing.
    if (const std::optional<QList<int>> stored = ReportGroups::stored(groupKey(m_args.typeId)))
        m_groupList = ReportGroups::valid(*stored, groupLabels(m_args.typeId).size());
    m_tabCols = columns(m_args.typeId);

    addToolbar(buildTitle());
    addPeriodCombo({.width = 300});
    addFilterButton();
    const BillConfigData config = Firm::billConfigList.value(m_args.typeId);
    addReportExportAndPrint(joinWords(config.shortName.value_or(QString()), tt(QStringLiteral("汇总统计"))));
    // Comes after the restore above, because the boxes are created from m_groupList as it stands
    // now.
    addGroupBoxes(groupLabels(m_args.typeId));
}

BillTotalForm::~BillTotalForm()
{
    ReportGroups::store(groupKey(m_args.typeId), m_groupList);
}

QString BillTotalForm::groupKey(qint64 typeId)
{
    return kGroupKey + QString::number(typeId);
}

QString BillTotalForm::gridKey(qint64 typeId)
{
    return kGridKey + QString::number(typeId);
}

QStringList BillTotalForm::groupLabels(qint64 typeId)
{
    // The position of a label is its grouping number, in the order of the Group enum. Moving one
    // would also change the meaning of lists already stored.
    QStringList labels{
        QStringLiteral("日期"),   QStringLiteral("机构"),
        QStringLiteral("仓库"),   typeId >= 1 && typeId <= 3 ? QStringLiteral("供应商") : QStringLiteral("客户"),
        QStringLiteral("业务员"), QStringLiteral("货品"),
        QStringLiteral("规格"),   QStringLiteral("分类"),
        QStringLiteral("单据")};
    for (QString &l : labels)
        l = tt(l);
    // Attribute types continue at 9, one label each even when the name is missing; skipping one
    // would shift the numbers of those after it.
    for (const AttrTypeData &attr : Firm::attrTypeList)
        labels << attr.name.value_or(QString());
    return labels;
}

// trcheck: shown
std::vector<DataColumnPtr> BillTotalForm::columns(qint64 type)
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDec = BillMath::qtyDecimals(), priceDec = BillMath::priceDecimals(),
              totalDec = BillMath::totalDecimals();
    const bool right = UserRights::viewCostPrice();
    const bool dual = cfg.dualUnit;

    std::vector<DataColumnPtr> cols;
    // Columns for all groupings are built up front, many of them hidden, and showGroupColumns sets
    // them from the ticks when a page arrives. A changed tick therefore needs no new column list.
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100));
    cols.push_back(hidden(text(QStringLiteral("分类"), QStringLiteral("class_name"), 100)));
    cols.push_back(hidden(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 80)));
    cols.push_back(hidden(text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80, false)));
    cols.push_back(hidden(text(QStringLiteral("入货仓库"), QStringLiteral("whse_ex_name"), 80, false)));
    cols.push_back(hidden(text(partnerTitle(type), QStringLiteral("tp_name"), 100)));
    cols.push_back(hidden(text(QStringLiteral("业务员"), QStringLiteral("owner_name"), 100)));
    DataColumnPtr billType = billTypeColumn({tt(QStringLiteral("单据")), QStringLiteral("type_id"), 95, 19, 13});
    billType->trueSort = true;
    billType->readOnly = true;
    cols.push_back(hidden(billType));
    cols.push_back(hidden(text(QStringLiteral("单据号"), QStringLiteral("bill_code"), 120)));
    for (DataColumnPtr &c : goodsFieldColumns({}))
        cols.push_back(std::move(c));
    cols.push_back(hidden(text(QStringLiteral("规格"), QStringLiteral("spec_name"), 120)));
    cols.push_back(hidden(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 80)));
    for (const AttrTypeData &attr : Firm::attrTypeList) {
        DataColumnPtr c = DataColumn::make(attr.name.value_or(QString()), attrField(attr), DataColumnType::text());
        c->width = 120;
        c->readOnly = true;
        cols.push_back(c);
    }
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDec, 80, true));
    cols.push_back(percent(QStringLiteral("占比"), QStringLiteral("qty_pct"), 55));
    // Built for every firm and only hidden and kept off print without dual units, so the column
    // list keeps the same shape.
    DataColumnPtr dualQty = decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), qtyDec, 80, true);
    dualQty->hide = !dual;
    dualQty->print = dual;
    cols.push_back(dualQty);
    cols.push_back(decimal(QStringLiteral("均价"), QStringLiteral("price"), priceDec, 80, false, false));
    if (hasPartner(type))
        cols.push_back(decimal(QStringLiteral("优惠"), QStringLiteral("sum_round"), totalDec, 80, true));
    cols.push_back(decimal(QStringLiteral("金额"), QStringLiteral("cart_total"), totalDec, 80, true));
    cols.push_back(percent(QStringLiteral("占比"), QStringLiteral("total_pct"), 55));
    if (isSale(type)) {
        // Without the cost right the four columns wrapped in costColumn stay in place but masked.
        // The profit_pct column is not wrapped; its value is set to 0 by prepareRows instead.
        cols.push_back(
            costColumn(decimal(QStringLiteral("成本均价"), QStringLiteral("cost_price"), priceDec, 80, true), right));
        cols.push_back(
            costColumn(decimal(QStringLiteral("成本总额"), QStringLiteral("cost_total"), totalDec, 80, true), right));
        cols.push_back(
            costColumn(decimal(QStringLiteral("毛利"), QStringLiteral("profit"), totalDec, 80, true), right));
        cols.push_back(costColumn(percent(QStringLiteral("毛利率"), QStringLiteral("profit_rate"), 80), right));
        cols.push_back(percent(QStringLiteral("占比"), QStringLiteral("profit_pct"), 55));
        cols.push_back(decimal(QStringLiteral("退货金额"), QStringLiteral("back_total"), totalDec, 80, true));
        cols.push_back(percent(QStringLiteral("退货率"), QStringLiteral("back_rate"), 55));
    }
    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("comment"), 100));
    return cols;
}
// trcheck: end

void BillTotalForm::prepareRows(QList<Json> &rows, const Json &totals, bool costRight)
{
    using ReportColumns::numberOf;
    using ReportColumns::share;
    // The totals stay optional so that a missing one reaches share() as missing, not as 0.
    const std::optional<double> totalQty = numberOf(totals, "qty");
    const std::optional<double> totalCart = numberOf(totals, "cart_total");
    const std::optional<double> totalProfit = numberOf(totals, "profit");
    for (Json &row : rows) {
        // A row that is not an object becomes an empty one, so the writes by key below work and
        // the page keeps its row count.
        if (!row.is_object())
            row = Json::object();
        const double qty = numberIn(row, "qty");
        const double cart = numberIn(row, "cart_total");
        // The average comes from the summed figures: cart_total 50 over qty 4 gives 12.5. A
        // quantity of 0 gives a price of 0 instead of a division by zero.
        row["price"] = qty == 0 ? 0.0 : cart / qty;
        row["qty_pct"] = share(qty, totalQty);
        row["total_pct"] = share(cart, totalCart);
        row["profit_pct"] = share(numberIn(row, "profit"), totalProfit);
        // An absent rate becomes 1, while a rate of 0 that was sent is kept.
        if (!numberOf(row, "back_rate"))
            row["back_rate"] = 1;
        // Must stay after the shares, as it overwrites the profit_pct just computed. Price,
        // quantity and amount figures are left alone.
        if (!costRight) {
            for (const char *key : {"profit", "profit_rate", "profit_pct", "cost_price", "cost_total"})
                row[key] = 0;
        }
    }
}

QCoro::Task<FormGridPage> BillTotalForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                        std::optional<bool> ascending)
{
    const QPointer<BillTotalForm> self(this);
    QList<Json> rows =
        m_rowSource ? co_await m_rowSource(page, pageSize)
                    : co_await model().billTotal(ascending, sortField, m_groupList, page, pageSize, m_args.typeId);
    // The steps below use the form's totals and grid, so for a form closed during the request the
    // coroutine ends here with an empty page.
    if (!self)
        co_return FormGridPage(QList<Json>());
    prepareRows(rows, totals(), UserRights::viewCostPrice());
    // Runs with each page rather than with the tick itself, so the visible columns change once
    // rows grouped that way have arrived.
    showGroupColumns();
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> BillTotalForm::loadTotals()
{
    if (m_totalsSource)
        co_return m_totalsSource();
    co_return co_await model().billTotalSum(m_args.typeId);
}

void BillTotalForm::showGroupColumns()
{
    const auto on = [this](int g) { return m_groupList.contains(g); };
    const qint64 type = m_args.typeId;
    const auto show = [this](const char *field, bool shown) {
        m_gridCtrl->showOrHideColumn(QString::fromLatin1(field), shown);
    };
    show("date", on(byDate));
    show("shop_name", on(byShop));
    show("whse_name", on(byWhse));
    show("whse_ex_name", on(byWhse) && hasInWarehouse(type));
    show("tp_name", on(byPartner) && hasPartner(type));
    for (const char *f : {"goods_code", "goods_name", "photo", "unit_name"})
        show(f, on(byGoods));
    show("owner_name", on(byOwner));
    show("spec_name", on(bySku));
    show("class_name", on(byClass));
    show("bill_code", on(byBill));
    show("type_id", on(byBill));
    // Needs both ticks: grouping by bill alone or by goods alone hides the column.
    show("comment", on(byBill) && on(byGoods));
    // The index has to follow Firm::attrTypeList in the order groupLabels used; the second
    // attribute type, i = 1, depends on grouping 10.
    for (qsizetype i = 0; i < Firm::attrTypeList.size(); ++i)
        m_gridCtrl->showOrHideColumn(attrField(Firm::attrTypeList[i]), on(firstAttr + int(i)));
    ReportColumns::keepOffPrint(m_tabCols, QStringLiteral("photo"));
}

// With the bill grouping on, a row stands for one bill and opens it directly. Otherwise the ticked
// groupings and the row's values narrow the report's filter, and the bill list opens with the
// result.
void BillTotalForm::openRow(const DataRowPtr &row, const DataColumnPtr &)
{
    const auto on = [this](int g) { return m_groupList.contains(g); };
    if (on(byBill)) {
        // A row that does not name its bill opens nothing.
        const std::optional<qint64> billId = gridRowInt(row, QStringLiteral("bill_id"));
        if (!billId)
            return;
        FormRoutes::inst().goBillForm(gridRowInt(row, QStringLiteral("type_id")).value_or(m_args.typeId),
                                      {.billId = *billId});
        return;
    }
    const ReportDrill::Groups groups{.date = on(byDate),
                                     .warehouse = on(byWhse),
                                     .partner = on(byPartner),
                                     .goods = on(byGoods),
                                     .sku = on(bySku),
                                     .shop = on(byShop),
                                     .owner = on(byOwner),
                                     .goodsClass = on(byClass)};
    std::optional<BillListDrawerData> narrowed = ReportDrill::rowFilter(filter(), *row, groups);
    // Without a narrowed filter nothing opens, rather than a list wider than the row.
    if (!narrowed)
        return;
    QList<qint64> types{m_args.typeId};
    // Types 4 and 1 bring in 5 and 2 as well: a report on type 4 opens a list of {4, 5}, while one
    // on type 5 lists 5 alone.
    if (m_args.typeId == 4)
        types = {4, 5};
    else if (m_args.typeId == 1)
        types = {1, 2};
    ReportDrill::openBillList(std::move(types), std::move(*narrowed));
}

QWidget *BillTotalForm::buildTitle()
{
    const ThemeData &theme = currentTheme();
    // Created without a parent, as the constructor passes it to addToolbar. The layout set on it
    // makes the widgets added below its children.
    auto *title = new QWidget;
    auto *line = new QHBoxLayout(title);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto *icon = new BillTypeIcon({.typeId = m_args.typeId, .showName = false, .iconWidth = 25, .fontSize = 13});
    icon->setObjectName(QStringLiteral("billTotalTypeIcon"));
    line->addWidget(icon);
    const BillConfigData config = Firm::billConfigList.value(m_args.typeId);
    QLabel *text = plainLabel(joinWords(config.shortName.value_or(QString()), tt(QStringLiteral("汇总统计"))),
                              17, theme.components.textColor, QFont::Bold);
    text->setObjectName(QStringLiteral("billTotalTitleText"));
    line->addWidget(text);
    auto *video = new ModuleVideoIcon({.id = kVideoModule});
    video->setObjectName(QStringLiteral("billTotalVideo"));
    line->addWidget(video);
    line->addStretch(1);
    return title;
}
