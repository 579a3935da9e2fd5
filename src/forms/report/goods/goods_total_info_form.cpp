/*
 * Fills a goods' detail tab from two independent requests to one model: a summary for the header
 * figures and the footer, and pages of history for the grid. Whether the tab shows purchases or
 * sales is settled once in the constructor and then picks the requests, the labels and the
 * masking. Both kinds of summary answer are turned into the same Summary, so the header and footer
 * code need not know which one came. String keys tie the parts together: the header is built from
 * a list of keys, and figureValue and footerTotal look the values up by key. When the summary
 * arrives it is stored and the form is redrawn.
 */
#include "forms/report/goods/goods_total_info_form.h"

#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/route/route_args.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>

namespace {

const QString kMasked = QStringLiteral("***");
constexpr int kPurchaseGap = 40;
constexpr int kSaleGap = 20;

// These keys name the header figures, and footerTotal also compares grid column fields with kQty,
// kDualQty, kTotal and kProfit. A key that no longer equals its column's field would turn that
// column's footer total into 0.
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
    // Purchases end with 5 figures, or 6 with the dual unit; sales have the profit as well, so 6
    // or 7.
    if (!purchase)
        entries.append(entry(kProfit, tt(QStringLiteral("销售利润"))));
    return entries;
}

} // namespace

// A purchase answer sets no profit here, so that member keeps its default of 0.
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

// Checks the entries one after another and returns the first error. The model is left null, which
// the constructor takes as the sign to create one.
Result<GoodsTotalInfoForm::Args> GoodsTotalInfoForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> totalType = routeRequiredText(map, QStringLiteral("totalType"));
    if (!totalType)
        return totalType.error();
    args.totalType = *totalType;
    const Result<qint64> goodsId = routeRequiredInt(map, QStringLiteral("goodsId"));
    if (!goodsId)
        return goodsId.error();
    args.goodsId = *goodsId;
    // A missing or null entry is allowed and gives an empty optional, but a value of another type
    // is an error and is not converted: the number 12 under "code" is refused, not read as "12".
    const auto text = [&map](const char *key) -> Result<std::optional<QString>> {
        const QVariant v = map.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return std::optional<QString>();
        if (v.metaType() != QMetaType::fromType<QString>())
            return Error{QStringLiteral("\"") + QLatin1String(key) + QStringLiteral("\" is no text")};
        return std::optional<QString>(v.toString());
    };
    // Each key is paired with the address of the member it fills, so the three optional texts
    // share one check.
    for (const auto &[key, out] : {std::pair{"name", &args.name}, {"code", &args.code}, {"photo", &args.photo}}) {
        Result<std::optional<QString>> value = text(key);
        if (!value)
            return value.error();
        *out = *value;
    }
    return args;
}

// m_purchase is read from m_args, not from the parameter, whose contents have been moved out by
// then. This relies on m_args being declared before m_purchase in the class.
GoodsTotalInfoForm::GoodsTotalInfoForm(Args args, QWidget *parent)
    : ReportDetailForm(Setup{.prefix = QStringLiteral("goodsTotalInfo"),
                             .gridKey = kGridKey,
                             .pageSize = 50,
                             .actionColumns = {ActionColumn::number}},
                       Detail{.summaryFooter = true}, parent),
      m_args(std::move(args)), m_purchase(m_args.totalType == QStringLiteral("进货"))
{
    setObjectName(QStringLiteral("goodsTotalInfoForm"));
    // Opened without a report (the dashboard): a filter of its own with no period and no conditions.
    if (!m_args.model)
        m_args.model = std::make_shared<GoodsTotalModel>();
    m_tabCols = columns(m_purchase);
    buildHeader();
    // The task runs at once up to its first suspension and ends in redraw(), so the columns, the
    // header and the model must be in place before this call.
    loadSummary(); // not awaited; independent of the grid's pages
}

GoodsTotalInfoForm::~GoodsTotalInfoForm() = default;

void GoodsTotalInfoForm::buildHeader()
{
    QHBoxLayout *row = addHeader({.picture = m_args.photo.value_or(QString()),
                                  .line = m_args.code.value_or(QString()),
                                  .lineName = QStringLiteral("Code"),
                                  .name = m_args.name.value_or(QString()),
                                  .stretch = 1});
    // The figures get a container and layout of their own, so their spacing and zero margins do
    // not affect the picture and texts in the header row.
    auto *figures = new QWidget(row->parentWidget());
    figures->setObjectName(QStringLiteral("goodsTotalInfoFigures"));
    auto *figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(m_purchase ? kPurchaseGap : kSaleGap);
    // Only the key and label are set here; the value comes from figureValue, so each key in the
    // list needs a branch there.
    for (const auto &[key, label] : figureEntries(m_purchase))
        figureRow->addWidget(addFigure(key, label, figures), 0, Qt::AlignVCenter);
    row->addWidget(figures, 0, Qt::AlignVCenter);
}

// A figure's value as the header writes it; every value is 0 while there is no summary.
QString GoodsTotalInfoForm::figureValue(const QString &key) const
{
    const Summary s = m_summary.value_or(Summary{});
    // What a user without the cost right may not see: the purchase price and amount, the profit.
    const bool masked =
        !UserRights::viewCostPrice() &&
        (m_purchase ? key == QLatin1String(kPrice) || key == QLatin1String(kTotal) : key == QLatin1String(kProfit));
    // The mask is returned before any value is looked at, so it also appears while there is no
    // summary yet.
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
    // Profit is what remains: any key not matched above ends here, so a new figure needs its own
    // branch before this line.
    return roundToTotal(s.profit);
}

std::vector<DataColumnPtr> GoodsTotalInfoForm::columns(bool purchase)
{
    // A purchase amount is a cost; a sales amount is not.
    return historyColumns({.dualTitle = QStringLiteral("副单位"), .totalIsCost = purchase, .profit = !purchase});
}

// The header lists returns apart, whereas the footer takes them off: with qty 120 and backQty 20
// the quantity column totals 100. Profit is passed on as the answer gives it, and a field without
// a branch, such as the price, totals 0.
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

// The footer reads the summary and not the loaded rows, so it stays the same from page to page.
double GoodsTotalInfoForm::summaryTotal(const QString &field) const
{
    return footerTotal(m_summary, field);
}

QCoro::Task<void> GoodsTotalInfoForm::loadSummary()
{
    // Both locals are taken before the first suspension: alive to learn afterwards whether the
    // form still exists, and the model pointer to keep the model alive while the request runs,
    // even if the tab closes.
    const Alive alive = m_life.watch();
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    std::optional<Summary> summary;
    if (m_purchase) {
        // An empty answer leaves the local summary unset. The result is kept in a local because
        // members may be touched only after the alive check below.
        if (const std::optional<GoodsPurInfoData> d = co_await model->getGoodsPurchaseInfo(m_args.goodsId))
            summary = Summary::of(*d);
    } else if (const std::optional<GoodsSaleInfoData> d = co_await model->getGoodsSaleInfo(m_args.goodsId)) {
        summary = Summary::of(*d);
    }
    // A tab closed meanwhile takes no answer.
    if (!alive)
        co_return;
    // Assigned even when empty, so after a failed request the figures and the footer stay at 0.
    m_summary = summary;
    redraw();
}

QCoro::Task<FormGridPage> GoodsTotalInfoForm::loadPage(int page, int pageSize)
{
    // The model and the goods id are copied to locals before the request. After it resumes, only
    // locals are used, so no check for a closed tab is needed here.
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
