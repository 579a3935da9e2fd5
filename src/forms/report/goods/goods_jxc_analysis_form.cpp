/*
 * Builds the stock-flow analysis report, whose columns follow the groupings the user ticks. The
 * ticked codes live in m_groups: the constructor reads them from the preferences, takeOver()
 * replaces them with those of the form it follows, and the destructor writes them back.
 * groupColumnsShown() alone translates codes into column fields, both when columns() builds the
 * list and when a page has arrived. Pages and footer totals come from the shared model unless
 * setSource() put other sources in its place.
 */
#include "forms/report/goods/goods_jxc_analysis_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_groups.h"
#include "model/base_field.h"
#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/check/check_box_list.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QPointer>

namespace {

const QString kAttrPrefix = QStringLiteral("attr_type_");

// The field carries the type's id, not its place in the firm's list: a type with id 12 gives
// "attr_type_12", and one without an id gives "attr_type_0".
QString attrField(const AttrTypeData &type)
{
    return kAttrPrefix + QString::number(type.id.value_or(0));
}

// A figure left at the column default's alignment, with a footer total; tip is its title's tooltip.
DataColumnPtr figure(const QString &title, const QString &field, DataColumnTypePtr type, const QString &tip = {})
{
    DataColumnPtr c = ReportColumns::make(title, field, std::move(type), 120);
    c->showTotal = true;
    c->toolTip = tip;
    return c;
}

// A rate the cells show as a whole percentage ("46%") and the footer as the plain figure with
// 2 decimals. Kept as text for the sheets, so that the print and the export write the
// percentage the cell shows; the server sorts it, so the grid never compares these texts.
DataColumnPtr rate(const QString &title, const QString &field, const QString &tip)
{
    DataColumnPtr c = figure(title, field, DataColumnType::text(2), tip);
    c->formatter = [](const DataCell &cell) -> QVariant {
        bool ok = false;
        // The conversion also reads numeric text, so a figure that arrives as a string is
        // formatted like a number; text that is no number clears ok and leaves the cell empty.
        const double v = cell.value().toDouble(&ok);
        // Zero stays empty, as in every number column.
        if (!ok || cell.value().isNull() || v == 0)
            return QString();
        return ReportColumns::percentText(v);
    };
    c->totalFormatter = [](double total) { return numToStr(total, {.len = 2, .emptyZero = true}); };
    return c;
}

} // namespace

// Makes the model first and delegates, so that the base class and m_model receive the same object.
StockAnalysisForm::StockAnalysisForm() : StockAnalysisForm(std::make_shared<GoodsTotalModel>())
{
}

// The base takes its copy of the pointer before m_model moves it away, because bases are
// initialised before members. m_groups is read here too, since the body needs it for both the
// columns and the boxes.
StockAnalysisForm::StockAnalysisForm(std::shared_ptr<GoodsTotalModel> model)
    : ReportFormBase({.grid = {.prefix = QStringLiteral("stockAnalysis"), .gridKey = kGridKey, .pageSize = kPageSize},
                      .filterKey = kFilterKey,
                      .filterWidth = 420,
                      .totals = Totals::afterFirstPage},
                     model),
      m_model(std::move(model)), m_groups(storedGroups())
{
    setObjectName(QStringLiteral("stockAnalysisForm"));
    m_tabCols = columns(m_groups);
    addToolbar(ModuleTitleBar::Params{.id = kModule});
    addPeriodCombo({.count = 20, .type = TimeScopeType::scope});
    addFilterButton();
    addReportExportAndPrint(tt(QStringLiteral("进销存指标分析")));
    // A box's place is its grouping code, so the captions must come in the order of the Group
    // enum, followed by the attribute types.
    m_groupBoxes = addGroupRow(groupLabels(), m_groups, {}, {.height = 30, .leadingBlank = true});
}

StockAnalysisForm::~StockAnalysisForm()
{
    // The list is stored as it stands, including a code that has no box. With two attribute types
    // the boxes end at code 7, yet a remembered 8 is written back.
    storeGroups(m_groups);
}

// Any TabForm may be handed over; the cast lets only a form of this kind pass on its groupings,
// and otherwise the remembered ones stay.
void StockAnalysisForm::takeOver(TabForm &old)
{
    ReportFormBase::takeOver(old);
    auto *before = dynamic_cast<StockAnalysisForm *>(&old);
    if (!before)
        return;
    // Before the grid is made: it starts with their columns and its first load asks for them.
    // The old form remembers them only when it goes, after this form read the preferences.
    m_groups = before->m_groups;
    // The constructor has already drawn the boxes and built the columns from the stored codes, so
    // both are brought into line with the list taken over.
    m_groupBoxes->showSelected(m_groups);
    m_tabCols = columns(m_groups);
}

QList<int> StockAnalysisForm::storedGroups()
{
    // The first occurrence keeps its place, because the order of the codes is the order of
    // ticking: a stored 4,2,4 becomes 4,2.
    QList<int> groups;
    // Each code once: a repeated one could never be unticked.
    for (const int code : ReportGroups::stored(kGroupKey).value_or(QList<int>()))
        if (!groups.contains(code))
            groups << code;
    return groups;
}

void StockAnalysisForm::storeGroups(const QList<int> &groups)
{
    ReportGroups::store(kGroupKey, groups);
}

QStringList StockAnalysisForm::groupLabels()
{
    QStringList labels{tt(QStringLiteral("日期")), tt(QStringLiteral("月份")), tt(QStringLiteral("机构")),
                       tt(QStringLiteral("仓库")), tt(QStringLiteral("货品")), tt(QStringLiteral("分类"))};
    // A type without a name still gets an empty caption. Leaving it out would move every later box
    // to the code of its neighbour.
    for (const AttrTypeData &attr : Firm::attrTypeList)
        labels << attr.name.value_or(QString());
    return labels;
}

QList<std::pair<QString, bool>> StockAnalysisForm::groupColumnsShown(const QList<int> &groups)
{
    // Unticked columns are listed too, with false, so that a caller can hide them again. byGoods
    // governs two columns: for the codes {4, 2} the fields shop_name, code and name are true and
    // the rest false.
    const auto on = [&groups](int code) { return groups.contains(code); };
    QList<std::pair<QString, bool>> shown{
        {QStringLiteral("date"), on(byDay)},         {QStringLiteral("month"), on(byMonth)},
        {QStringLiteral("shop_name"), on(byShop)},   {QStringLiteral("whse_name"), on(byWhse)},
        {QStringLiteral("class_name"), on(byClass)}, {QStringLiteral("code"), on(byGoods)},
        {QStringLiteral("name"), on(byGoods)}};
    // The code counts places while the field names the id: the second type, with id 12, answers to
    // code 7 and field "attr_type_12".
    for (qsizetype i = 0; i < Firm::attrTypeList.size(); ++i)
        shown.append({attrField(Firm::attrTypeList[i]), on(firstAttr + int(i))});
    return shown;
}

std::vector<DataColumnPtr> StockAnalysisForm::columns(const QList<int> &groups)
{
    using ReportColumns::text;
    // Read once per call, so the columns keep the number of decimals in force when they were
    // built.
    const int qtyDec = BillMath::qtyDecimals();
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("日期"), QStringLiteral("date"), 90));
    cols.push_back(text(QStringLiteral("月份"), QStringLiteral("month"), 80));
    cols.push_back(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 80));
    cols.push_back(text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80));
    cols.push_back(text(QStringLiteral("分类"), QStringLiteral("class_name"), 120));
    // The fields "code" and "name" must match those in groupColumnsShown(), which finds these
    // columns by field when byGoods is ticked or not.
    for (DataColumnPtr &c : ReportColumns::goodsColumns({
             {.key = BaseField::kCodeKey, .title = QStringLiteral("货号"), .field = QStringLiteral("code"), .width = 100},
             {.key = BaseField::kNameKey, .title = QStringLiteral("品名"), .field = QStringLiteral("name"), .width = 140},
         }))
        cols.push_back(std::move(c));
    // The field comes from attrField() here and in groupColumnsShown(); if the two differed, the
    // column would no longer follow its tick.
    for (const AttrTypeData &attr : Firm::attrTypeList) {
        // The type's own name, not a text of the program.
        DataColumnPtr c = DataColumn::make(attr.name.value_or(QString()), attrField(attr), DataColumnType::text());
        c->width = 120;
        c->readOnly = true;
        cols.push_back(std::move(c));
    }

    // These are functions and not ready values because figure() moves the type it is given into
    // its column, so each column needs a call of its own.
    const auto qty = [qtyDec] { return DataColumnType::doubleType(qtyDec); };
    const auto movement = [qtyDec] { return DataColumnType::doubleType(qtyDec, true, false, true); };
    const auto twoPlaces = [] { return DataColumnType::doubleType(2); };
    cols.push_back(figure(QStringLiteral("上期库存"), QStringLiteral("up_qty"), qty()));
    cols.push_back(figure(QStringLiteral("本期进货"), QStringLiteral("pur_qty"), movement()));
    cols.push_back(figure(QStringLiteral("本期销售"), QStringLiteral("sale_qty"), movement()));
    cols.push_back(figure(QStringLiteral("本期调拨"), QStringLiteral("trans_qty"), movement()));
    cols.push_back(figure(QStringLiteral("本期调整"), QStringLiteral("adj_qty"), movement()));
    cols.push_back(figure(QStringLiteral("期末库存"), QStringLiteral("final_qty"), qty()));
    cols.push_back(figure(QStringLiteral("平均库存"), QStringLiteral("avg_qty"), qty(),
                          tt(QStringLiteral("平均库存 = (期初库存+期末库存) / 2"))));
    cols.push_back(figure(QStringLiteral("存销比"), QStringLiteral("stock_sale_rate"), twoPlaces(),
                          tt(QStringLiteral("存销比 = 平均库存 / 销售量，反映周期内销售需要多少倍库存来支持，"
                                            "存销比过高反映库存存在积压，过低反映库存不足"))));
    cols.push_back(
        figure(QStringLiteral("库存品种数"), QStringLiteral("stock_count"), DataColumnType::intType(),
               tt(QStringLiteral("库存品种数不是货品库存数量，是库存包含的多少个货品资料，每种货品资料算一个"))));
    cols.push_back(figure(QStringLiteral("销售品种数"), QStringLiteral("sale_count"), DataColumnType::intType(),
                          tt(QStringLiteral("不同于销售数量，指销售涉及了那些货品资料，每种货品资料算一个"))));
    cols.push_back(rate(QStringLiteral("动销率"), QStringLiteral("sale_rate"),
                        tt(QStringLiteral("动销比 = 销售品种数 / 库存总品种数 * 100%，反映进货品种的有效性。"
                                          "高则反映有效的品种越多;反之无效品种较多。"))));
    cols.push_back(
        rate(QStringLiteral("周转率"), QStringLiteral("turn_rate"),
             tt(QStringLiteral("周转率 = 时段出库量 / 平均库存量，越高则反映货品的利用率越高，反之利用率较低。"))));
    cols.push_back(
        rate(QStringLiteral("售罄率"), QStringLiteral("sold_rate"),
             tt(QStringLiteral("售罄率 = 时段销售量 / 时段进货量，反映一批进货销售多少比例才能收回销售成本的一个"
                               "参考指标"))));
    cols.push_back(figure(QStringLiteral("日均销售"), QStringLiteral("avg_sale"), twoPlaces(),
                          tt(QStringLiteral("日均销售 = 时段销售量 / 时段天数"))));
    cols.push_back(figure(QStringLiteral("可销售天数"), QStringLiteral("limit_days"),
                          DataColumnType::doubleType(2, false),
                          tt(QStringLiteral("大致反映期末剩余库存还能够支持销售多少天数"))));

    // The group columns start as ticked; each answer sets them again.
    for (const auto &[field, shown] : groupColumnsShown(groups))
        for (const DataColumnPtr &c : cols)
            if (c->field == field) {
                // A grouping that is not ticked is neither shown nor printed: with the codes {0},
                // date gets hide false and print true, month the reverse. With no codes every
                // grouping column starts hidden.
                c->hide = !shown;
                c->print = shown;
            }
    return cols;
}

QCoro::Task<FormGridPage> StockAnalysisForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                            std::optional<bool> ascending)
{
    // The tab can close while the answer is on its way. The QPointer tells whether the form still
    // exists before its members are touched again, and the local model pointer keeps the model
    // alive until the request ends.
    const QPointer<StockAnalysisForm> self(this);
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    QList<Json> rows = m_rowSource ? co_await m_rowSource(page, pageSize)
                                   : co_await model->goodsJxcAnalysis(ascending, sortField, m_groups, page, pageSize);
    if (!self)
        co_return FormGridPage(QList<Json>());
    // A failed answer is an empty page, and the columns follow the ticks all the same.
    showGroupColumns();
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> StockAnalysisForm::loadTotals()
{
    if (m_totalsSource)
        co_return m_totalsSource();
    // Nothing of the form is read after the wait, so holding the model is enough and no check of
    // the form follows.
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    co_return co_await model->goodsJxcAnalysisSum();
}

void StockAnalysisForm::showGroupColumns()
{
    // Passes the state of every grouping column, not only the ticked ones, so that a column whose
    // tick was removed disappears.
    m_gridCtrl->showOrHideColumns(groupColumnsShown(m_groups));
}
