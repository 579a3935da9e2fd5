/*
 * Lists every goods' opening stock, four movements and closing stock as pairs of quantity and
 * amount, and opens the detail of one goods from its row. figurePairs() is the common key: the
 * columns, the titles above them and the closing totals in the footer are all derived from its
 * order. Period changes go into the filter first and then reload the grid. The model is handed on
 * to the detail form, so both work on one filter.
 */
#include "forms/report/goods/goods_jxc_list_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/report_columns.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_controller.h"

#include <QPointer>

namespace {

constexpr int kSearchWidth = 160;
constexpr int kSearchHeight = 32;
constexpr int kPeriodCount = 20;
constexpr double kFigureWidth = 100;

// A function of its own because the base class needs the finished setup in the initialiser list,
// before the constructor's body runs.
ReportFormBase::ReportSetup reportSetup()
{
    ReportFormBase::ReportSetup s;
    s.grid = {.prefix = QStringLiteral("goodsJxcList"),
              .gridKey = GoodsJxcListForm::kGridKey,
              .pageSize = GoodsJxcListForm::kPageSize,
              .actionColumns = {ActionColumn::number}};
    s.filterKey = GoodsJxcListForm::kFilterKey;
    s.filterWidth = 0; // the floating window's own width
    s.totals = ReportFormBase::Totals::afterFirstPage;
    return s;
}

} // namespace

GoodsJxcListForm::GoodsJxcListForm() : GoodsJxcListForm(std::make_shared<GoodsTotalModel>())
{
}

// The base receives a copy of the pointer first and m_model takes the original afterwards, so both
// hold one model.
GoodsJxcListForm::GoodsJxcListForm(std::shared_ptr<GoodsTotalModel> model)
    : ReportFormBase(reportSetup(), model), m_model(std::move(model))
{
    setObjectName(QStringLiteral("goodsJxcListForm"));
    m_tabCols = columns();
    // Must be filled before the grid is made, as setUpReportGrid() copies the list at that moment.
    m_groups = columnGroups();
    addToolbar(ModuleTitleBar::Params{.id = kModule});
    addPicker();
    const QPointer<GoodsJxcListForm> self(this);
    addSearch(
        {.width = kSearchWidth,
         .height = kSearchHeight,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
        [self] {
            if (self)
                self->reload();
        });
    addFilterButton();
    addReportExportAndPrint(tt(QStringLiteral("进销存综合统计")));
}

GoodsJxcListForm::~GoodsJxcListForm() = default;

void GoodsJxcListForm::addPicker()
{
    // The frame's picker would keep an open period; this report sends one always.
    const QPointer<GoodsJxcListForm> self(this);
    DateScopeCombo::Params params;
    params.start = filter().begDate;
    params.end = filter().endDate;
    params.count = kPeriodCount;
    params.type = TimeScopeType::scope;
    params.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        if (!self)
            return;
        // The closed period is stored before reload(), so that the new request carries it; the
        // redraw() at the end puts the same dates into the picker in place of an open end.
        const auto [from, to] = sentPeriod(start, end);
        self->filter().begDate = from;
        self->filter().endDate = to;
        self->reload();
        self->redraw();
    };
    m_picker = toolbar()->add(new DateScopeCombo(std::move(params)), objectNamePrefix() + QStringLiteral("Period"));
}

// The order carries meaning: columnGroups() matches its titles to these pairs by index, and
// totalOf() takes the last pair as the closing stock and adds up those before it. A new movement
// therefore belongs before the last pair. The list is built at the first call and shared from then
// on.
const QList<std::pair<QString, QString>> &GoodsJxcListForm::figurePairs()
{
    static const QList<std::pair<QString, QString>> pairs{
        {QStringLiteral("up_qty"), QStringLiteral("up_total")},
        {QStringLiteral("pur_qty"), QStringLiteral("pur_total")},
        {QStringLiteral("sale_qty"), QStringLiteral("sale_total")},
        {QStringLiteral("trans_qty"), QStringLiteral("trans_total")},
        {QStringLiteral("adj_qty"), QStringLiteral("adj_total")},
        {QStringLiteral("final_qty"), QStringLiteral("final_total")},
    };
    return pairs;
}

std::vector<DataColumnPtr> GoodsJxcListForm::columns()
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), totalDecimals = int(cfg.decimalTotal);
    // The right is read when the columns are built, so the masks stay as they were until columns()
    // is called again.
    const bool cost = UserRights::viewCostPrice();
    std::vector<DataColumnPtr> cols = goodsColumns(
        {
            {.key = BaseField::kImageKey, .title = QStringLiteral("图"), .field = QStringLiteral("photo")},
            {.key = BaseField::kCodeKey,
             .title = QStringLiteral("货号"),
             .field = QStringLiteral("goods_code"),
             .width = 100},
            {.key = BaseField::kNameKey,
             .title = QStringLiteral("品名"),
             .field = QStringLiteral("goods_name"),
             .width = 240},
        },
        {.once = true});
    cols.push_back(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 70));
    // Each pair puts its amount directly after its quantity, which keeps together the two fields
    // that a title of columnGroups() spans; the six pairs make twelve columns.
    for (const auto &[qtyField, totalField] : figurePairs()) {
        cols.push_back(decimal(QStringLiteral("数量"), qtyField, qtyDecimals, kFigureWidth, true));
        DataColumnPtr amount = decimal(QStringLiteral("金额"), totalField, totalDecimals, kFigureWidth, true);
        // Every amount here is stock valued at cost.
        if (!cost)
            maskCost(*amount);
        cols.push_back(std::move(amount));
    }
    return cols;
}

std::vector<DataColumnGroupPtr> GoodsJxcListForm::columnGroups()
{
    // One title for each entry of figurePairs(), in the same order. The loop below runs over the
    // pairs and takes titles[i] unchecked, so a pair added there needs its title here.
    const QStringList titles{tt(QStringLiteral("上期库存")), tt(QStringLiteral("本期进货")),
                             tt(QStringLiteral("本期销售")), tt(QStringLiteral("本期调拨")),
                             tt(QStringLiteral("本期调整")), tt(QStringLiteral("期末库存"))};
    std::vector<DataColumnGroupPtr> groups;
    const QList<std::pair<QString, QString>> &pairs = figurePairs();
    for (int i = 0; i < pairs.size(); ++i)
        groups.push_back(DataColumnGroup::make(titles[i], QStringList{pairs[i].first, pairs[i].second}));
    return groups;
}

double GoodsJxcListForm::totalOf(const Json &sums, const QString &field)
{
    const QList<std::pair<QString, QString>> &pairs = figurePairs();
    // The closing totals are not read from the answer but added up from the other five pairs, with
    // their signs: for "final_qty", sums of 100, 40, -30, 0 and -5 give 105. Any other field goes
    // straight to footerTotal().
    const auto &closing = pairs.last();
    const bool qty = field == closing.first;
    if (!qty && field != closing.second)
        return ReportColumns::footerTotal(sums, field);
    double sum = 0;
    // The bound i + 1 stops short of the last pair, the closing one itself, which must not be
    // counted in its own sum.
    for (int i = 0; i + 1 < pairs.size(); ++i)
        sum += ReportColumns::footerTotal(sums, qty ? pairs[i].first : pairs[i].second);
    return sum;
}

std::pair<QDateTime, QDateTime> GoodsJxcListForm::sentPeriod(const std::optional<QDateTime> &start,
                                                             const std::optional<QDateTime> &end)
{
    // Ends that are set pass unchanged. An open end is fixed at the moment of the call: chosen at
    // 14:30, the period ends at 14:30, and later reloads send that same end once a caller has
    // stored it in the filter.
    return {start.value_or(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), end.value_or(TimeUtils::now())};
}

QString GoodsJxcListForm::detailTitle(const QString &goodsName)
{
    return goodsName + tt(QStringLiteral("进销存详情"));
}

QCoro::Task<FormGridPage> GoodsJxcListForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                           std::optional<bool> ascending)
{
    QList<GoodsJxcListData> records;
    if (m_source.rows) {
        records = co_await m_source.rows(page, pageSize);
    } else {
        // The local pointer keeps the model alive if the tab closes during the request. After the
        // wait only locals are used, so no check of the form is needed.
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        // "q" goes with every page, an empty search included.
        records = co_await model->getGoodsJxcList(
            std::nullopt, page, pageSize,
            {.searchStr = searchText(), .gridSortField = std::move(sortField), .gridSortAsc = ascending});
    }
    // The complete record goes into each row, not just the fields with a column, because openRow()
    // rebuilds the record from the row.
    QList<Json> rows;
    rows.reserve(records.size());
    for (const GoodsJxcListData &r : std::as_const(records))
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> GoodsJxcListForm::loadTotals()
{
    if (m_source.sums)
        co_return m_source.sums();
    // The sums are asked with the same search text as the pages, so the footer covers the goods
    // that the list finds.
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    // A failure answers an empty object: every total 0 until the next reload.
    co_return co_await model->getGoodsJxcListSum(std::nullopt, searchText());
}

void GoodsJxcListForm::setUpReportGrid(FormGrid::Params &p)
{
    // The grid keeps the callback below, so it holds the form weakly and answers 0 once the form
    // is gone.
    const QPointer<GoodsJxcListForm> self(this);
    p.columnGroups = std::make_shared<std::vector<DataColumnGroupPtr>>(m_groups);
    // The totals are looked up at each call and not captured, so sums that arrive after the grid
    // was made show without setting it up again.
    p.columnTotalCallback = [self](const DataColumn &c) -> double {
        return self ? totalOf(self->totals(), c.field) : 0;
    };
}

void GoodsJxcListForm::redraw()
{
    // The dates come from the filter and not from the picker's last choice. The detail form writes
    // to the same filter, so a period chosen there appears here with the next redraw. The check
    // covers a redraw that comes before addPicker() has run.
    if (m_picker)
        m_picker->setRange(filter().begDate, filter().endDate);
    ReportFormBase::redraw();
}

void GoodsJxcListForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    // Cells of the grid's own system columns do not open the detail; a call without a column
    // stands for the row as a whole and does.
    if (!row || (column && column->sys))
        return;
    // The whole row, hidden keys and all, is the detail's record.
    Result<GoodsJxcListData> record = GoodsJxcListData::fromJson(gridRowMap(*row));
    if (!record)
        return;
    // The name is copied out before the next statement moves the record away; in the other order
    // the title could lose it.
    const auto title = [name = record->goodsName.value_or(QString())] { return detailTitle(name); };
    // The detail gets its own copy of the record but the same model, so a later reload here leaves
    // its figures alone while a period chosen there changes this form's filter. The factory
    // already holds both, hence the empty route arguments.
    FormRoutes::inst().newTab([record = std::move(*record),
                               model = m_model] { return new GoodsJxcInfoForm({.record = record, .model = model}); },
                              QStringView(GoodsJxcInfoForm::routeName).toString(), QVariant(), title);
}
