/*
 * Lists bill lines page by page, with rows and footer asked under one shared set of choices. The
 * constructor hands the base class a finished column list, then appends a row with two switches
 * and a row with five search boxes. A switch or a search writes its value into a member and calls
 * reload(); loadReportPage() and loadTotals() read those same members, so page and footer describe
 * the same lines. Callbacks hold the form through a QPointer, while the two requests hold the
 * model through a shared pointer and leave the form alone after waiting.
 */
#include "forms/report/bill/jxc_detail_total_form.h"

#include "forms/report/bill/detail_report_parts.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill_total_model.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/translate.h"
#include "widgets/check/check_box_list.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// trcheck: shown
const QString kTitle = QStringLiteral("进销存明细表");
constexpr qreal kLabelSize = 13;

// The colours of the coded words of a line.
struct WordColors
{
    // fromRgba() reads 0xAARRGGBB, so the leading FF makes the colour opaque; without it the alpha
    // would be 0.
    QColor gift = QColor::fromRgba(0xFF4CAF50);     // green
    QColor exchange = QColor::fromRgba(0xFFE91E63); // pink
    QColor service = QColor::fromRgba(0xFF2196F3);  // blue
    QColor kit = QColor::fromRgba(0xFFFFC107);      // amber
    QColor transfer = QColor::fromRgba(0xFF009688); // teal
};
// trcheck: end

QString configText(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

QString specTypeName()
{
    // With no configuration the name is empty; without this test a null Firm::config would be
    // dereferenced. The next two helpers keep the same rule.
    return Firm::config ? configText(Firm::config->specTypeName.optional()) : QString();
}

QString colorTypeName()
{
    return Firm::config ? configText(Firm::config->colorTypeName.optional()) : QString();
}

QString sizeTypeName()
{
    return Firm::config ? configText(Firm::config->sizeTypeName.optional()) : QString();
}

// Changes the column in place and hands the same pointer back, so it can wrap a column maker
// inside a list. The flag is turned round: atStart false sets hide to true.
DataColumnPtr shown(DataColumnPtr c, bool atStart)
{
    c->hide = !atStart;
    return c;
}

DataColumnPtr dateTimeColumn(const QString &title, const QString &field)
{
    return shown(ReportColumns::make(title, field, DataColumnType::dateTime(), 130), false);
}

// A setting the line reports read as "all" when it is at its all value.
std::optional<int> unlessAll(int choice, int all)
{
    // Relies on the all value being the highest index of its switch. With all = 3, choices 0, 1
    // and 2 are passed on and 3 becomes nullopt. 0 is a real choice, so it must not be taken for
    // no choice.
    return choice < all ? std::optional<int>(choice) : std::nullopt;
}

} // namespace

JxcDetailTotalForm::JxcDetailTotalForm() : JxcDetailTotalForm(std::make_shared<BillTotalModel>())
{
}

// The base is built before the members of this class, so columns() is static and needs nothing of
// the form. The two rows are added in the body because they use the switch values and the arrays,
// which are initialised by then.
JxcDetailTotalForm::JxcDetailTotalForm(std::shared_ptr<BillTotalModel> model)
    : BillLineReportForm({.prefix = QStringLiteral("jxcDetail"),
                          .gridKey = kGridKey,
                          .filterKey = kFilterKey,
                          .module = kModule,
                          .title = kTitle,
                          .typeField = QStringLiteral("type_id"),
                          .columns = columns()},
                         std::move(model))
{
    setObjectName(QStringLiteral("JxcDetailTotalForm"));
    addSwitchRow();
    addSearchRow();
}

JxcDetailTotalForm::~JxcDetailTotalForm() = default;

// trcheck: shown
std::vector<DataColumnPtr> JxcDetailTotalForm::columns()
{
    using namespace ReportColumns;
    const int qty = BillMath::qtyDecimals();
    const int price = BillMath::priceDecimals();
    const int total = BillMath::totalDecimals();
    const int discount = BillMath::discountDecimals();
    const WordColors colors;

    // The status number alone does not name a state: the word also depends on the row's bill type
    // and source, read from the same row with 0 where one is missing. The colour is chosen from
    // status and source, without the type.
    DataColumnPtr status = DetailReport::wordColumn(
        QStringLiteral("业务状态"), QStringLiteral("status"), 70, [](const DataRow &row, qint64 value) {
            const qint64 source = gridRowInt(row, QStringLiteral("source")).value_or(0);
            return DetailReport::Word{
                BS::getText(gridRowInt(row, QStringLiteral("type_id")).value_or(0), source, int(value)),
                QColor::fromRgba(BS::stateColor(value, source)), true};
        });
    // colors is captured by value because the callback outlives columns(). Codes 1 and 2 are the
    // ones the first switch sends; anything else, 0 included, gets the plain word and no colour of
    // its own.
    DataColumnPtr cartState = DetailReport::wordColumn(
        QStringLiteral("业务"), QStringLiteral("cart_state"), 60, [colors](const DataRow &, qint64 value) {
            switch (value) {
            case 1:
                return DetailReport::Word{tt(QStringLiteral("赠送")), colors.gift};
            case 2:
                return DetailReport::Word{tt(QStringLiteral("退换")), colors.exchange};
            default:
                return DetailReport::Word{tt(QStringLiteral("普通")), std::nullopt};
            }
        });
    DataColumnPtr goodsType = DetailReport::wordColumn(
        QStringLiteral("性质"), QStringLiteral("goods_type"), 60, [colors](const DataRow &, qint64 value) {
            switch (value) {
            case 1:
                return DetailReport::Word{tt(QStringLiteral("服务")), colors.service};
            case 2:
                return DetailReport::Word{tt(QStringLiteral("套件")), colors.kit};
            case 3:
                return DetailReport::Word{tt(QStringLiteral("调入")), colors.transfer};
            default:
                return DetailReport::Word{tt(QStringLiteral("货品")), std::nullopt};
            }
        });

    DataColumnPtr partner = shown(text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 120), false);
    partner->toolTip = tt(QStringLiteral("客户/供应商"));

    std::vector<DataColumnPtr> cols{
        billTypeColumn({.title = tt(QStringLiteral("单据")), .field = QStringLiteral("type_id"), .width = 95}),
        status,
        text(QStringLiteral("单据号"), QStringLiteral("bill_code"), 120),
        make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100),
        shown(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 80), false),
        partner,
        text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80),
        shown(text(QStringLiteral("扩展仓库"), QStringLiteral("whse_ex_name"), 80), false),
        shown(text(QStringLiteral("业务员"), QStringLiteral("owner_name"), 80), false),
        dateTimeColumn(QStringLiteral("创建时间"), QStringLiteral("create_time")),
        dateTimeColumn(QStringLiteral("下单时间"), QStringLiteral("account_time")),
        dateTimeColumn(QStringLiteral("发货时间"), QStringLiteral("send_time")),
        cartState,
        goodsType,
    };
    // front() is the bill type column, so that column must stay first in the list; another one
    // placed before it would receive trueSort instead.
    cols.front()->trueSort = true;
    for (DataColumnPtr &c : goodsFieldColumns({.hidden = false, .photoHidden = true}))
        cols.push_back(std::move(c));

    // The SKU titles are the firm's own names, shown as the settings give them.
    const auto skuColumn = [](const QString &title, const QString &field, bool atStart) {
        // make() gets an empty title and the name is assigned afterwards, so nothing make() does
        // with a title can alter the firm's own word.
        DataColumnPtr c = make(QString(), field, DataColumnType::text(), 80);
        c->title = title;
        c->hide = !atStart;
        return c;
    };
    // Cost and profit are kept in variables so that they can be masked before they join the list.
    // The price and amount columns are handled once the list is complete, by field name, so a
    // field renamed in the list must be renamed in that check too.
    DataColumnPtr cost =
        shown(decimal(QStringLiteral("成本价"), QStringLiteral("bill_cost_price"), price, 80, true), false);
    DataColumnPtr profit = shown(decimal(QStringLiteral("毛利"), QStringLiteral("profit"), total, 80, true), false);
    // Profit is masked together with the cost price because it gives the cost away: a line sold
    // for 100 with a profit of 30 cost 70.
    if (!UserRights::viewCostPrice()) {
        maskCost(*cost);
        maskCost(*profit);
    }
    // Only the sums of quantities and amounts mean something; prices and rates have none.
    for (DataColumnPtr c : std::initializer_list<DataColumnPtr>{
             text(QStringLiteral("单位"), QStringLiteral("unit_name"), 80),
             skuColumn(specTypeName(), QStringLiteral("spec_name"), true),
             skuColumn(colorTypeName(), QStringLiteral("color_name"), false),
             skuColumn(sizeTypeName(), QStringLiteral("size_name"), true),
             text(QStringLiteral("批号"), QStringLiteral("batch_code"), 80),
             text(QStringLiteral("生产日期"), QStringLiteral("prod_date"), 100),
             text(QStringLiteral("序列号"), QStringLiteral("sn_code"), 100),
             decimal(QStringLiteral("数量"), QStringLiteral("qty"), qty, 80, true),
             shown(decimal(QStringLiteral("副单位数"), QStringLiteral("dual_qty"), qty, 80, true), false),
             shown(decimal(QStringLiteral("换算比"), QStringLiteral("unit_rate"), qty, 60, false), false),
             decimal(QStringLiteral("单价"), QStringLiteral("cart_price"), price, 80, false),
             decimal(QStringLiteral("折扣"), QStringLiteral("discount"), discount, 60, false),
             decimal(QStringLiteral("优惠"), QStringLiteral("round"), total, 60, true),
             decimal(QStringLiteral("成交金额"), QStringLiteral("cart_total"), total, 80, true),
             shown(decimal(QStringLiteral("原价"), QStringLiteral("price"), price, 80, false), false),
             shown(decimal(QStringLiteral("原金额"), QStringLiteral("total"), total, 80, true), false),
             cost,
             profit,
             shown(text(QStringLiteral("自定义一"), QStringLiteral("custom1"), 100), false),
             shown(text(QStringLiteral("自定义二"), QStringLiteral("custom2"), 100), false),
             shown(text(QStringLiteral("自定义三"), QStringLiteral("custom3"), 100), false),
             shown(text(QStringLiteral("货品备注"), QStringLiteral("goods_comment"), 100), false),
             shown(text(QStringLiteral("货品说明"), QStringLiteral("goods_description"), 100), false),
         })
        cols.push_back(std::move(c));
    // A purchase-side line's prices and amounts are its costs.
    for (const DataColumnPtr &c : cols)
        if (QStringList{QStringLiteral("cart_price"), QStringLiteral("round"), QStringLiteral("cart_total"),
                        QStringLiteral("price"), QStringLiteral("total")}
                .contains(c->field))
            maskCostOfCostBills(*c);
    return cols;
}
// trcheck: end

void JxcDetailTotalForm::addSwitchRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("jxcDetailSwitches"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // If a callback runs once the form is gone, this pointer is null, which a captured this would
    // not be.
    const QPointer<JxcDetailTotalForm> self(this);
    // One builder serves both switches: into points to the int member the switch sets. The outer
    // lambda may capture by reference because it runs inside this method; the onChanged it builds
    // lives on and therefore copies self and into.
    const auto addChoice = [&](const QString &label, const QStringList &items, int start, int JxcDetailTotalForm::*into,
                               const QString &name) {
        line->addWidget(plainLabel(tt(label) + tt(QStringLiteral("：")), kLabelSize, QColor(), QFont::Bold));
        CheckBoxList::Params p;
        for (const QString &item : items)
            p.items << tt(item);
        p.initialIndex = start;
        p.textStyle = TextStyle{kLabelSize, QFont::Normal, QColor()};
        p.itemPadding = QMargins(0, 0, 12, 0);
        // first() needs a non-empty list, so an empty selection leaves the choice as it was. The
        // index is stored unchanged as the code: the second item of the first switch sets
        // m_cartState to 1. self.data() is spelled out because QPointer has no ->* operator.
        p.onChanged = [self, into](const QList<int> &chosen) {
            if (self && !chosen.isEmpty())
                self->choose(self.data()->*into, chosen.first());
        };
        auto *list = new CheckBoxList(std::move(p), row);
        list->setObjectName(name);
        line->addWidget(list);
        line->addSpacing(20);
        return list;
    };
    // The item order is the code: plain 0, gift 1, exchange 2, and all at 3, equal to
    // kAllCartStates. A new kind has to go before the last item and the constant has to rise with
    // it, otherwise unlessAll() would drop a real choice.
    m_cartStateList =
        addChoice(QStringLiteral("类型"),
                  {QStringLiteral("普通"), QStringLiteral("赠送"), QStringLiteral("退换"), QStringLiteral("全部")},
                  kAllCartStates, &JxcDetailTotalForm::m_cartState, QStringLiteral("jxcDetailCartState"));
    // Here the all item sits at 4, matching kAllGoodsTypes, and 0 to 3 are the codes that the
    // goods_type column puts into words.
    m_goodsTypeList = addChoice(QStringLiteral("性质"),
                                {QStringLiteral("货品"), QStringLiteral("服务"), QStringLiteral("套件"),
                                 QStringLiteral("调入"), QStringLiteral("全部")},
                                kAllGoodsTypes, &JxcDetailTotalForm::m_goodsType, QStringLiteral("jxcDetailGoodsType"));
    line->addStretch(1);
    layout()->addWidget(row);
}

void JxcDetailTotalForm::choose(int &choice, int chosen)
{
    // The current item chosen again asks nothing.
    if (choice == chosen)
        return;
    // choice refers to m_cartState or m_goodsType itself. It is set before reload() because the
    // load reads the member and takes no argument for it.
    choice = chosen;
    reload();
}

// trcheck: shown
void JxcDetailTotalForm::addSearchRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("jxcDetailSearches"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const QPointer<JxcDetailTotalForm> self(this);
    struct Box
    {
        Search which;
        QString label;
        QString hint;
        int width;
        QString name;
    };
    // The firm's three names are run together without separators; an unset name adds nothing, so
    // the hint can be empty.
    const QString skuHint = specTypeName() + colorTypeName() + sizeTypeName();
    // Array order is the order on screen, while which decides the storage slot, so boxes can be
    // reordered here without disturbing the requests.
    const Box boxes[] = {
        {Search::bill, QStringLiteral("单据"), tt(QStringLiteral("输入单号，备注，客户等查找")), 180,
         QStringLiteral("jxcDetailSearchBill")},
        {Search::goods, QStringLiteral("货品"),
         ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("名称"))}), 150,
         QStringLiteral("jxcDetailSearchGoods")},
        {Search::sku, QStringLiteral("SKU"), skuHint, 150, QStringLiteral("jxcDetailSearchSku")},
        {Search::batch, QStringLiteral("批次"), tt(QStringLiteral("输入批号或生产日期")), 150,
         QStringLiteral("jxcDetailSearchBatch")},
        {Search::sn, QStringLiteral("序列号"), tt(QStringLiteral("请输入查找内容")), 150,
         QStringLiteral("jxcDetailSearchSn")},
    };
    for (const Box &b : boxes) {
        // The enum value indexes both m_searches and m_searchBoxes, which have five slots. Another
        // Search value needs both arrays enlarged, or the access runs past their end. The callback
        // copies the index, as it runs after the loop has ended.
        const size_t at = size_t(b.which);
        SearchEditor *box = DetailReport::addSearch(line, b.label, QStringLiteral(":"),
                                                    {.onSearch =
                                                         [self, at](const QString &text) {
                                                             if (!self)
                                                                 return;
                                                             // Unlike choose(), this makes no comparison with the
                                                             // former text, so searching again with the same
                                                             // words asks again. The other searches and both
                                                             // switches go out with the same request.
                                                             self->m_searches[at] = text;
                                                             self->reload();
                                                         },
                                                     .width = b.width,
                                                     .hint = b.hint});
        box->setObjectName(b.name);
        m_searchBoxes[at] = box;
        line->addSpacing(10);
    }
    line->addStretch(1);
    layout()->addWidget(row);
}
// trcheck: end

QCoro::Task<FormGridPage> JxcDetailTotalForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                             std::optional<bool> ascending)
{
    // The model stays for the request even when the form goes meanwhile.
    const std::shared_ptr<BillTotalModel> model = m_billModel;
    // s is a short name for the member and is read while the arguments are built. After the wait
    // the code uses just lines and rows, which are locals, so it needs no check that the form
    // still exists.
    const auto &s = m_searches;
    // Arguments go by position and the five searches are all strings, so two swapped ones would
    // still compile: batch comes first, and bill, goods, sku and sn follow the paging.
    const QList<BillDetailTotalData> lines = co_await model->jxcDetailTotal(
        s[size_t(Search::batch)], unlessAll(m_cartState, kAllCartStates), unlessAll(m_goodsType, kAllGoodsTypes),
        ascending, std::move(sortField), page, pageSize, s[size_t(Search::bill)], s[size_t(Search::goods)],
        s[size_t(Search::sku)], s[size_t(Search::sn)]);
    QList<Json> rows;
    rows.reserve(lines.size());
    for (const BillDetailTotalData &line : lines)
        rows << line.toJson();
    co_return FormGridPage(std::move(rows));
}

// Sends the same searches and switches as loadReportPage() but no page or sort, since the sum
// covers all matching lines. A condition added to one of the two calls belongs in the other, or
// the footer would sum lines the grid does not list.
QCoro::Task<Json> JxcDetailTotalForm::loadTotals()
{
    const std::shared_ptr<BillTotalModel> model = m_billModel;
    const auto &s = m_searches;
    co_return co_await model->jxcDetailTotalSum(
        s[size_t(Search::batch)], unlessAll(m_cartState, kAllCartStates), unlessAll(m_goodsType, kAllGoodsTypes),
        s[size_t(Search::bill)], s[size_t(Search::goods)], s[size_t(Search::sku)], s[size_t(Search::sn)]);
}
