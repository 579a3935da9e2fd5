#include "forms/report/goods/goods_total_info_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_style.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kMark = QStringLiteral("┋");
const QString kMasked = QStringLiteral("***");
constexpr double kFigureSize = 13;
constexpr double kValueSize = 15;
constexpr int kPurchaseGap = 40;
constexpr int kSaleGap = 20;

constexpr const char *kQty = "qty";
constexpr const char *kDualQty = "dual_qty";
constexpr const char *kPrice = "price";
constexpr const char *kTotal = "total";
constexpr const char *kBackQty = "back_qty";
constexpr const char *kBackTotal = "back_total";
constexpr const char *kProfit = "profit";

// The figures of the header in their order: which figure and its label.
QList<std::pair<QString, QString>> figureEntries(bool purchase)
{
    const auto entry = [](const char *key, const QString &label) { return std::pair{QString::fromLatin1(key), label}; };
    QList<std::pair<QString, QString>> entries{
        entry(kQty, purchase ? tt(QStringLiteral("进货数量")) : tt(QStringLiteral("销售数量")))};
    if (Firm::cfg().dualUnit)
        entries.append(entry(kDualQty, tt(QStringLiteral("副单位数"))));
    entries.append({entry(kPrice, purchase ? tt(QStringLiteral("进货均价")) : tt(QStringLiteral("销售均价"))),
                    entry(kTotal, purchase ? tt(QStringLiteral("进货总额")) : tt(QStringLiteral("销售总额"))),
                    entry(kBackQty, tt(QStringLiteral("退货数量"))),
                    entry(kBackTotal, tt(QStringLiteral("退货金额")))});
    if (!purchase)
        entries.append(entry(kProfit, tt(QStringLiteral("销售利润"))));
    return entries;
}

} // namespace

GoodsTotalInfoForm::Summary GoodsTotalInfoForm::Summary::of(const GoodsPurInfoData &d)
{
    return Summary{.qty = d.purQty,
                   .dualQty = d.purDualQty,
                   .price = d.price,
                   .total = d.purTotal,
                   .backQty = d.backQty,
                   .backDualQty = d.backDualQty,
                   .backTotal = d.backTotal};
}

GoodsTotalInfoForm::Summary GoodsTotalInfoForm::Summary::of(const GoodsSaleInfoData &d)
{
    return Summary{.qty = d.saleQty,
                   .dualQty = d.saleDualQty,
                   .price = d.price,
                   .total = d.saleTotal,
                   .backQty = d.backQty,
                   .backDualQty = d.backDualQty,
                   .backTotal = d.backTotal,
                   .profit = d.profit};
}

GoodsTotalInfoForm::GoodsTotalInfoForm(Args args, QWidget *parent)
    : ListFormBase(Setup{.prefix = QStringLiteral("goodsTotalInfo"),
                         .gridKey = kGridKey,
                         .pageSize = 50,
                         .actionColumns = {ActionColumn::number}},
                   parent),
      m_args(std::move(args)), m_purchase(m_args.totalType == QStringLiteral("进货"))
{
    setObjectName(QStringLiteral("goodsTotalInfoForm"));
    // Opened without a report (the dashboard): a filter of its own with no period and no conditions.
    if (!m_args.model)
        m_args.model = std::make_shared<GoodsTotalModel>();
    m_tabCols = columns(m_purchase);
    layout()->addWidget(buildHeader());
    loadSummary(); // not awaited; independent of the grid's pages
}

GoodsTotalInfoForm::~GoodsTotalInfoForm() = default;

QWidget *GoodsTotalInfoForm::buildHeader()
{
    const ThemeData &theme = currentTheme();
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("goodsTotalInfoHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *picture = new GoodsImageWidget(
        {.url = m_args.photo.value_or(QString()), .size = kImageSize, .suffix = kGoodsThumbSuffix});
    picture->setObjectName(QStringLiteral("goodsTotalInfoImage"));
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto *goods = new QWidget(header);
    auto *goodsColumn = new QVBoxLayout(goods);
    goodsColumn->setContentsMargins(0, 0, 0, 0);
    goodsColumn->setSpacing(4);
    goodsColumn->addStretch(1);
    const QString code = m_args.code.value_or(QString());
    if (!code.isEmpty()) {
        QLabel *codeLabel = plainLabel(code, 13, theme.dialog.grey);
        codeLabel->setObjectName(QStringLiteral("goodsTotalInfoCode"));
        goodsColumn->addWidget(codeLabel);
    }
    QLabel *name = plainLabel(m_args.name.value_or(QString()), 15, QColor(), QFont::Bold);
    name->setObjectName(QStringLiteral("goodsTotalInfoName"));
    goodsColumn->addWidget(name);
    goodsColumn->addStretch(1);
    row->addWidget(goods, 1);

    auto *figures = new QWidget(header);
    figures->setObjectName(QStringLiteral("goodsTotalInfoFigures"));
    auto *figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(m_purchase ? kPurchaseGap : kSaleGap);
    const QList<MarkerText> markers{MarkerText(kMark, RichTextStyle{kValueSize, QFont::Bold, std::nullopt})};
    for (const auto &[key, label] : figureEntries(m_purchase)) {
        Figure f{key, label, nullptr};
        f.text = new SuperRichText(markers, kMark + figureValue(key) + kMark + QLatin1Char('\n') + label,
                                   SuperRichText::Options{.style = RichTextStyle{kFigureSize, std::nullopt, std::nullopt},
                                                          .textAlign = Qt::AlignHCenter,
                                                          .softWrap = true},
                                   figures);
        f.text->setObjectName(QStringLiteral("goodsTotalInfoFigure_") + key);
        figureRow->addWidget(f.text, 0, Qt::AlignVCenter);
        m_figures.append(f);
    }
    row->addWidget(figures, 0, Qt::AlignVCenter);
    return header;
}

// A figure's value as the header writes it; every value is 0 while there is no summary.
QString GoodsTotalInfoForm::figureValue(const QString &key) const
{
    const Summary s = m_summary.value_or(Summary{});
    // What a user without the cost right may not see: the purchase price and amount, the profit.
    const bool masked = !ReportColumns::costRight() &&
                        (m_purchase ? key == QLatin1String(kPrice) || key == QLatin1String(kTotal)
                                    : key == QLatin1String(kProfit));
    if (masked)
        return kMasked;
    if (key == QLatin1String(kQty))
        return roundToQty(s.qty);
    if (key == QLatin1String(kDualQty))
        return roundToQty(s.dualQty);
    if (key == QLatin1String(kPrice))
        return roundToPrice(s.price);
    if (key == QLatin1String(kTotal))
        return roundToTotal(s.total);
    if (key == QLatin1String(kBackQty))
        return roundToQty(s.backQty);
    if (key == QLatin1String(kBackTotal))
        return roundToTotal(s.backTotal);
    return roundToTotal(s.profit);
}

QStringList GoodsTotalInfoForm::figureTexts() const
{
    QStringList out;
    for (const Figure &f : m_figures)
        out.append(QString(f.text->text()).remove(kMark));
    return out;
}

std::vector<DataColumnPtr> GoodsTotalInfoForm::columns(bool purchase)
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), totalDecimals = int(cfg.decimalTotal);
    // The grid's sort is its own: the pages come in the server's order.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100, local));
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("类型")), QStringLiteral("type_id"), 100, 19, 13});
    type->readOnly = true;
    type->trueSort = local;
    cols.push_back(type);
    cols.push_back(text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 240, local));
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true, local));
    DataColumnPtr dual = decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), qtyDecimals, 100, true, local);
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    cols.push_back(dual);
    DataColumnPtr total = decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local);
    // A purchase amount is a cost; a sales amount is not.
    if (purchase && !costRight())
        maskCost(*total);
    cols.push_back(total);
    if (!purchase) {
        DataColumnPtr profit =
            decimal(QStringLiteral("利润"), QStringLiteral("profit"), totalDecimals, 120, true, local);
        if (!costRight())
            maskCost(*profit);
        cols.push_back(profit);
    }
    return cols;
}

double GoodsTotalInfoForm::footerTotal(const std::optional<Summary> &s, const QString &field)
{
    if (!s)
        return 0;
    if (field == QLatin1String(kQty))
        return s->qty - s->backQty;
    if (field == QLatin1String(kDualQty))
        return s->dualQty - s->backDualQty;
    if (field == QLatin1String(kTotal))
        return s->total - s->backTotal;
    if (field == QLatin1String(kProfit))
        return s->profit;
    return 0;
}

void GoodsTotalInfoForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<GoodsTotalInfoForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = [self](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<FormGridPage> {
        if (!self)
            co_return FormGridPage(QList<Json>());
        co_return co_await self->loadPage(page, size);
    };
    p.columnTotalCallback = [self](const DataColumn &c) -> double {
        return self ? footerTotal(self->m_summary, c.field) : 0;
    };
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            self->openBill(row);
    });
}

QCoro::Task<void> GoodsTotalInfoForm::loadSummary()
{
    const Alive alive = m_life.watch();
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    std::optional<Summary> summary;
    if (m_purchase) {
        if (const std::optional<GoodsPurInfoData> d = co_await model->getGoodsPurchaseInfo(m_args.goodsId))
            summary = Summary::of(*d);
    } else if (const std::optional<GoodsSaleInfoData> d = co_await model->getGoodsSaleInfo(m_args.goodsId)) {
        summary = Summary::of(*d);
    }
    // A tab closed meanwhile takes no answer.
    if (!alive)
        co_return;
    m_summary = summary;
    redraw();
}

QCoro::Task<FormGridPage> GoodsTotalInfoForm::loadPage(int page, int pageSize)
{
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    const qint64 goodsId = m_args.goodsId;
    QList<Json> rows;
    if (m_purchase) {
        for (const GoodsPurHistoryData &r : co_await model->getGoodsPurchaseHistory(goodsId, page, pageSize))
            rows.append(r.toJson());
    } else {
        for (const GoodsSaleHistoryData &r : co_await model->getGoodsSaleHistory(goodsId, page, pageSize))
            rows.append(r.toJson());
    }
    co_return FormGridPage(std::move(rows));
}

void GoodsTotalInfoForm::openBill(const DataRowPtr &row)
{
    const std::optional<qint64> billId = gridRowInt(row, QStringLiteral("id"));
    const qint64 type = gridRowInt(row, QStringLiteral("type_id")).value_or(0);
    if (!billId)
        return;
    // The rows loaded now, in the grid's order, so that the bill form steps through exactly them.
    BillList list = ReportDrill::stepList(m_gridCtrl->rows(), QStringLiteral("id"), QStringLiteral("type_id"), false);
    FormRoutes::inst().goBillForm(type, {.billId = *billId, .nextBillList = std::move(list)});
}

void GoodsTotalInfoForm::redraw()
{
    for (const Figure &f : m_figures)
        f.text->setText(kMark + figureValue(f.key) + kMark + QLatin1Char('\n') + f.label);
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        // The footer reads the summary again.
        g->layoutState().updateTotals = true;
        g->notifyListeners();
    }
}
