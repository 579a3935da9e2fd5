#include "forms/report/goods/goods_jxc_info_form.h"

#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_style.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kMark = QStringLiteral("┋");
constexpr double kLabelSize = 12;
constexpr double kValueSize = 13;
constexpr double kCodeSize = 13;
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

double figureValue(const FigureEntry &entry, const GoodsJxcListData &r)
{
    if (entry.member)
        return r.*entry.member;
    // The record's own closing figures are never shown.
    return entry.amount ? r.upTotal + r.purTotal + r.saleTotal + r.transTotal + r.adjTotal
                        : r.upQty + r.purQty + r.saleQty + r.transQty + r.adjQty;
}

QString figureText(const FigureEntry &entry, const GoodsJxcListData &r)
{
    const double v = figureValue(entry, r);
    // The amounts are stock values at cost.
    const QString value = entry.amount ? roundToTotal(v, {.mask = !ReportColumns::costRight()}) : roundToQty(v);
    return kMark + value + kMark + QLatin1Char('\n') + entry.label;
}

} // namespace

Result<GoodsJxcInfoForm::Args> GoodsJxcInfoForm::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the purchase-sale-stock detail takes a map of its record and model")};
    const QVariantMap map = arguments.toMap();
    const QVariant record = map.value(QStringLiteral("record"));
    const QVariant model = map.value(QStringLiteral("model"));
    if (record.metaType() != QMetaType::fromType<GoodsJxcListData>())
        return Error{QStringLiteral("record is no purchase-sale-stock record")};
    if (model.metaType() != QMetaType::fromType<std::shared_ptr<GoodsTotalModel>>() ||
        !model.value<std::shared_ptr<GoodsTotalModel>>())
        return Error{QStringLiteral("model is no goods statistics model")};
    return Args{record.value<GoodsJxcListData>(), model.value<std::shared_ptr<GoodsTotalModel>>()};
}

GoodsJxcInfoForm::GoodsJxcInfoForm(Args args, QWidget *parent)
    : ListFormBase(Setup{.prefix = QStringLiteral("goodsJxcInfo"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}},
                   parent),
      m_args(std::move(args)), m_totalItem(m_args.record)
{
    setObjectName(QStringLiteral("goodsJxcInfoForm"));
    ERP_ASSERT(m_args.model, m_args.model = std::make_shared<GoodsTotalModel>());
    m_tabCols = columns();
    layout()->addWidget(buildHeader());
}

GoodsJxcInfoForm::~GoodsJxcInfoForm() = default;

QWidget *GoodsJxcInfoForm::buildHeader()
{
    const ThemeData &theme = currentTheme();
    const GoodsJxcListData &r = m_args.record;
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("goodsJxcInfoHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *picture =
        new GoodsImageWidget({.url = r.photo.value_or(QString()), .size = kImageSize, .suffix = kGoodsThumbSuffix});
    picture->setObjectName(QStringLiteral("goodsJxcInfoImage"));
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto *who = new QWidget(header);
    auto *whoColumn = new QVBoxLayout(who);
    whoColumn->setContentsMargins(0, 0, 0, 0);
    whoColumn->setSpacing(4);
    whoColumn->addStretch(1);
    const QString code = r.goodsCode.value_or(QString());
    if (!code.isEmpty()) {
        QLabel *codeLabel = plainLabel(code, kCodeSize, theme.dialog.grey);
        codeLabel->setObjectName(QStringLiteral("goodsJxcInfoCode"));
        whoColumn->addWidget(codeLabel);
    }
    QLabel *name = plainLabel(r.goodsName.value_or(QString()), kNameSize, QColor(), QFont::Bold);
    name->setObjectName(QStringLiteral("goodsJxcInfoName"));
    whoColumn->addWidget(name);
    whoColumn->addStretch(1);
    row->addWidget(who);

    const QPointer<GoodsJxcInfoForm> self(this);
    DateScopeCombo::Params period;
    period.start = m_args.model->drawerData->begDate;
    period.end = m_args.model->drawerData->endDate;
    period.count = kPeriodCount;
    period.type = TimeScopeType::scope;
    period.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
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
    row->addWidget(figures, 1);

    const QList<MarkerText> markers{MarkerText(kMark, RichTextStyle{kValueSize, QFont::Bold, std::nullopt})};
    const QList<FigureEntry> entries = figureEntries();
    for (const FigureEntry &entry : entries) {
        Figure f{int(m_figures.size()), nullptr};
        f.text =
            new SuperRichText(markers, figureText(entry, m_totalItem),
                              SuperRichText::Options{.style = RichTextStyle{kLabelSize, std::nullopt, std::nullopt},
                                                     .textAlign = Qt::AlignHCenter,
                                                     .softWrap = true},
                              figures);
        f.text->setObjectName(QStringLiteral("goodsJxcInfoFigure_%1").arg(f.index));
        f.text->setFixedWidth(kFigureWidth);
        flow->addWidget(f.text);
        m_figures.append(f);
    }
    return header;
}

QStringList GoodsJxcInfoForm::figureTexts() const
{
    QStringList out;
    for (const Figure &f : m_figures)
        out.append(QString(f.text->text()).remove(kMark));
    return out;
}

std::vector<DataColumnPtr> GoodsJxcInfoForm::columns()
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), totalDecimals = int(cfg.decimalTotal);
    // The history comes in the server's order: a title click sorts the loaded rows.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100, local));
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("类型")), QStringLiteral("type_id"), 110, 19, 13});
    type->readOnly = true;
    type->trueSort = local;
    cols.push_back(type);
    cols.push_back(text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 240, local));
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true, local));
    DataColumnPtr total = decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local);
    if (!costRight())
        maskCost(*total);
    cols.push_back(total);
    cols.push_back(text(QStringLiteral("摘要"), QStringLiteral("summary"), 120, local));
    return cols;
}

void GoodsJxcInfoForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<GoodsJxcInfoForm> self(this);
    // No total callback: the totals row adds up the loaded rows.
    p.showSumFooter = true;
    p.loadGridData = [self](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<FormGridPage> {
        if (!self)
            co_return FormGridPage(QList<Json>());
        co_return co_await self->loadPage(page, size);
    };
    p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
        if (self && row && !(column && column->sys))
            self->openBill(row);
    };
}

QCoro::Task<FormGridPage> GoodsJxcInfoForm::loadPage(int page, int pageSize)
{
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
    const auto [from, to] = GoodsJxcListForm::sentPeriod(start, end);
    model->drawerData->begDate = from;
    model->drawerData->endDate = to;
    m_picker->setRange(from, to);
    m_gridCtrl->buildGridData(true); // not awaited: the sums go out beside the first page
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

void GoodsJxcInfoForm::openBill(const DataRowPtr &row)
{
    const std::optional<qint64> billId = gridRowInt(row, QStringLiteral("id"));
    const qint64 type = gridRowInt(row, QStringLiteral("type_id")).value_or(0);
    if (!billId)
        return;
    // The rows loaded now, in the grid's order, are the bills the form steps through.
    BillList list = ReportDrill::stepList(m_gridCtrl->rows(), QStringLiteral("id"), QStringLiteral("type_id"), false);
    FormRoutes::inst().goBillForm(type, {.billId = *billId, .nextBillList = std::move(list)});
}

void GoodsJxcInfoForm::redraw()
{
    const QList<FigureEntry> entries = figureEntries();
    for (const Figure &f : m_figures)
        f.text->setText(figureText(entries[f.index], m_totalItem));
}
