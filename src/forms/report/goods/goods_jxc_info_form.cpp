/*
 * Shows the stock-flow sums of one goods above the paged list of the bills behind them. The period
 * is not kept here but in the filter of the model shared with the opener, so changePeriod() writes
 * it there before it reloads the grid and asks the sums. The header's figures are known only by
 * their place in figureEntries(): buildHeader() hands out the places as keys and figureValue()
 * turns a key back into a number from m_totalItem.
 */
#include "forms/report/goods/goods_jxc_info_form.h"

#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/report_columns.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

constexpr double kLabelSize = 12;
constexpr double kValueSize = 13;
constexpr double kNameSize = 13.6;
constexpr int kFigureWidth = 80;
constexpr int kPeriodCount = 20;

// The header's figures in their order: the label, the record's member, an amount or a quantity.
struct FigureEntry
{
    QString label;
    double GoodsJxcListData::*member; // none: the closing figure, the five others added up
    bool amount;
};

// The order is a contract between buildHeader() and figureValue(), which both go by index: key "5"
// is the sales amount, key "11" the closing amount. The list is made anew at each call, so the
// labels are translated again each time.
QList<FigureEntry> figureEntries()
{
    return {
        {tt(QStringLiteral("上期数量")), &GoodsJxcListData::upQty, false},
        {tt(QStringLiteral("上期金额")), &GoodsJxcListData::upTotal, true},
        {tt(QStringLiteral("本期进货")), &GoodsJxcListData::purQty, false},
        {tt(QStringLiteral("进货金额")), &GoodsJxcListData::purTotal, true},
        {tt(QStringLiteral("本期销售")), &GoodsJxcListData::saleQty, false},
        {tt(QStringLiteral("销售金额")), &GoodsJxcListData::saleTotal, true},
        {tt(QStringLiteral("本期调拨")), &GoodsJxcListData::transQty, false},
        {tt(QStringLiteral("调拨金额")), &GoodsJxcListData::transTotal, true},
        {tt(QStringLiteral("本期调整")), &GoodsJxcListData::adjQty, false},
        {tt(QStringLiteral("调整金额")), &GoodsJxcListData::adjTotal, true},
        {tt(QStringLiteral("期末数量")), nullptr, false},
        {tt(QStringLiteral("期末金额")), nullptr, true},
    };
}

// The movements are added with their own sign and nothing is subtracted, so outgoing goods lower
// the closing figure only when they come as negative numbers: opening 10, purchases 5, sales -3,
// transfers 0 and adjustments 1 close at 13.
double entryValue(const FigureEntry &entry, const GoodsJxcListData &r)
{
    if (entry.member)
        return r.*entry.member;
    // The record's own closing figures are never shown.
    return entry.amount ? r.upTotal + r.purTotal + r.saleTotal + r.transTotal + r.adjTotal
                        : r.upQty + r.purQty + r.saleQty + r.transQty + r.adjQty;
}

} // namespace

Result<GoodsJxcInfoForm::Args> GoodsJxcInfoForm::Args::fromVariant(const QVariant &arguments)
{
    // The type is compared exactly instead of letting QVariant convert, so a value that could
    // merely be turned into a map is refused as well.
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the purchase-sale-stock detail takes a map of its record and model")};
    const QVariantMap map = arguments.toMap();
    // A missing key yields an invalid QVariant, whose type matches neither check below, so absence
    // is reported with the same error as a wrong type.
    const QVariant record = map.value(QStringLiteral("record"));
    const QVariant model = map.value(QStringLiteral("model"));
    if (record.metaType() != QMetaType::fromType<GoodsJxcListData>())
        return Error{QStringLiteral("record is no purchase-sale-stock record")};
    // A pointer of the right type may still be null; that is refused too, because the form reads
    // the filter through it while it is being built.
    if (model.metaType() != QMetaType::fromType<std::shared_ptr<GoodsTotalModel>>() ||
        !model.value<std::shared_ptr<GoodsTotalModel>>())
        return Error{QStringLiteral("model is no goods statistics model")};
    return Args{record.value<GoodsJxcListData>(), model.value<std::shared_ptr<GoodsTotalModel>>()};
}

// m_totalItem copies the record from m_args, since args has been moved from by then. This relies
// on m_args being declared before m_totalItem.
GoodsJxcInfoForm::GoodsJxcInfoForm(Args args, QWidget *parent)
    : ReportDetailForm(Setup{.prefix = QStringLiteral("goodsJxcInfo"),
                             .gridKey = kGridKey,
                             .pageSize = kPageSize,
                             .actionColumns = {ActionColumn::number}},
                       Detail{.labelSize = kLabelSize, .valueSize = kValueSize}, parent),
      m_args(std::move(args)), m_totalItem(m_args.record)
{
    setObjectName(QStringLiteral("goodsJxcInfoForm"));
    // The second argument supplies an empty model in place of a missing one. It has to stand
    // before buildHeader(), which dereferences the model for the period.
    ERP_ASSERT(m_args.model, m_args.model = std::make_shared<GoodsTotalModel>());
    m_tabCols = columns();
    buildHeader();
}

GoodsJxcInfoForm::~GoodsJxcInfoForm() = default;

void GoodsJxcInfoForm::buildHeader()
{
    const GoodsJxcListData &r = m_args.record;
    QHBoxLayout *row = addHeader({.picture = r.photo.value_or(QString()),
                                  .line = r.goodsCode.value_or(QString()),
                                  .lineName = QStringLiteral("Code"),
                                  .name = r.goodsName.value_or(QString()),
                                  .nameSize = kNameSize});
    QWidget *header = row->parentWidget();

    const QPointer<GoodsJxcInfoForm> self(this);
    DateScopeCombo::Params period;
    // The picker starts with the shared filter's dates, the period for which the opener fetched
    // its record.
    period.start = m_args.model->drawerData->begDate;
    period.end = m_args.model->drawerData->endDate;
    period.count = kPeriodCount;
    period.type = TimeScopeType::scope;
    period.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        // The task runs on after its handle is dropped; changePeriod() itself checks whether the
        // tab still exists when the answer comes.
        if (self)
            self->changePeriod(std::move(start), std::move(end)); // not awaited
    };
    m_picker = new DateScopeCombo(std::move(period), header);
    m_picker->setObjectName(QStringLiteral("goodsJxcInfoPeriod"));
    row->addWidget(m_picker, 0, Qt::AlignVCenter);

    // The figures go on to a second line where the tab is too narrow for them.
    auto *figures = new QWidget(header);
    figures->setObjectName(QStringLiteral("goodsJxcInfoFigures"));
    auto *flow = new WrapLayout(0, 6, figures);
    flow->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the figures all the width the picker leaves, and that width decides where
    // they wrap.
    row->addWidget(figures, 1);

    const QList<FigureEntry> entries = figureEntries();
    for (int i = 0; i < entries.size(); ++i) {
        SuperRichText *figure = addFigure(QString::number(i), entries[i].label, figures);
        // Equal widths keep the figures of a second line in step with those of the first.
        figure->setFixedWidth(kFigureWidth);
        flow->addWidget(figure);
    }
}

QString GoodsJxcInfoForm::figureValue(const QString &key) const
{
    // The value is taken from m_totalItem and not from the opener's record, so after a period
    // change the same keys give the new sums. Only amounts depend on the cost right, which is
    // asked at each call; quantities are shown to everyone.
    const FigureEntry entry = figureEntries().value(key.toInt());
    const double v = entryValue(entry, m_totalItem);
    // The amounts are stock values at cost.
    return entry.amount ? roundToTotal(v, {.mask = !UserRights::viewCostPrice()}) : roundToQty(v);
}

std::vector<DataColumnPtr> GoodsJxcInfoForm::columns()
{
    // The amount is the stock's value at cost.
    std::vector<DataColumnPtr> cols = historyColumns({.typeWidth = 110, .totalIsCost = true});
    cols.push_back(ReportColumns::text(QStringLiteral("摘要"), QStringLiteral("summary"), 120, false));
    return cols;
}

QCoro::Task<FormGridPage> GoodsJxcInfoForm::loadPage(int page, int pageSize)
{
    // The goods and the model are copied out before the wait, and only these locals are used after
    // it, so a closed tab does no harm. The period is not passed: it travels in the model's
    // filter.
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    const qint64 goodsId = m_args.record.goodsId.value_or(0);
    const QList<GoodsJxcInfoData> records = co_await model->getGoodsJxcHistory(goodsId, page, pageSize);
    QList<Json> rows;
    rows.reserve(records.size());
    for (const GoodsJxcInfoData &r : records)
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<void> GoodsJxcInfoForm::changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    const Alive alive = m_life.watch();
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    // Open ends become real dates here, by the same rule as in the list form, so both forms send
    // the same period for the same choice.
    const auto [from, to] = GoodsJxcListForm::sentPeriod(start, end);
    model->drawerData->begDate = from;
    model->drawerData->endDate = to;
    // The picker then shows the dates really sent, also where the user left an end open.
    m_picker->setRange(from, to);
    m_gridCtrl->buildGridData(true); // not awaited: the sums go out beside the first page
    // Each request keeps its own number. If a second period is chosen before the first answer is
    // back, the first holds 1 while m_sumsAsked is 2, and its sums are dropped even when they
    // arrive last.
    const int asked = ++m_sumsAsked;
    const Json sums = co_await model->getGoodsJxcListSum(m_args.record.goodsId);
    // A tab closed meanwhile, or a later period asked since, takes no answer.
    if (!alive || asked != m_sumsAsked)
        co_return;
    // An empty or unreadable answer reads as a record of zeros.
    Result<GoodsJxcListData> read = GoodsJxcListData::fromJson(sums.is_object() ? sums : Json::object());
    m_totalItem = read ? std::move(*read) : GoodsJxcListData{};
    redraw();
}
