/*
 * Builds the goods totals report as a grid form: the constructor sets up columns and tool bar, and
 * loadReportPage() fetches each grid page from the model. m_purchase, settled once at
 * construction, picks the module, the keys, the columns and the list that is queried. m_sku is the
 * other state that matters: columns() uses it for the opening layout, setSkuLines() flips it
 * together with the visible columns, and loadReportPage() sends it as expandSku. A double click
 * goes through openRow(), which hands the same model to a detail tab, so that model can outlive
 * the form.
 */
#include "forms/report/goods/goods_total_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/report_columns.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPointer>

namespace {

// Compared with totalType exactly; every other text, an empty one included, gives the sales
// report.
const QString kPurchase = QStringLiteral("进货");
constexpr int kPageSize = 50;
constexpr int kSearchWidth = 200;
// What the search field may give up so that a long title keeps its room in the tool bar.
constexpr int kSearchMinWidth = 120;
constexpr double kTextSize = 13;

// Shown and printed only while shown.
DataColumnPtr shownIf(DataColumnPtr c, bool shown)
{
    // The two flags are opposites and must be set together, or the print could differ from the
    // screen.
    c->hide = !shown;
    c->print = shown;
    return c;
}

// The firm's own word for its colour or size type, as it is.
DataColumnPtr firmTitled(const QString &title, const QString &field, double width)
{
    DataColumnPtr c = ReportColumns::make(QString(), field, DataColumnType::text(), width);
    c->title = title;
    return c;
}

// The quantity in the second unit, then that unit's name; a zero quantity leaves the name alone.
void showDualName(DataColumn &column)
{
    // The renderer needs the whole row, since the unit's name is in the row's dual_name and not in
    // the cell. A formatted quantity of 3 with the name 箱 reads 3箱.
    column.renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.column || !ctx.cell || !ctx.row)
            return view;
        view.text = ctx.column->formattedValueForDisplay(ctx.cell) + gridRowText(*ctx.row, QStringLiteral("dual_name"));
        return view;
    };
}

ReportFormBase::ReportSetup reportSetup(bool purchase)
{
    ReportFormBase::ReportSetup s;
    s.grid.prefix = QStringLiteral("goodsTotalList");
    s.grid.gridKey = GoodsTotalListForm::gridKey(purchase);
    s.grid.pageSize = kPageSize;
    s.filterKey = GoodsTotalListForm::filterKey(purchase);
    // The sums of the whole query come with every page.
    s.totals = ReportFormBase::Totals::none;
    return s;
}

} // namespace

// A missing totalType is passed on as the error of routeRequiredText(); a text that is present is
// taken as it is, without a check that it names one of the two reports.
Result<GoodsTotalListForm::Args> GoodsTotalListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> totalType = routeRequiredText(map, QStringLiteral("totalType"));
    if (!totalType)
        return totalType.error();
    args.totalType = *totalType;
    return args;
}

GoodsTotalListForm::GoodsTotalListForm(const Args &args)
    : GoodsTotalListForm(args, args.totalType == kPurchase, std::make_shared<GoodsTotalModel>())
{
}

// The base class is initialised first, from the parameter, and only then is the parameter moved
// into m_model. Moving it any earlier would hand the base an empty pointer.
GoodsTotalListForm::GoodsTotalListForm(const Args &args, bool purchase, std::shared_ptr<GoodsTotalModel> model)
    : ReportFormBase(reportSetup(purchase), model), m_args(args), m_purchase(purchase), m_model(std::move(model))
{
    setObjectName(QStringLiteral("goodsTotalListForm"));
    const QPointer<GoodsTotalListForm> self(this);
    // Read before columns() and the check box are made, as both start from it; without a stored
    // value the SKU lines are off.
    m_sku = Prefs::getInstance().getBool(kSkuKey, false);
    m_tabCols = columns(m_purchase, m_sku);

    addToolbar(ModuleTitleBar::Params{.id = m_purchase ? kPurchaseModule : kSaleModule});
    ExCheckBox::Params box;
    box.title = plainLabel(tt(QStringLiteral("明细")), kTextSize, currentTheme().components.textColor);
    box.value = m_sku;
    box.tooltip = tt(QStringLiteral("勾选后，按照货品的sku明细展开，分多行显示"));
    box.onChanged = [self](bool on) {
        if (self)
            self->setSkuLines(on);
    };
    m_skuBox = toolbar()->add(new ExCheckBox(std::move(box)), QStringLiteral("goodsTotalListSku"));
    addPeriodCombo();
    addSearch(
        {.width = kSearchWidth,
         .minWidth = kSearchMinWidth,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
        [self] {
            if (self)
                self->reload();
        });
    addFilterButton();
    addReportExportAndPrint(ttArgs(QStringLiteral("货品%s统计"), {tt(m_args.totalType)}));
}

GoodsTotalListForm::~GoodsTotalListForm()
{
    // The key is the same for purchases and sales, so the form closed last decides how the next
    // one of either kind opens.
    Prefs::getInstance().putBool(kSkuKey, m_sku);
}

QString GoodsTotalListForm::gridKey(bool purchase)
{
    // Gives goods_total_list_form_0 for purchases and goods_total_list_form_1 for sales.
    return kGridKeyPrefix + (purchase ? QStringLiteral("0") : QStringLiteral("1"));
}

QString GoodsTotalListForm::filterKey(bool purchase)
{
    // The phone totals pages remember theirs under the same keys.
    return GoodsTotalReport::filterKey(purchase);
}

QStringList GoodsTotalListForm::skuFields()
{
    // These names must match the fields columns() builds with its sku flag, because setSkuLines()
    // finds the columns by them. The list is fixed: color_name and size_name are in it even when
    // the firm uses neither and columns() leaves them out.
    return {QStringLiteral("spec_name"), QStringLiteral("color_name"), QStringLiteral("size_name"),
            QStringLiteral("sn_code"),   QStringLiteral("batch_code"), QStringLiteral("prod_date")};
}

QStringList GoodsTotalListForm::costFields()
{
    return GoodsTotalReport::costFields();
}

std::vector<DataColumnPtr> GoodsTotalListForm::columns(bool purchase, bool sku)
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), priceDecimals = int(cfg.decimalPrice),
              totalDecimals = int(cfg.decimalTotal);
    const bool cost = UserRights::viewCostPrice();
    std::vector<DataColumnPtr> cols = goodsColumns(
        {
            {.key = BaseField::kImageKey, .title = QStringLiteral("图"), .field = QStringLiteral("photo")},
            {.key = BaseField::kCodeKey,
             .title = QStringLiteral("货号"),
             .field = QStringLiteral("code"),
             .width = 100},
            {.key = BaseField::kNameKey,
             .title = QStringLiteral("品名"),
             .field = QStringLiteral("name"),
             .width = 240},
        },
        {.once = true});
    DataColumnPtr tp = text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 240);
    tp->hide = true;
    cols.push_back(std::move(tp));
    DataColumnPtr count = make(QStringLiteral("笔数"), QStringLiteral("count"), DataColumnType::intType(), 100);
    count->textAlign = DataColumnTextAlign::End;
    cols.push_back(std::move(count));
    cols.push_back(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 80));
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true));
    DataColumnPtr dual = decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), qtyDecimals, 100, true, false);
    showDualName(*dual);
    cols.push_back(shownIf(std::move(dual), cfg.dualUnit));

    cols.push_back(shownIf(text(QStringLiteral("规格"), QStringLiteral("spec_name"), 120), sku));
    if (cfg.colorTypeOpen)
        cols.push_back(shownIf(firmTitled(cfg.colorTypeName, QStringLiteral("color_name"), 70), sku));
    if (cfg.sizeTypeOpen)
        cols.push_back(shownIf(firmTitled(cfg.sizeTypeName, QStringLiteral("size_name"), 70), sku));
    cols.push_back(shownIf(text(QStringLiteral("序列号"), QStringLiteral("sn_code"), 120), sku));
    cols.push_back(shownIf(text(QStringLiteral("批号"), QStringLiteral("batch_code"), 120), sku));
    cols.push_back(
        shownIf(make(QStringLiteral("生产日期"), QStringLiteral("prod_date"), DataColumnType::date(), 120), sku));

    DataColumnPtr price = decimal(QStringLiteral("单价"), QStringLiteral("price"), priceDecimals, 120, false);
    DataColumnPtr total = decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true);
    // For a user without the cost right, a purchase has both price and amount masked; on a sale
    // the unit price stays readable and just the amount is restricted.
    if (!cost) {
        if (purchase) {
            // A purchase's price is what the goods cost.
            maskCost(*price);
            maskCost(*total);
        } else {
            // The sales amount is shown, but like every cost column it has no total and exports "***".
            total->hideCost = true;
            total->showTotal = false;
        }
    }
    cols.push_back(std::move(price));
    cols.push_back(std::move(total));

    DataColumnPtr costPrice =
        decimal(QStringLiteral("成本均价"), QStringLiteral("cost_price"), priceDecimals, 80, true);
    DataColumnPtr costTotal =
        decimal(QStringLiteral("成本总额"), QStringLiteral("cost_total"), totalDecimals, 80, true);
    DataColumnPtr profit = decimal(QStringLiteral("利润"), QStringLiteral("profit"), totalDecimals, 120, true);
    // The loop copies shared pointers, not columns, so the masking reaches the objects pushed
    // below. It has to come before the moves, which leave these pointers empty.
    for (const DataColumnPtr &c : {costPrice, costTotal, profit})
        if (!cost)
            maskCost(*c);
    // The SKU lines carry no cost: these columns stand where the SKU columns do not. A purchase
    // starts without its profit.
    cols.push_back(shownIf(std::move(costPrice), !sku));
    cols.push_back(shownIf(std::move(costTotal), !sku));
    // Sales without SKU lines are the one case that opens with profit. For purchase = true and sku
    // = false the two cost columns show and profit does not.
    cols.push_back(shownIf(std::move(profit), !sku && !purchase));

    // The custom texts follow the SKU switch only as it is at opening.
    const QString customs[][2] = {{QStringLiteral("自定义一"), QStringLiteral("custom1")},
                                  {QStringLiteral("自定义二"), QStringLiteral("custom2")},
                                  {QStringLiteral("自定义三"), QStringLiteral("custom3")}};
    // setSkuLines() does not touch these columns, as skuFields() does not list them.
    for (const auto &custom : customs)
        cols.push_back(shownIf(text(custom[0], custom[1], 100), sku));
    return cols;
}

// With the name 杯子 and the type 进货, untranslated, this gives 杯子进货 详情; an empty name leaves 进货 详情.
QString GoodsTotalListForm::detailTitle(const QString &name, const QString &totalType)
{
    return name + tt(totalType) + QLatin1Char(' ') + tt(QStringLiteral("详情"));
}

void GoodsTotalListForm::setSkuLines(bool on)
{
    // Set before reload(), since loadReportPage() copies it into the query.
    m_sku = on;
    if (m_skuBox)
        m_skuBox->setValue(on);
    // The columns change at once, while the rows follow when the reload is answered.
    for (const QString &field : skuFields())
        m_gridCtrl->showOrHideColumn(field, on);
    for (const QString &field : costFields())
        m_gridCtrl->showOrHideColumn(field, !on);
    reload();
}

// Everything the query needs is read from the form before the first co_await. After it only the
// locals may be used until self has been checked, because the form can be closed during the wait.
QCoro::Task<FormGridPage> GoodsTotalListForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                             std::optional<bool> ascending)
{
    const QPointer<GoodsTotalListForm> self(this);
    // The model outlives this form while a detail tab holds it.
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    GoodsListQuery query;
    query.q = searchText();
    query.gridSortKey = std::move(sortField);
    query.gridSortAsc = ascending;
    query.expandSku = m_sku;
    std::optional<Json> answer;
    QList<Json> rows;
    // The two requests answer with different types, so both are turned into JSON here and the rest
    // of the method is common to them. A failed request leaves answer and rows empty.
    if (m_purchase) {
        const std::optional<GoodsPurListData> data = co_await model->getGoodsPurchaseList(page, pageSize, query);
        if (data) {
            answer = data->toJson();
            for (const GoodsPurListDataLs &line : data->ls)
                rows.append(line.toJson());
        }
    } else {
        const std::optional<GoodsSaleListData> data = co_await model->getGoodsSaleList(page, pageSize, query);
        if (data) {
            answer = data->toJson();
            for (const GoodsSaleListDataL &line : data->ls)
                rows.append(line.toJson());
        }
    }
    if (!self)
        co_return FormGridPage(QList<Json>());
    m_last = std::move(answer);
    // After a failure an empty object goes to setTotals(), so the sums of an earlier page are not
    // passed on as current.
    setTotals(m_last.value_or(Json::object()));
    co_return FormGridPage(std::move(rows));
}

void GoodsTotalListForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    if (!row || (column && column->sys))
        return;
    // Without the goods' id there is nothing to show the detail of.
    const std::optional<qint64> id = gridRowInt(row, QStringLiteral("id"));
    if (!id)
        return;
    const auto optionalText = [&row](const char *field) -> std::optional<QString> {
        const QVariant v = gridRowValue(row, QString::fromLatin1(field));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toString();
    };
    GoodsTotalInfoForm::Args args;
    args.totalType = m_args.totalType;
    args.goodsId = *id;
    args.name = optionalText("name");
    args.code = optionalText("code");
    args.photo = optionalText("photo");
    args.model = m_model;
    // The title captures its texts by value, not the form, because the tab may still ask for it
    // after this form is closed.
    const auto title = [name = args.name.value_or(QString()), type = m_args.totalType] {
        return detailTitle(name, type);
    };
    // The factory holds a copy of args and through it the model, so a detail built later still has
    // its data source.
    FormRoutes::inst().newTab([args] { return new GoodsTotalInfoForm(args); },
                              QStringView(GoodsTotalInfoForm::routeName).toString(),
                              QVariantMap{{QStringLiteral("totalType"), m_args.totalType}}, title);
}
