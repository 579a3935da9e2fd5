#include "forms/report/customer/cust_total_info_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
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
constexpr double kFigureSize = 13;
constexpr double kValueSize = 15;
constexpr int kFigureWidth = 110;

// The figures of the header, in their order: the summary's key and its label.
struct FigureEntry
{
    const char *key;
    QString label;
};
constexpr const char *kSaleQty = "sale_qty";
constexpr const char *kSaleDualQty = "sale_dual_qty";
constexpr const char *kPrice = "price";
constexpr const char *kSaleTotal = "sale_total";
constexpr const char *kBackQty = "back_qty";
constexpr const char *kBackTotal = "back_total";
constexpr const char *kProfit = "profit";

QList<FigureEntry> figureEntries()
{
    QList<FigureEntry> entries{{kSaleQty, tt(QStringLiteral("销售数量"))}};
    if (Firm::cfg().dualUnit)
        entries.append({kSaleDualQty, tt(QStringLiteral("副单位数"))});
    entries.append({{kPrice, tt(QStringLiteral("销售均价"))},
                  {kSaleTotal, tt(QStringLiteral("销售总额"))},
                  {kBackQty, tt(QStringLiteral("退货数量"))},
                  {kBackTotal, tt(QStringLiteral("退货金额"))},
                  {kProfit, tt(QStringLiteral("销售利润"))}});
    return entries;
}

// A figure's value as the header writes it; every value is 0 while there is no summary.
QString figureValue(const QString &key, const std::optional<CustSaleInfoData> &s)
{
    const auto v = [&s](double CustSaleInfoData::*member) { return s ? (*s).*member : 0.0; };
    if (key == QLatin1String(kSaleQty))
        return roundToQty(v(&CustSaleInfoData::saleQty));
    if (key == QLatin1String(kSaleDualQty))
        return roundToQty(v(&CustSaleInfoData::saleDualQty));
    if (key == QLatin1String(kPrice))
        return roundToPrice(v(&CustSaleInfoData::price));
    if (key == QLatin1String(kSaleTotal))
        return roundToTotal(v(&CustSaleInfoData::saleTotal));
    if (key == QLatin1String(kBackQty))
        return roundToQty(v(&CustSaleInfoData::backQty));
    if (key == QLatin1String(kBackTotal))
        return roundToTotal(v(&CustSaleInfoData::backTotal));
    return roundToTotal(v(&CustSaleInfoData::profit), {.mask = !ReportColumns::costRight()});
}

QString figureText(const QString &key, const QString &label, const std::optional<CustSaleInfoData> &s)
{
    return kMark + figureValue(key, s) + kMark + QLatin1Char('\n') + label;
}

} // namespace

CustTotalInfoForm::CustTotalInfoForm(Args args, QWidget *parent)
    : ListFormBase(Setup{.prefix = QStringLiteral("custTotalInfo"),
                         .gridKey = kGridKey,
                         .pageSize = 50,
                         .actionColumns = {ActionColumn::number}},
                   parent),
      m_args(std::move(args))
{
    setObjectName(QStringLiteral("custTotalInfoForm"));
    ERP_ASSERT(m_args.model, m_args.model = std::make_shared<CustTotalModel>());
    m_tabCols = columns();
    layout()->addWidget(buildHeader());
    loadSummary(); // not awaited; independent of the grid's pages
}

CustTotalInfoForm::~CustTotalInfoForm() = default;

QWidget *CustTotalInfoForm::buildHeader()
{
    const ThemeData &theme = currentTheme();
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("custTotalInfoHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *picture = new GoodsImageWidget({.url = m_args.img, .size = kImageSize, .suffix = kGoodsThumbSuffix});
    picture->setObjectName(QStringLiteral("custTotalInfoImage"));
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto *who = new QWidget(header);
    auto *whoColumn = new QVBoxLayout(who);
    whoColumn->setContentsMargins(0, 0, 0, 0);
    whoColumn->setSpacing(4);
    whoColumn->addStretch(1);
    if (!m_args.tel.isEmpty()) {
        QLabel *tel = plainLabel(m_args.tel, 13, theme.dialog.grey);
        tel->setObjectName(QStringLiteral("custTotalInfoTel"));
        whoColumn->addWidget(tel);
    }
    QLabel *name = plainLabel(m_args.name, 15, QColor(), QFont::Bold);
    name->setObjectName(QStringLiteral("custTotalInfoName"));
    whoColumn->addWidget(name);
    whoColumn->addStretch(1);
    row->addWidget(who);
    row->addSpacing(20);

    const QList<MarkerText> markers{MarkerText(kMark, RichTextStyle{kValueSize, QFont::Bold, std::nullopt})};
    for (const FigureEntry &entry : figureEntries()) {
        const QString key = QString::fromLatin1(entry.key);
        Figure f{entry.label, nullptr};
        f.text = new SuperRichText(markers, figureText(key, f.label, m_summary),
                                   SuperRichText::Options{.style = RichTextStyle{kFigureSize, std::nullopt, std::nullopt},
                                                          .textAlign = Qt::AlignHCenter,
                                                          .softWrap = true},
                                   header);
        f.text->setObjectName(QStringLiteral("custTotalInfoFigure_") + key);
        f.text->setProperty("figureKey", key);
        f.text->setMinimumWidth(kFigureWidth);
        row->addWidget(f.text, 0, Qt::AlignVCenter);
        m_figures.append(f);
    }
    row->addStretch(1);
    return header;
}

QStringList CustTotalInfoForm::figureTexts() const
{
    QStringList out;
    for (const Figure &f : m_figures)
        out.append(QString(f.text->text()).remove(kMark));
    return out;
}

std::vector<DataColumnPtr> CustTotalInfoForm::columns()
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
    DataColumnPtr dual =
        decimal(QStringLiteral("副单位数"), QStringLiteral("dual_qty"), qtyDecimals, 100, true, local);
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    cols.push_back(dual);
    cols.push_back(decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local));
    DataColumnPtr profit = decimal(QStringLiteral("利润"), QStringLiteral("profit"), totalDecimals, 120, true, local);
    if (!costRight())
        maskCost(*profit);
    cols.push_back(profit);
    return cols;
}

double CustTotalInfoForm::footerTotal(const std::optional<CustSaleInfoData> &s, const QString &field)
{
    if (!s)
        return 0;
    if (field == u"qty")
        return s->saleQty - s->backQty;
    if (field == u"dual_qty")
        return s->saleDualQty - s->backDualQty;
    if (field == u"total")
        return s->saleTotal - s->backTotal;
    if (field == u"profit")
        return s->profit;
    return 0;
}

void CustTotalInfoForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<CustTotalInfoForm> self(this);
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

QCoro::Task<void> CustTotalInfoForm::loadSummary()
{
    const Alive alive = m_life.watch();
    const std::shared_ptr<CustTotalModel> model = m_args.model;
    std::optional<CustSaleInfoData> summary = co_await model->getCustSaleInfo(m_args.tpId);
    // A tab closed meanwhile takes no answer.
    if (!alive)
        co_return;
    m_summary = std::move(summary);
    redraw();
}

QCoro::Task<FormGridPage> CustTotalInfoForm::loadPage(int page, int pageSize)
{
    const std::shared_ptr<CustTotalModel> model = m_args.model;
    const QList<CustSaleHistoryData> records = co_await model->getCustSaleHistory(page, pageSize, m_args.tpId);
    QList<Json> rows;
    rows.reserve(records.size());
    for (const CustSaleHistoryData &r : records)
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

void CustTotalInfoForm::openBill(const DataRowPtr &row)
{
    const std::optional<qint64> billId = gridRowInt(row, QStringLiteral("id"));
    const qint64 type = gridRowInt(row, QStringLiteral("type_id")).value_or(0);
    if (!billId)
        return;
    // Every row of the grid, in its order, so that the bill form steps through all of them.
    BillList list = ReportDrill::stepList(m_gridCtrl->rows(), QStringLiteral("id"), QStringLiteral("type_id"), false);
    FormRoutes::inst().goBillForm(type, {.billId = *billId, .nextBillList = std::move(list)});
}

void CustTotalInfoForm::redraw()
{
    for (const Figure &f : m_figures)
        f.text->setText(figureText(f.text->property("figureKey").toString(), f.label, m_summary));
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        // The footer reads the summary again.
        g->layoutState().updateTotals = true;
        g->notifyListeners();
    }
}
