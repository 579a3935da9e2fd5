/*
 * Builds a list of stock batches whose expiry is counted again on the client from today's
 * midnight. The state choices, the search box and the warehouse menu all end in reload(), and the
 * next loadPage() reads the state, search text and warehouse in force at that moment. Each record
 * that comes back passes through rowOf(), which replaces the server's day count where the
 * production date can be read, and the state column turns that count into words and a colour
 * through stateText(). Columns must be in m_tabCols and the choice holder must have its layout
 * before the rest of the toolbar is filled.
 */
#include "forms/report/stock/batch_exp_query_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/check_box_list.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

const QString kValidDays = QStringLiteral("valid_days");
const QString kWarnDays = QStringLiteral("warn_days");
const QString kGoodsName = QStringLiteral("goods_name");

// Has to equal the number of items listed in buildChoices(), since it bounds the index that may be
// checked there.
constexpr int kStates = 4;
constexpr int kSearchWidth = 200;
constexpr int kWhseWidth = 140;
constexpr qint64 kDaySecs = 24 * 60 * 60;
const QColor kChoiceGrey = QColor::fromRgba(0xFF9E9E9E);

// Falls back to two decimals only when the firm has set none; a configured 0 stays 0.
int decimalsOf(const std::optional<qint64> &configured)
{
    return int(configured.value_or(2));
}

DataColumnPtr dateColumn(const QString &title, const QString &field)
{
    return ReportColumns::make(title, field, DataColumnType::date(), 110);
}

} // namespace

BatchExpQueryForm::BatchExpQueryForm(int expState)
    : ListFormBase(Setup{.prefix = QStringLiteral("batchExp"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}}),
      m_expState(expState)
{
    setObjectName(QStringLiteral("BatchExpQueryForm"));
    m_tabCols = columns();
    // The callbacks below hold this guarded pointer instead of the bare form, so one that fires
    // after the form is gone does nothing.
    const QPointer<BatchExpQueryForm> self(this);

    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    // The holder keeps the choices' place in the toolbar. buildChoices() replaces the list inside
    // it, so a rebuilt list does not move behind the search box and the warehouse menu.
    m_choiceHolder = bar->add(new QWidget, QStringLiteral("batchExpStates"));
    auto *holderLayout = new QHBoxLayout(m_choiceHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    buildChoices();

    addSearch({.width = kSearchWidth,
               .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
              [self] {
                  if (self)
                      self->reload();
              });

    m_whseMenu = bar->add(new SelectStockMenu({.onSelected =
                                                   [self](qint64 id) {
                                                       if (self)
                                                           self->chooseWhse(id);
                                                   },
                                               .width = kWhseWidth}),
                          QStringLiteral("batchExpWhse"));

    addExportAndPrint(tt(QStringLiteral("批次保质期")));
}

BatchExpQueryForm::~BatchExpQueryForm() = default;

// Needs m_choiceHolder with its layout. On the first call m_choices is null and the delete does
// nothing; on later calls the old list leaves the layout as it is destroyed.
void BatchExpQueryForm::buildChoices()
{
    // The list keeps its own choice: a state set from outside builds it again.
    delete m_choices;
    const QPointer<BatchExpQueryForm> self(this);
    CheckBoxList::Params p;
    p.items = {tt(QStringLiteral("全部")), tt(QStringLiteral("过期+临期")), tt(QStringLiteral("过期")),
               tt(QStringLiteral("临期"))};
    // Only 0 to 3 have an item to check; any other state, 4 for instance, checks the first one.
    p.initialIndex = (m_expState >= 0 && m_expState < kStates) ? m_expState : 0;
    p.textStyle = TextStyle{14, QFont::Normal, kChoiceGrey};
    p.onChanged = [self](const QList<int> &chosen) {
        // An empty selection is skipped because first() needs at least one element.
        if (self && !chosen.isEmpty())
            self->chooseState(chosen.first());
    };
    m_choices = new CheckBoxList(std::move(p), m_choiceHolder);
    m_choices->setObjectName(QStringLiteral("batchExpStateChoices"));
    m_choiceHolder->layout()->addWidget(m_choices);
}

// The way in for a state set by code. The member is assigned before buildChoices(), which reads it
// for the item to check.
void BatchExpQueryForm::setExpState(int state)
{
    if (state == m_expState)
        return;
    m_expState = state;
    buildChoices();
    reload();
}

// The way in for a click in the list, which already shows the new choice. It must not call
// buildChoices(): that would delete the list while its own onChanged callback is still running.
void BatchExpQueryForm::chooseState(int state)
{
    if (state == m_expState)
        return;
    m_expState = state;
    reload();
}

// Picking the same warehouse again costs no request. An id of 0 lifts the restriction, as
// loadPage() then sends no warehouse.
void BatchExpQueryForm::chooseWhse(qint64 whseId)
{
    if (whseId == m_whseId)
        return;
    m_whseId = whseId;
    reload();
}

void BatchExpQueryForm::reload()
{
    // Before the tab is added there is no grid; its first load reads the values set by then.
    if (grid())
        m_gridCtrl->buildGridData(true); // not awaited
}

std::vector<DataColumnPtr> BatchExpQueryForm::columns()
{
    using namespace ReportColumns;
    std::vector<DataColumnPtr> cols =
        goodsFieldColumns({.photoField = QStringLiteral("goods_photo"), .hidden = false, .photoHidden = false});
    // Widens the name column if the firm shows it; when the field is switched off, nothing matches
    // and nothing changes.
    for (DataColumnPtr &c : cols)
        if (c->field == kGoodsName)
            c->width = 200;

    DataColumnPtr state = make(QStringLiteral("状态"), kValidDays, DataColumnType::intType(), 150, false);
    // Drawn as words, sorted as the number of days: no formatter, or the sort would read the words.
    state->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.row)
            return view;
        // A missing or null value has to stay "no days" here. Read as 0 it would be shown as a
        // batch that expires today.
        const QVariant v = gridRowValue(ctx.row, kValidDays);
        const std::optional<qint64> days =
            v.isValid() && !v.isNull() ? gridRowInt(ctx.row, kValidDays) : std::optional<qint64>();
        // Without warning days the limit is 0, so a batch with one or more days left gets no
        // warning colour.
        const StateText shown = stateText(days, gridRowInt(ctx.row, kWarnDays).value_or(0));
        view.text = shown.text;
        view.color = shown.color;
        return view;
    };

    const FirmDataConfig &cfg = Firm::cfg();
    const std::vector<DataColumnPtr> rest{
        text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 120),
        text(QStringLiteral("批号"), QStringLiteral("batch_code"), 120),
        dateColumn(QStringLiteral("生产日期"), QStringLiteral("prod_date")),
        make(QStringLiteral("保质期天数"), QStringLiteral("exp_days"), DataColumnType::intType(), 100),
        dateColumn(QStringLiteral("到期日期"), QStringLiteral("exp_date")),
        state,
        decimal(QStringLiteral("数量"), QStringLiteral("qty"), decimalsOf(cfg.decimalQty.optional()), 80, false),
        decimal(QStringLiteral("单价"), QStringLiteral("price"), decimalsOf(cfg.decimalPrice.optional()), 80, false),
        decimal(QStringLiteral("金额"), QStringLiteral("total"), decimalsOf(cfg.decimalTotal.optional()), 80, false),
    };
    cols.insert(cols.end(), rest.begin(), rest.end());
    return cols;
}

std::optional<qint64> BatchExpQueryForm::daysLeft(const QString &prodDate, std::optional<qint64> expDays,
                                                  const QDateTime &today)
{
    // Example: produced 10 days before today at 00:00 with a shelf life of 30 days leaves 20.
    // Produced 40 days before at 18:00 with the same shelf life, it expired 9.75 days ago, which
    // gives -9.
    if (prodDate.isEmpty())
        return std::nullopt;
    // ISO first, then the firm's date pattern.
    const Result<std::optional<QDateTime>> read = strToDate(prodDate);
    // Three different misses: the read failed, it gave no date, or the date is not valid. The
    // order matters, as each test dereferences what the one before has checked.
    if (!read || !*read || !(*read)->isValid())
        return std::nullopt;
    // A missing shelf life counts as 0 days, so the batch expires at its production date.
    const QDateTime expiry = (*read)->addSecs(expDays.value_or(0) * kDaySecs);
    // Integer division drops the part day toward zero on both sides of today.
    return today.secsTo(expiry) / kDaySecs;
}

// The count is written under the same key the state column reads, so its words, its colour and its
// sorting all follow the recounted value.
Json BatchExpQueryForm::rowOf(const StockBatchExpData &record, const QDateTime &today)
{
    Json row = record.toJson();
    // An empty or unreadable date keeps the days the server counted.
    if (const std::optional<qint64> days = daysLeft(record.prodDate.value_or(QString()), record.expDays, today))
        row["valid_days"] = *days;
    return row;
}

// With 30 warning days: -3 reads "过期 3 天" in the expired colour, 0 reads "已到期" in the warning
// colour, 30 reads "剩余 30 天" in the warning colour and 31 the same way in the normal one. Zero is
// tested first, or it would be shown as 0 days remaining.
BatchExpQueryForm::StateText BatchExpQueryForm::stateText(std::optional<qint64> validDays, qint64 warnDays)
{
    if (!validDays)
        return {};
    const qint64 v = *validDays;
    if (v == 0)
        return {tt(QStringLiteral("已到期")), kWarnColor};
    const QString days = QString::number(v < 0 ? -v : v);
    if (v < 0)
        return {tt(QStringLiteral("过期")) + u' ' + days + u' ' + tt(QStringLiteral("天")), kExpiredColor};
    const QString text = tt(QStringLiteral("剩余")) + u' ' + days + u' ' + tt(QStringLiteral("天"));
    if (v <= warnDays)
        return {text, kWarnColor};
    return {text, std::nullopt};
}

void BatchExpQueryForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<BatchExpQueryForm> self(this);
    p.loadGridData = guardedLoader(this, &BatchExpQueryForm::loadPage);
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self && row)
            self->openStock(row);
    };
}

QCoro::Task<FormGridPage> BatchExpQueryForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                      std::optional<bool> ascending)
{
    const QPointer<BatchExpQueryForm> self(this);
    // Taken before the wait: a change meanwhile asks again.
    const std::optional<qint64> whse = m_whseId != 0 ? std::optional<qint64>(m_whseId) : std::nullopt;
    // A sort field counts only together with a direction. Without one the key is dropped, and the
    // true passed below merely fills the parameter.
    const std::optional<QString> sortKey = ascending ? std::move(sortField) : std::nullopt;
    const QList<StockBatchExpData> records = co_await StockModel::getBatchExpList(
        QString(), m_expState, searchText(), page, pageSize, whse, ascending.value_or(true), sortKey);
    // The form may be closed while the server answers; an empty page then ends the load.
    if (!self)
        co_return FormGridPage(QList<Json>());
    // Taken once per page, so that every row of it is counted from the same midnight.
    const QDateTime today = TimeUtils::dayStart();
    QList<Json> rows;
    rows.reserve(records.size());
    for (const StockBatchExpData &r : records)
        rows.append(rowOf(r, today));
    co_return FormGridPage(std::move(rows));
}

void BatchExpQueryForm::openStock(const DataRowPtr &row)
{
    // A row without a goods id opens nothing, while a missing warehouse is passed on as 0.
    const std::optional<qint64> goodsId = gridRowInt(row, QStringLiteral("goods_id"));
    if (!goodsId)
        return;
    const qint64 whseId = gridRowInt(row, QStringLiteral("whse_id")).value_or(0);
    StockQueryInfoForm::openTab({*goodsId, whseId}, gridRowText(row, kGoodsName));
}
