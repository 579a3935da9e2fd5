/*
 * Lets the user edit a report's filter on a private copy and carries the result back into the
 * record the report shares. The constructor draws the copy at once, and the choice lists bring a
 * second draw when they arrive. A redraw builds the whole content anew from the copy, so typed
 * range texts are collected first. Both search actions go through apply(), which writes the copy
 * into the record field by field; reset works on the record directly.
 */
#include "pages/report/report_filter.h"

#include "model/bill/bm.h"
#include "pages/report/filter_sections.h"
#include "util/env.h"
#include "util/pub_value.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGoodsPageSize = 50;
constexpr QSize kChoiceSize(90, 40);
constexpr QSize kLabelSize(90, 30);

} // namespace

// `record` points to the object the report also holds, so after construction it is written through
// and not replaced. `work` belongs to the panel, and its edits are dropped with it when the panel
// closes without an answer.
struct ReportFilter::Impl
{
    Record record;
    QString prefsKey;
    // The working copy: every field the panel edits; attribute choices are kept apart.
    ReportDrawerData work;

    // Both point into the content last built by redraw and are null until the first one has run,
    // hence the checks in collectTexts.
    ScopeEditor *qtyEditor = nullptr;
    ScopeEditor *totalEditor = nullptr;
};

ReportFilter::ReportFilter(Record record, QString prefsKey, QWidget *parent)
    : FilterPanel(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("reportFilter"));
    // A null record becomes an empty one here, so the other methods can dereference it unchecked.
    d->record = record ? std::move(record) : std::make_shared<ReportDrawerData>();
    d->prefsKey = std::move(prefsKey);
    // The record shows at once, so that applying before the lists arrive writes it back as it was.
    d->work = *d->record;

    addFrame({.prefix = QStringLiteral("reportFilter"),
              .onClose = [this] { finish(false); },
              .onReset = [this] { clearFilter(); },
              .onRemember = [this] { rememberFilter(); },
              .onApply = [this] { doFilter(); }});
    redraw();
    initFilter(); // not awaited: the panel answers whenever the user closes it
}

ReportFilter::~ReportFilter() = default;

QCoro::Task<bool> ReportFilter::show(Record record, QString prefsKey, int width)
{
    co_return co_await FilterSections::openPanel(new ReportFilter(std::move(record), std::move(prefsKey)), width);
}

QCoro::Task<void> ReportFilter::initFilter()
{
    // Attribute choices are read from the record because the working copy does not track them.
    // Edits made while the lists load survive this redraw, since it draws from the copy.
    if (co_await loadChoiceLists([this]() -> const Json & { return d->record->attrDict; }))
        redraw();
}

// Pulls the range texts out of their editors. It has to run before the copy is read or the editors
// are replaced, or what was typed since the last call is lost.
void ReportFilter::collectTexts()
{
    if (d->qtyEditor) {
        d->work.minQty = d->qtyEditor->minEditor()->text();
        d->work.maxQty = d->qtyEditor->maxEditor()->text();
    }
    if (d->totalEditor) {
        d->work.minTotal = d->totalEditor->minEditor()->text();
        d->work.maxTotal = d->totalEditor->maxEditor()->text();
    }
}

void ReportFilter::redraw()
{
    using namespace FilterSections;
    // On later draws the editors still belong to the old content and must be read before addScope
    // replaces the pointers below.
    collectTexts();
    Look look = Look::fromTheme();
    look.gap = 5;
    look.runGap = 10;
    ReportDrawerData &w = d->work;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(look.sidePadding, 5, look.sidePadding, 5);
    column->setSpacing(0);
    // The explicit this-> is needed: in its own initializer the new local `change` already hides
    // the method of that name.
    const Change change = this->change();

    addTapRow(
        column, tt(QStringLiteral("货品")), joinedNames(w.goodsList),
        [this] { takeAnswer(pickGoods(d->work.goodsList, kGoodsPageSize, true), &d->work.goodsList); },
        [this] { d->work.goodsList.clear(); }, change, QStringLiteral("reportFilterGoods"));
    addTapRow(
        column, tt(QStringLiteral("客户/供应商")), joinedNames(w.tpList),
        [this] { takeAnswer(pickPartners(d->work.tpList), &d->work.tpList); }, [this] { d->work.tpList.clear(); },
        change, QStringLiteral("reportFilterTp"));
    addTapRow(
        column, tt(QStringLiteral("货品分类")),
        w.goodsClass ? std::optional(sheet_detail::recordName(*w.goodsClass)) : std::nullopt,
        [this] { takeAnswer(pickGoodsClass(), &d->work.goodsClass); }, [this] { d->work.goodsClass.reset(); }, change,
        QStringLiteral("reportFilterGoodsClass"));
    addRecordRow<OwnerData>(column, tt(QStringLiteral("业务员")), &w.owner, &chooseOwner,
                            QStringLiteral("reportFilterOwner"));
    addRecordRow<WhseData>(column, tt(QStringLiteral("仓库")), &w.warehouse, &chooseWarehouse,
                           QStringLiteral("reportFilterWarehouse"));
    addRecordRow<ShopListData>(column, tt(QStringLiteral("机构")), &w.shopData, &chooseShop,
                               QStringLiteral("reportFilterShop"));
    addTextRow(column, tt(QStringLiteral("整单备注")), tt(QStringLiteral("输入整单备注")), &w.comment,
               QStringLiteral("reportFilterComment"));
    addTextRow(column, tt(QStringLiteral("物流公司")), tt(QStringLiteral("输入公司名称")), &w.deliveryName,
               QStringLiteral("reportFilterDelivery"));

    // Label choices go into the copy's id list, while attribute choices stay in m_attrChoices and
    // reach the record through writeAttrChoices in apply().
    addAttrBlocks(column, look, m_attrs, m_attrChoices, kChoiceSize, change, QStringLiteral("reportFilterAttr_"));
    addLabelBlocks(column, look, m_labelGroups, w.labelIdList, kLabelSize, change,
                   QStringLiteral("reportFilterLabel_"));
    addSingleChoice(column, look, tt(QStringLiteral("单据状态")), BS::stateList(), w.status,
                    [this](qint64 i) { d->work.status = i; }, kChoiceSize, change,
                    QStringLiteral("reportFilterStatus"));
    addSingleChoice(column, look, tt(QStringLiteral("单据结算")), SETT_LIST(), w.settle,
                    [this](qint64 i) { d->work.settle = i; }, kChoiceSize, change,
                    QStringLiteral("reportFilterSettle"));
    addSingleChoice(column, look, tt(QStringLiteral("单据来源")), SRC_LIST(), w.source,
                    [this](qint64 i) { d->work.source = i; }, kChoiceSize, change,
                    QStringLiteral("reportFilterSource"));

    column->addWidget(heading(tt(QStringLiteral("业务日期")), look));
    auto *dates = TwoDateSelector::overRange(
        this, &w.begDate, &w.endDate, true, [this] { collectTexts(); }, [this] { redraw(); });
    dates->setObjectName(QStringLiteral("reportFilterDate"));
    column->addWidget(dates);
    column->addSpacing(8);

    d->qtyEditor = addScope(column, look, tt(QStringLiteral("数量范围")), w.minQty, w.maxQty,
                            QStringLiteral("reportFilterQty"));
    d->totalEditor = addScope(column, look, tt(QStringLiteral("金额范围")), w.minTotal, w.maxTotal,
                              QStringLiteral("reportFilterTotal"));

    addBillTypes(
        column, look, [this](qint64 type) { return d->work.typeIdList.contains(type); },
        [this](qint64 type) {
            // A tap toggles the type: with 1 and 3 chosen, tapping 3 leaves 1, and tapping it
            // again appends 3 at the end. removeAll also drops duplicates, so the type reads as
            // not chosen afterwards.
            QList<qint64> &types = d->work.typeIdList;
            if (types.contains(type))
                types.removeAll(type);
            else
                types.append(type);
        },
        kChoiceSize, change, QStringLiteral("reportFilterType"));
    column->addSpacing(look.endSpace);
    column->addStretch(1);

    showContent(content);
}

// Writes through the shared pointer so that the other holders of the record see the new values.
// The fields are copied one by one because assigning the whole copy would also put back the
// placer, sender and attribute map as they were when the panel opened. A field newly edited in
// redraw needs its line here too.
void ReportFilter::apply()
{
    collectTexts();
    const ReportDrawerData &w = d->work;
    ReportDrawerData &r = *d->record;
    r.minQty = w.minQty;
    r.maxQty = w.maxQty;
    r.minTotal = w.minTotal;
    r.maxTotal = w.maxTotal;
    r.status = w.status;
    r.settle = w.settle;
    r.source = w.source;
    r.goodsList = w.goodsList;
    r.tpList = w.tpList;
    r.shopData = w.shopData;
    r.warehouse = w.warehouse;
    r.owner = w.owner;
    r.typeIdList = w.typeIdList;
    r.labelIdList = w.labelIdList;
    r.begDate = w.begDate;
    r.endDate = w.endDate;
    r.goodsClass = w.goodsClass;
    r.deliveryName = w.deliveryName;
    r.comment = w.comment;
    r.specId = w.specId;
    // Every loaded attribute type is written, an empty list when nothing of it is chosen, so the
    // report sends the map from then on; types the firm no longer has stay as they were.
    FilterSections::writeAttrChoices(r.attrDict, m_attrs, m_attrChoices);
}

void ReportFilter::doFilter()
{
    applyAndClose([this] { apply(); });
}

void ReportFilter::rememberFilter()
{
    // The JSON is passed as a function, not a value: at this point the record still holds the old
    // filter, and it has to be read after apply() has run.
    applyAndClose([this] { apply(); }, d->prefsKey, [this] { return d->record->toJson(); });
}

void ReportFilter::clearFilter()
{
    resetAndClose(
        [this] {
            // In place: the report's models share this record. The users are not the panel's to clear.
            ReportDrawerData &r = *d->record;
            // Both users are taken out before the assignment, which replaces every field, and put
            // back after it.
            std::optional<UserData> placer = std::move(r.placer);
            std::optional<UserData> sender = std::move(r.sender);
            r = ReportDrawerData();
            r.placer = std::move(placer);
            r.sender = std::move(sender);
        },
        d->prefsKey);
}
