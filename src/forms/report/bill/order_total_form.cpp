/*
 * Shows the totals of purchase or sales orders, one class serving both by the type id it is opened
 * with: 6 means sales, and any other value is treated as purchase. The ticked numbers in
 * m_groupList are the state that is stored, and refreshGroupValue() turns them into the switches
 * of m_groups. Those switches decide what the model sums by, which columns showGroupColumns()
 * shows once a page has come, and where openRow() leads. The destructor stores the grouping for
 * the next opening.
 */
#include "forms/report/bill/order_total_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "forms/report/report_groups.h"
#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"

#include <QPointer>

namespace {

// These are prefixes: the type id is appended, so purchase (3) and sales (6) remember their
// filter, grouping and grid layout apart, for example under orderTotalGroup_6.
const QString kFilterKey = QStringLiteral("orderTotalFilter_");
const QString kGroupKey = QStringLiteral("orderTotalGroup_");
const QString kGridKey = QStringLiteral("order_total_form_");

DataColumnPtr hidden(DataColumnPtr c)
{
    c->hide = true;
    return c;
}

// A column with no title sort at all.
DataColumnPtr unsorted(DataColumnPtr c)
{
    c->enableSorting = false;
    c->trueSort = false;
    return c;
}

} // namespace

OrderTotalForm::OrderTotalForm(const Args &args)
    : GroupedTotalForm({.grid = {.prefix = QStringLiteral("orderTotal"),
                               .gridKey = gridKey(args.typeId),
                               .pageSize = kPageSize},
                      .filterKey = kFilterKey + QString::number(args.typeId),
                      .totals = Totals::afterFirstPage},
                     args, {byDate})
{
    // Nothing kept yet: by delivery date. A form closed with nothing ticked opens so again.
    if (const std::optional<QList<int>> stored = ReportGroups::stored(groupKey(m_args.typeId)))
        m_groupList = ReportGroups::valid(*stored, groupCount);
    // m_groups is derived from m_groupList, so this has to follow the restoring; otherwise the
    // first request would go out with the switches at their defaults.
    refreshGroupValue();
    m_tabCols = columns(m_args.typeId);

    // The module's own name; a firm whose module of that id is missing, or is another form,
    // still sees what the report is.
    const qint64 module = m_args.typeId == 6 ? kSaleModule : kPurchaseModule;
    ModuleTitleBar::Params title{.id = module};
    // formNames is split at commas and compared entry by entry, so a longer name that merely
    // contains OrderTotalForm does not match.
    const ModuleData *found = Firm::moduleList.find(module);
    if (!found || !found->formNames.split(u',').contains(routeName.toString()))
        title.title = titleOf(m_args.typeId);
    addToolbar(std::move(title));
    addPeriodCombo({.width = 300});
    addFilterButton();
    addReportExportAndPrint(titleOf(m_args.typeId));
    // A label's position is its Group number. The callback rebuilds m_groups after a tick, so that
    // the next request uses the new grouping.
    addGroupBoxes(groupLabels(m_args.typeId), [this] { refreshGroupValue(); });
}

OrderTotalForm::~OrderTotalForm()
{
    // m_args and m_groupList belong to the base, which is destroyed after this body has run, so
    // they can still be read here.
    ReportGroups::store(groupKey(m_args.typeId), m_groupList);
}

QString OrderTotalForm::groupKey(qint64 typeId)
{
    return kGroupKey + QString::number(typeId);
}

QString OrderTotalForm::gridKey(qint64 typeId)
{
    return kGridKey + QString::number(typeId);
}

// trcheck: shown
QString OrderTotalForm::titleOf(qint64 typeId)
{
    return tt(typeId == 6 ? QStringLiteral("销售订货统计") : QStringLiteral("进货订货统计"));
}
// trcheck: end

QStringList OrderTotalForm::groupLabels(qint64 typeId)
{
    // The order must follow the Group enum, because a ticked index is looked up as byDate, byShop
    // and so on: 货品 at index 7 is byGoods. The two order types differ at index 3 alone.
    QStringList labels{QStringLiteral("交货日期"), QStringLiteral("机构"), QStringLiteral("仓库"),
                       typeId == 6 ? QStringLiteral("客户") : QStringLiteral("供应商"),
                       QStringLiteral("业务员"), QStringLiteral("分类"), QStringLiteral("单据"),
                       QStringLiteral("货品"), QStringLiteral("SKU")};
    for (QString &l : labels)
        l = tt(l);
    return labels;
}

// trcheck: shown
std::vector<DataColumnPtr> OrderTotalForm::columns(qint64 type)
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    // 2 before a configuration loaded.
    const int qtyDec = BillMath::qtyDecimals();
    const int priceDec = BillMath::priceDecimals();
    const int totalDec = BillMath::totalDecimals();
    const bool dual = cfg.dualUnit;
    const bool sale = type == 6;

    std::vector<DataColumnPtr> cols;
    // The date starts visible and the grouping columns after it hidden, which fits the default
    // grouping by date. showGroupColumns() sets them to the actual grouping after a page has come.
    cols.push_back(text(QStringLiteral("交货日期"), QStringLiteral("date"), 100));
    cols.push_back(hidden(text(QStringLiteral("分类"), QStringLiteral("class_name"), 100)));
    cols.push_back(hidden(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 80)));
    cols.push_back(hidden(text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80, false)));
    cols.push_back(hidden(text(sale ? QStringLiteral("客户") : QStringLiteral("供应商"), QStringLiteral("tp_name"), 100)));
    cols.push_back(hidden(text(QStringLiteral("业务员"), QStringLiteral("owner_name"), 100)));
    DataColumnPtr billType = billTypeColumn({tt(QStringLiteral("类型")), QStringLiteral("type_id"), 100, 19, 13});
    billType->trueSort = true;
    billType->readOnly = true;
    cols.push_back(hidden(billType));
    cols.push_back(hidden(text(QStringLiteral("单据号"), QStringLiteral("bill_code"), 120)));
    for (DataColumnPtr &c : goodsFieldColumns({.photoField = QStringLiteral("goods_photo"),
                                               .nameTitle = QStringLiteral("货品名称"),
                                               .hidden = true,
                                               .photoHidden = false}))
        cols.push_back(std::move(c));
    cols.push_back(hidden(unsorted(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 65, false))));
    cols.push_back(hidden(unsorted(text(QStringLiteral("规格"), QStringLiteral("spec_name"), 70, false))));
    // The colour and size columns are made only when the firm has switched them on. Their titles
    // are the firm's own names, empty if unset.
    if (cfg.colorTypeOpen) {
        DataColumnPtr c = DataColumn::make(cfg.colorTypeName.optional().value_or(QString()), QStringLiteral("color_name"), DataColumnType::text());
        c->width = 70;
        c->readOnly = true;
        cols.push_back(hidden(unsorted(c)));
    }
    if (cfg.sizeTypeOpen) {
        DataColumnPtr c = DataColumn::make(cfg.sizeTypeName.optional().value_or(QString()), QStringLiteral("size_name"), DataColumnType::text());
        c->width = 70;
        c->readOnly = true;
        cols.push_back(hidden(unsorted(c)));
    }
    cols.push_back(decimal(QStringLiteral("订货数"), QStringLiteral("qty"), qtyDec, 80, true));
    DataColumnPtr dualQty = decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), qtyDec, 80, true);
    // Showing and printing follow the same setting, so a firm without a second unit starts with
    // the column neither on screen nor on paper.
    dualQty->hide = !dual;
    dualQty->print = dual;
    cols.push_back(dualQty);
    cols.push_back(decimal(sale ? QStringLiteral("发货数") : QStringLiteral("到货数"), QStringLiteral("arrive_total"),
                           qtyDec, 120, true));
    cols.push_back(decimal(QStringLiteral("强制完成数"), QStringLiteral("end_qty"), qtyDec, 120, true));
    // lack_qty comes ready in the record; nothing is subtracted here. By the tooltip's formula,
    // 100 ordered, 60 arrived and 10 closed by force leave 30.
    DataColumnPtr lack = decimal(sale ? QStringLiteral("未发货") : QStringLiteral("未到货"), QStringLiteral("lack_qty"),
                                 qtyDec, 120, true);
    lack->toolTip = tt(QStringLiteral("未到货=订货-到货-强制完成"));
    cols.push_back(lack);
    cols.push_back(decimal(QStringLiteral("订货价"), QStringLiteral("price"), priceDec, 80, true));
    cols.push_back(decimal(QStringLiteral("金额"), QStringLiteral("cart_total"), totalDec, 80, true));
    return cols;
}
// trcheck: end

void OrderTotalForm::refreshGroupValue()
{
    const auto on = [this](int g) { return m_groupList.contains(g); };
    // The whole struct is replaced, so no switch survives from an earlier grouping. With 0 and 5
    // in m_groupList, date and goodsClass are true and the other seven false.
    m_groups = OrderTotalGroups{.shop = on(byShop),
                                .date = on(byDate),
                                .tp = on(byPartner),
                                .whse = on(byWhse),
                                .goods = on(byGoods),
                                .owner = on(byOwner),
                                .goodsClass = on(byClass),
                                .bill = on(byBill),
                                .sku = on(bySku)};
}

QCoro::Task<FormGridPage> OrderTotalForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                         std::optional<bool> ascending)
{
    const QPointer<OrderTotalForm> self(this);
    const QList<OrderTotalData> records =
        co_await model().orderTotal(m_groups, ascending, sortField, page, pageSize, m_args.typeId);
    // The form may be closed during the wait. showGroupColumns() needs the live form, so a page
    // that comes too late is answered with an empty one.
    if (!self)
        co_return FormGridPage(QList<Json>());
    // Done after the records have come, so the headings change along with the rows and not while
    // the request is still running.
    showGroupColumns();
    QList<Json> rows;
    rows.reserve(records.size());
    for (const OrderTotalData &r : records)
        rows << r.toJson();
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> OrderTotalForm::loadTotals()
{
    // The grouping is not passed: splitting the same orders another way leaves their grand total
    // unchanged.
    co_return co_await model().orderTotalSum(m_args.typeId);
}

void OrderTotalForm::showGroupColumns()
{
    const auto show = [this](const char *field, bool shown) {
        m_gridCtrl->showOrHideColumn(QString::fromLatin1(field), shown);
    };
    show("date", m_groups.date);
    show("shop_name", m_groups.shop);
    show("tp_name", m_groups.tp);
    show("whse_name", m_groups.whse);
    for (const char *f : {"goods_code", "goods_name", "goods_photo", "unit_name"})
        show(f, m_groups.goods);
    show("owner_name", m_groups.owner);
    show("class_name", m_groups.goodsClass);
    show("bill_code", m_groups.bill);
    show("type_id", m_groups.bill);
    for (const char *f : {"spec_name", "color_name", "size_name"})
        show(f, m_groups.sku);
    // Comes after goods_photo has been shown or hidden, so the print setting made here is the last
    // one.
    ReportColumns::keepOffPrint(m_tabCols, QStringLiteral("goods_photo"));
}

void OrderTotalForm::openRow(const DataRowPtr &row, const DataColumnPtr &)
{
    // A row grouped by bill stands for one order and opens it directly, whichever column was
    // clicked. The return lies outside the inner test: a row without bill_id opens nothing and
    // does not fall through to the bill list.
    if (m_groups.bill) {
        const std::optional<qint64> billId = gridRowInt(row, QStringLiteral("bill_id"));
        if (billId)
            FormRoutes::inst().goBillForm(m_args.typeId, {.billId = *billId});
        return;
    }
    // The switches tell rowFilter() which values of the row narrow the form's filter; grouped by
    // date and warehouse, it is those two.
    const ReportDrill::Groups groups{.date = m_groups.date,
                                     .warehouse = m_groups.whse,
                                     .partner = m_groups.tp,
                                     .goods = m_groups.goods,
                                     .sku = false, // the SKU grouping narrows nothing
                                     .shop = m_groups.shop,
                                     .owner = m_groups.owner,
                                     .goodsClass = m_groups.goodsClass};
    std::optional<BillListDrawerData> narrowed = ReportDrill::rowFilter(filter(), *row, groups);
    if (narrowed)
        ReportDrill::openBillList({m_args.typeId}, std::move(*narrowed));
}
