/*
 * Puts purchases, sales, stock movements and cash side by side in one grid, split by the
 * dimensions the user ticks. The dimension boxes set m_groups, the attribute boxes m_attrTypeId
 * and the target boxes m_show; their handlers first change these switches, then show or hide the
 * matching columns, then reload. loadReportPage() sends the switches to the model and adds four
 * average prices to the rows that come back. When the form replaces an older one, takeOver()
 * copies the switches and leaves the column changes to the first load. Opening a row combines the
 * row's values with the bill types behind the clicked column.
 */
#include "forms/report/bill/overall_total_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "print/print_report_button.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <array>
#include <utility>

namespace {

// trcheck: shown
const QString kTitle = QStringLiteral("经营综合统计");
const QString kAttrField = QStringLiteral("attr_name");
constexpr int kRowHeight = 30;
constexpr double kTextSize = 13;

// The dimension boxes, in their order.
enum Dimension
{
    // The values are positions in the item list of buildDimensionRow(), and setDimensions() looks
    // them up among the ticked indexes. An item moved there without moving its name here would
    // group by the wrong dimension.
    dimDate,
    dimShop,
    dimWhse,
    dimTp,
    dimOwner,
    dimClass,
    dimGoods
};
// trcheck: end

// The target boxes, in their order.
enum Target
{
    // Paired in the same way with the items of buildTargetRow() and read by setTargets().
    tgtPur,
    tgtSale,
    tgtAdjust,
    tgtTrans,
    tgtPackage,
    tgtCash
};

// The columns each switch shows, in the order they are shown or hidden.
const QStringList kGoodsFields{QStringLiteral("goods_code"), QStringLiteral("goods_name"), QStringLiteral("photo"),
                               QStringLiteral("unit_name")};
// The names must equal the fields made in overallColumns(), since showing and hiding goes by name.
const QStringList kPurFields{QStringLiteral("pur_qty"),        QStringLiteral("pur_total"),
                             QStringLiteral("pur_price"),      QStringLiteral("pur_back_qty"),
                             QStringLiteral("pur_back_total"), QStringLiteral("pur_back_price"),
                             QStringLiteral("pur_round_total")};
const QStringList kSaleFields{QStringLiteral("sale_qty"),         QStringLiteral("sale_total"),
                              QStringLiteral("sale_price"),       QStringLiteral("sale_back_qty"),
                              QStringLiteral("sale_back_total"),  QStringLiteral("sale_back_price"),
                              QStringLiteral("sale_round_total"), QStringLiteral("sale_profit")};
// This list and the next two also serve overallGroups() as the members of a heading, so a field
// added here lands under that heading as well.
const QStringList kAdjustFields{QStringLiteral("stock_adjust_qty"), QStringLiteral("stock_adjust_total")};
const QStringList kTransFields{QStringLiteral("stock_trans_qty"), QStringLiteral("stock_trans_total")};
const QStringList kPackageFields{QStringLiteral("stock_package_qty"), QStringLiteral("stock_package_total")};
const QStringList kCashFields{QStringLiteral("receipt_total"), QStringLiteral("pay_total")};

// An average price: amount ÷ quantity, 0 without a quantity.
struct AveragePrice
{
    const char *field;
    const char *total;
    const char *qty;
};
// total and qty are read from a record's JSON and the result is written back under field. Another
// average column needs an entry here to be worked out.
constexpr std::array<AveragePrice, 4> kAverages{{{"pur_price", "pur_total", "pur_qty"},
                                                 {"pur_back_price", "pur_back_total", "pur_back_qty"},
                                                 {"sale_price", "sale_total", "sale_qty"},
                                                 {"sale_back_price", "sale_back_total", "sale_back_qty"}}};

// The bill types behind a column, by its field's prefix; the first match wins, so "pur_back"
// goes before "pur" and "sale_back" before "sale".
struct DrillPrefix
{
    const char *prefix;
    std::initializer_list<qint64> types;
};
// pur_back_qty begins with both pur_back and pur and must yield 2, not 1. Some types occur twice
// because trade also moves money: sales (4) and purchase returns (2) count as receipts, purchases
// (1) and sales returns (5) as payments.
const std::array<DrillPrefix, 9> kDrillPrefixes{{{"pur_back", {2}},
                                                 {"pur", {1}},
                                                 {"sale_back", {5}},
                                                 {"sale", {4}},
                                                 {"stock_trans", {7}},
                                                 {"stock_adjust", {8, 9, 10, 19}},
                                                 {"stock_package", {11}},
                                                 {"receipt", {14, 4, 2, 16, 6}},
                                                 {"pay", {13, 1, 5, 15, 3}}}};

QLabel *rowTitle(const QString &text)
{
    return plainLabel(tt(text) + tt(QStringLiteral("：")), kTextSize, currentTheme().components.textColor);
}

// trcheck: shown
std::vector<DataColumnPtr> overallColumns()
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qty = int(cfg.decimalQty), total = int(cfg.decimalTotal), price = int(cfg.decimalPrice);
    const auto hidden = [](DataColumnPtr c) {
        c->hide = true;
        return c;
    };
    std::vector<DataColumnPtr> cols;
    // The start states mirror the constructor's switches: the date and the sale figures are
    // visible, the other columns hidden. They have to agree with m_groups and m_show there and
    // with the first ticks of both box rows.
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100));
    cols.push_back(hidden(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 80)));
    cols.push_back(hidden(text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80)));
    cols.push_back(hidden(text(QStringLiteral("业务员"), QStringLiteral("owner_name"), 100)));
    cols.push_back(hidden(text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 160)));
    cols.push_back(hidden(text(QStringLiteral("货品分类"), QStringLiteral("class_name"), 80)));
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("单据类型")), QStringLiteral("type_id"), 100, 19, 13});
    type->trueSort = true;
    cols.push_back(hidden(std::move(type)));
    // This general title is replaced by the attribute type's own name when chooseAttrType() picks
    // one.
    cols.push_back(hidden(text(QStringLiteral("属性"), kAttrField, 80)));
    for (DataColumnPtr &c : goodsFieldColumns({.photoField = QStringLiteral("photo"),
                            .nameTitle = QStringLiteral("货品名称"),
                            .hidden = true,
                            .photoHidden = true}))
        cols.push_back(std::move(c));
    cols.push_back(hidden(text(QStringLiteral("货品单位"), QStringLiteral("unit_name"), 70)));

    struct Figure
    {
        // Titles such as 数量 recur because the heading from overallGroups() tells them apart.
        // Figures that belong to no group carry a full title instead, such as 进货优惠 or 销售利润.
        const char *title;
        const char *field;
        int decimals;
        // Purchase prices and amounts, amounts at cost and the profit are cost figures.
        bool cost = false;
    };
    const bool costShown = UserRights::viewCostPrice();
    const auto figures = [&](std::initializer_list<Figure> list, bool shown) {
        for (const Figure &f : list) {
            DataColumnPtr c = decimal(QString::fromUtf8(f.title), QString::fromLatin1(f.field), f.decimals, 80, true);
            c->hide = !shown;
            // Both conditions are needed: sale_total is left readable for everyone, while
            // pur_total and sale_profit are masked for a user without the cost right.
            if (f.cost && !costShown)
                maskCost(*c);
            cols.push_back(std::move(c));
        }
    };
    figures({{"数量", "pur_qty", qty},
             {"金额", "pur_total", total, true},
             {"均价", "pur_price", price, true},
             {"数量", "pur_back_qty", qty},
             {"金额", "pur_back_total", total, true},
             {"均价", "pur_back_price", price, true},
             {"进货优惠", "pur_round_total", total, true}},
            false);
    figures({{"数量", "sale_qty", qty},
             {"金额", "sale_total", total},
             {"均价", "sale_price", price},
             {"数量", "sale_back_qty", qty},
             {"金额", "sale_back_total", total},
             {"均价", "sale_back_price", price},
             {"销售优惠", "sale_round_total", total},
             {"销售利润", "sale_profit", total, true}},
            true);
    figures({{"数量", "stock_adjust_qty", qty},
             {"金额", "stock_adjust_total", total, true},
             {"数量", "stock_trans_qty", qty},
             {"金额", "stock_trans_total", total, true},
             {"数量", "stock_package_qty", qty},
             {"金额", "stock_package_total", total, true},
             {"收入金额", "receipt_total", total},
             {"支出金额", "pay_total", total}},
            false);
    return cols;
}
// trcheck: end

// trcheck: shown
std::vector<DataColumnGroupPtr> overallGroups()
{
    const auto group = [](const char *title, QStringList fields) {
        return DataColumnGroup::make(tt(QString::fromUtf8(title)), std::move(fields));
    };
    return {group("进货", {QStringLiteral("pur_qty"), QStringLiteral("pur_total"), QStringLiteral("pur_price")}),
            group("进货退货",
                  {QStringLiteral("pur_back_qty"), QStringLiteral("pur_back_total"), QStringLiteral("pur_back_price")}),
            group("销售", {QStringLiteral("sale_qty"), QStringLiteral("sale_total"), QStringLiteral("sale_price")}),
            group("销售退货", {QStringLiteral("sale_back_qty"), QStringLiteral("sale_back_total"),
                               QStringLiteral("sale_back_price")}),
            group("盘点报损报溢", kAdjustFields),
            group("调拨", kTransFields),
            group("生产组装", kPackageFields)};
}
// trcheck: end

} // namespace

OverallTotalForm::OverallTotalForm() : OverallTotalForm(std::make_shared<BillTotalModel>())
{
}

// The base receives a copy of the pointer and m_model the original. Bases are initialised before
// members, so the move comes after the copy.
OverallTotalForm::OverallTotalForm(std::shared_ptr<BillTotalModel> model)
    : ReportFormBase(ReportSetup{.grid = {.prefix = QStringLiteral("overallTotal"), .gridKey = kGridKey},
                                 .filterKey = kFilterKey,
                                 .filterWidth = 400,
                                 .totals = Totals::afterFirstPage},
                     model),
      m_model(std::move(model))
{
    m_groups.date = true;
    m_show.sale = true;
    m_tabCols = overallColumns();
    m_grpCols = overallGroups();
    // m_attrColumn points at the same column object as the list, so a title set through it later
    // also changes the entry in m_tabCols.
    for (const DataColumnPtr &c : m_tabCols)
        if (c->field == kAttrField)
            m_attrColumn = c;

    addToolbar(ModuleTitleBar::Params{.id = kModule});
    addPeriodCombo();
    addFilterButton();
    // This is the period at construction; redraw() puts in the current one later.
    addReportExportAndPrint(kTitle, QStringList{periodLine()});
    layout()->addWidget(buildDimensionRow());
    layout()->addWidget(buildTargetRow());
}

OverallTotalForm::~OverallTotalForm() = default;

QWidget *OverallTotalForm::buildDimensionRow()
{
    const QPointer<OverallTotalForm> self(this);
    // Made without a parent; setWidget() hands it to the scroll area, which then owns and deletes
    // it.
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(rowTitle(QStringLiteral("统计维度")));

    CheckBoxList::Params p;
    p.items = {tt(QStringLiteral("日期")), tt(QStringLiteral("机构")),   tt(QStringLiteral("仓库")),
               tt(QStringLiteral("客户")), tt(QStringLiteral("业务员")), tt(QStringLiteral("分类")),
               tt(QStringLiteral("货品"))};
    p.selectedIndexes = QList<int>{dimDate};
    p.multiple = true;
    p.textStyle = TextStyle{kTextSize, QFont::Normal, currentTheme().components.textColor};
    p.height = kRowHeight;
    p.onChanged = [self](const QList<int> &ticked) {
        if (self)
            self->setDimensions(ticked);
    };
    m_dimensions = new CheckBoxList(std::move(p));
    m_dimensions->setObjectName(QStringLiteral("overallTotalDimensions"));
    // The attribute types follow the boxes, not the row's far end.
    m_dimensions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    line->addWidget(m_dimensions);

    for (const AttrTypeData &type : std::as_const(Firm::attrTypeList)) {
        const qint64 id = type.id.value_or(0);
        ExCheckBox::Params box;
        box.title = plainLabel(type.name.value_or(QString()), kTextSize, currentTheme().components.textColor);
        box.borderColor = currentTheme().primary;
        // The box's own new value is ignored. chooseAttrType() decides from the id, and redraw()
        // then sets the boxes from m_attrTypeId, so together they act as a single choice that may
        // also be empty.
        box.onChanged = [self, id](bool) {
            if (self)
                self->chooseAttrType(id);
        };
        auto *check = new ExCheckBox(std::move(box));
        check->setObjectName(QStringLiteral("overallTotalAttr_%1").arg(id));
        check->setFixedHeight(kRowHeight);
        line->addWidget(check);
        // Kept in the order of Firm::attrTypeList, because redraw() pairs box and type by index.
        m_attrBoxes << check;
    }
    line->addStretch();

    // The row scrolls sideways when the firm has many attribute types.
    m_dimensionRow = new QScrollArea;
    m_dimensionRow->setObjectName(QStringLiteral("overallTotalDimensionRow"));
    m_dimensionRow->setFrameShape(QFrame::NoFrame);
    m_dimensionRow->setWidgetResizable(true);
    m_dimensionRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_dimensionRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_dimensionRow->setWidget(content);
    // The height includes the scroll bar whether or not it shows, so that the bar does not cover
    // the boxes: with a bar 14 high the row takes 44.
    m_dimensionRow->setFixedHeight(kRowHeight + m_dimensionRow->horizontalScrollBar()->sizeHint().height());
    return m_dimensionRow;
}

// trcheck: shown
QWidget *OverallTotalForm::buildTargetRow()
{
    const QPointer<OverallTotalForm> self(this);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("overallTotalTargetRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(rowTitle(QStringLiteral("统计目标")));

    CheckBoxList::Params p;
    p.items = {tt(QStringLiteral("进货业务")), tt(QStringLiteral("销售业务")), tt(QStringLiteral("盘点盈亏")),
               tt(QStringLiteral("调拨出入")), tt(QStringLiteral("生产组装")), tt(QStringLiteral("收款付款"))};
    p.selectedIndexes = QList<int>{tgtSale};
    p.multiple = true;
    p.textStyle = TextStyle{kTextSize, QFont::Normal, currentTheme().components.textColor};
    p.selectedColor = currentTheme().primary;
    p.height = kRowHeight;
    p.onChanged = [self](const QList<int> &ticked) {
        if (self)
            self->setTargets(ticked);
    };
    m_targets = new CheckBoxList(std::move(p));
    m_targets->setObjectName(QStringLiteral("overallTotalTargets"));
    line->addWidget(m_targets, 1);
    return row;
}
// trcheck: end

void OverallTotalForm::showColumn(const QString &field, bool show)
{
    // Comes before the picture test, so that the print flag is cleared after the switch and
    // showing the column cannot leave it set.
    m_gridCtrl->showOrHideColumn(field, show);
    // The picture is never printed, whatever its switch.
    if (field == u"photo")
        for (const DataColumnPtr &c : *m_gridCtrl->columns)
            if (c->field == field)
                c->print = false;
}

void OverallTotalForm::setDimensions(const QList<int> &ticked)
{
    // Starts from a fresh struct because ticked is the complete selection, not a change to it.
    // Ticks at 1 and 6 give shop and goods, and the goods tick brings four columns.
    m_groups = OverallTotalGroups{};
    m_groups.date = ticked.contains(dimDate);
    m_groups.shop = ticked.contains(dimShop);
    m_groups.whse = ticked.contains(dimWhse);
    m_groups.tp = ticked.contains(dimTp);
    m_groups.owner = ticked.contains(dimOwner);
    m_groups.goodsClass = ticked.contains(dimClass);
    m_groups.goods = ticked.contains(dimGoods);
    // The switches are set before both calls, since the column display and the request read
    // m_groups.
    showGroupColumns();
    reload();
}

// attr_name is not handled here, as it depends on m_attrTypeId; chooseAttrType() and the first
// load after a takeover show or hide it themselves.
void OverallTotalForm::showGroupColumns()
{
    showColumn(QStringLiteral("date"), m_groups.date);
    showColumn(QStringLiteral("shop_name"), m_groups.shop);
    showColumn(QStringLiteral("tp_name"), m_groups.tp);
    showColumn(QStringLiteral("whse_name"), m_groups.whse);
    for (const QString &f : kGoodsFields)
        showColumn(f, m_groups.goods);
    showColumn(QStringLiteral("owner_name"), m_groups.owner);
    showColumn(QStringLiteral("class_name"), m_groups.goodsClass);
}

void OverallTotalForm::chooseAttrType(qint64 id)
{
    // An empty optional equals no id, so this is true just for a click on the type already chosen,
    // which takes the choice back. Any other id replaces the former one, as the request carries a
    // single attribute type.
    if (m_attrTypeId == id) {
        m_attrTypeId.reset();
    } else {
        m_attrTypeId = id;
        if (m_attrColumn) {
            // Stays empty when no type has that id. The title needs no reset when a choice is
            // taken back, because the column is hidden then.
            QString name;
            for (const AttrTypeData &type : std::as_const(Firm::attrTypeList))
                if (type.id == id)
                    name = type.name.value_or(QString());
            m_attrColumn->title = name;
        }
    }
    showColumn(kAttrField, m_attrTypeId.has_value());
    redraw();
    reload();
}

void OverallTotalForm::setTargets(const QList<int> &ticked)
{
    m_show = OverallShow{};
    m_show.pur = ticked.contains(tgtPur);
    m_show.sale = ticked.contains(tgtSale);
    m_show.adjust = ticked.contains(tgtAdjust);
    m_show.trans = ticked.contains(tgtTrans);
    m_show.package = ticked.contains(tgtPackage);
    m_show.cash = ticked.contains(tgtCash);
    showTargetColumns();
    reload();
}

void OverallTotalForm::showTargetColumns()
{
    // The flags are copied while the lists are referred to by address, which spares copying the
    // string lists on each call.
    const std::pair<const QStringList *, bool> kinds[] = {
        {&kPurFields, m_show.pur},     {&kSaleFields, m_show.sale},       {&kAdjustFields, m_show.adjust},
        {&kTransFields, m_show.trans}, {&kPackageFields, m_show.package}, {&kCashFields, m_show.cash}};
    for (const auto &[fields, on] : kinds)
        for (const QString &f : *fields)
            showColumn(f, on);
}

void OverallTotalForm::takeOver(TabForm &old)
{
    ReportFormBase::takeOver(old);
    // The base has taken over its own part by now. If the old form is of another class, the
    // defaults of this one stand.
    auto *before = dynamic_cast<OverallTotalForm *>(&old);
    if (!before)
        return;
    // Before the grid is made: its first load asks for them and shows their columns.
    m_groups = before->m_groups;
    m_attrTypeId = before->m_attrTypeId;
    m_show = before->m_show;
    // The ticks must be copied as well as the switches: a later click hands over the complete
    // selection, so boxes out of step would lose dimensions that were in force.
    m_dimensions->showSelected(before->m_dimensions->selectedIndexes());
    m_targets->showSelected(before->m_targets->selectedIndexes());
    if (m_attrColumn && before->m_attrColumn)
        m_attrColumn->title = before->m_attrColumn->title; // the firm's own name, as it is
    // Showing columns goes through m_gridCtrl, so it is put off until loadReportPage() finds this
    // flag set.
    m_columnsDue = true;
    redraw();
}

QString OverallTotalForm::periodLine() const
{
    // Built from the filter at the moment of the call and not kept up to date, so a print header
    // made from it has to be set again after the period changes.
    return timeToDate(filter().begDate) + QLatin1Char('~') + timeToDate(filter().endDate);
}

QCoro::Task<FormGridPage> OverallTotalForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                           std::optional<bool> ascending)
{
    // exchange() reads and clears the flag in one step, so this runs on the first load after
    // takeOver() and not on later pages. It stands before the wait because it works on the form's
    // grid, and the form may be gone afterwards.
    if (std::exchange(m_columnsDue, false)) {
        showGroupColumns();
        showColumn(kAttrField, m_attrTypeId.has_value());
        showTargetColumns();
    }
    const std::shared_ptr<BillTotalModel> model = m_model; // the form may go while the page is asked
    const QList<ReportOverallTotalData> records =
        co_await model->overallTotal(m_groups, m_attrTypeId, m_show, ascending, std::move(sortField), page, pageSize);
    QList<Json> rows;
    rows.reserve(records.size());
    for (const ReportOverallTotalData &r : records) {
        Json row = r.toJson();
        for (const AveragePrice &a : kAverages) {
            const double qty = ReportColumns::numberOf(row, a.qty).value_or(0);
            const double total = ReportColumns::numberOf(row, a.total).value_or(0);
            // The test keeps out a division by zero: a row with sales but no purchases has a
            // purchase quantity of 0 and gets a price of 0. An amount of 250 over 10 gives 25, and
            // -50 over -5 gives 10.
            row[a.field] = qty == 0 ? 0.0 : total / qty;
        }
        rows << std::move(row);
    }
    co_return rows;
}

QCoro::Task<Json> OverallTotalForm::loadTotals()
{
    const std::shared_ptr<BillTotalModel> model = m_model;
    // The ticked dimensions are not sent, since splitting the rows does not change their sum; the
    // attribute type and the targets are.
    co_return co_await model->overallTotalSum(m_attrTypeId, m_show);
}

QList<qint64> OverallTotalForm::drillTypes(const QString &field)
{
    // Stops at the first hit: sale_back_price gives 5, sale_profit gives 4, and stock_adjust_qty
    // gives 8, 9, 10 and 19.
    for (const DrillPrefix &d : kDrillPrefixes)
        if (field.startsWith(QLatin1String(d.prefix)))
            return QList<qint64>(d.types.begin(), d.types.end());
    // Dimension columns such as shop_name match no prefix; openRow() passes the empty list on as
    // it is.
    return {};
}

void OverallTotalForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    if (!row || !column)
        return;
    ReportDrill::Groups g;
    g.date = m_groups.date;
    g.warehouse = m_groups.whse;
    g.partner = m_groups.tp;
    g.goods = m_groups.goods;
    g.shop = m_groups.shop;
    g.owner = m_groups.owner;
    // The goods class and the attribute type narrow nothing: the bill list has no such filter.
    std::optional<BillListDrawerData> narrowed = ReportDrill::rowFilter(filter(), *row, g);
    if (!narrowed)
        return;
    // The row sets the filter and the column the bill types, so two cells of one row can open
    // different lists: pay_total asks for types 13, 1, 5, 15 and 3, pur_qty for type 1.
    ReportDrill::openBillList(drillTypes(column->field), std::move(*narrowed));
}

void OverallTotalForm::setUpReportGrid(FormGrid::Params &p)
{
    // The grid gets a vector of its own, though its pointers still lead to the group objects held
    // in m_grpCols.
    p.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(m_grpCols);
}

void OverallTotalForm::redraw()
{
    // Two limits, because the boxes were made from the firm's list at construction and that list
    // may have another length by now. m_attrTypeId is tested before it is dereferenced, as reading
    // an empty optional is undefined.
    for (int i = 0; i < m_attrBoxes.size() && i < Firm::attrTypeList.size(); ++i)
        m_attrBoxes[i]->setValue(m_attrTypeId && Firm::attrTypeList[i].id == *m_attrTypeId);
    // The button is tested because printButton() may give null. The header is renewed here, or a
    // changed period would still be printed as the old one.
    if (PrintReportButton *print = printButton())
        print->setHeaderLines(QStringList{periodLine()});
    ReportFormBase::redraw();
}
