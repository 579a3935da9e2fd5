#include "pages/report/report_filter.h"

#include "model/attr_model.h"
#include "model/bill/bm.h"
#include "model/cust_label_model.h"
#include "pages/report/filter_sections.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/pub_value.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGoodsPageSize = 50;
constexpr QSize kChoiceSize(90, 40);
constexpr QSize kLabelSize(90, 30);

} // namespace

struct ReportFilter::Impl
{
    Record record;
    QString prefsKey;
    // The working copy: every field the panel edits; attribute choices are kept apart.
    ReportDrawerData work;
    QList<AttrPackageData> attrs;
    // Attribute type id as text -> the chosen value ids, one entry for every loaded type.
    QHash<QString, QList<qint64>> attrChoices;
    QList<LabelGroupData> labelGroups;

    MousePanScrollView *scroll = nullptr;
    QVBoxLayout *holder = nullptr; // inside the scroll view; holds the current content
    QPointer<QWidget> content;
    ScopeEditor *qtyEditor = nullptr;
    ScopeEditor *totalEditor = nullptr;
    bool closing = false;
};

ReportFilter::ReportFilter(Record record, QString prefsKey, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("reportFilter"));
    d->record = record ? std::move(record) : std::make_shared<ReportDrawerData>();
    d->prefsKey = std::move(prefsKey);
    // The record shows at once, so that applying before the lists arrive writes it back as it was.
    d->work = *d->record;

    const FilterSections::PanelFrame frame =
        FilterSections::addPanelFrame(this, {.prefix = QStringLiteral("reportFilter"),
                                             .onClose = [this] { finish(false); },
                                             .onReset = [this] { clearFilter(); },
                                             .onRemember = [this] { rememberFilter(); },
                                             .onApply = [this] { doFilter(); }});
    d->scroll = frame.scroll;
    d->holder = frame.holder;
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
    const QPointer<ReportFilter> self(this);
    co_await loadAttrList();
    if (!self || d->closing)
        co_return;
    QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    if (!self || d->closing)
        co_return;
    d->labelGroups = std::move(groups);
    redraw();
}

QCoro::Task<void> ReportFilter::loadAttrList()
{
    const QPointer<ReportFilter> self(this);
    if (d->attrs.isEmpty()) {
        QList<AttrPackageData> attrs = co_await AttrModel::getAttrPackage();
        if (!self)
            co_return;
        d->attrs = std::move(attrs);
    }
    d->attrChoices = FilterSections::attrChoicesFrom(d->attrs, d->record->attrDict);
}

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
    collectTexts();
    Look look = Look::fromTheme();
    look.gap = 5;
    look.runGap = 10;
    ReportDrawerData &w = d->work;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(look.sidePadding, 5, look.sidePadding, 5);
    column->setSpacing(0);
    // Every change rebuilds the content; the changed control should stay where it was.
    const int scrolled = d->scroll->verticalScrollBar() ? d->scroll->verticalScrollBar()->value() : 0;
    const Change change = [this](const std::function<void()> &f) {
        collectTexts();
        f();
        redraw();
    };
    const QPointer<ReportFilter> self(this);
    // A bottom list's choice, taken only while the panel is still open.
    auto chooseInto = [self](auto *target) {
        return [self, target](const auto &chosen) {
            if (!self)
                return;
            self->collectTexts();
            *target = chosen;
            self->redraw();
        };
    };
    auto name = [](const auto &record) { return std::optional(sheet_detail::recordName(record)); };

    addTapRow(column, tt(QStringLiteral("货品")), joinedNames(w.goodsList), [this] { pickGoods(); },
              [this] { d->work.goodsList.clear(); }, change, QStringLiteral("reportFilterGoods"));
    addTapRow(column, tt(QStringLiteral("客户/供应商")), joinedNames(w.tpList), [this] { pickPartners(); },
              [this] { d->work.tpList.clear(); }, change, QStringLiteral("reportFilterTp"));
    addTapRow(column, tt(QStringLiteral("货品分类")), w.goodsClass ? name(*w.goodsClass) : std::nullopt,
              [this] { pickGoodsClass(); }, [this] { d->work.goodsClass.reset(); }, change,
              QStringLiteral("reportFilterGoodsClass"));
    addTapRow(column, tt(QStringLiteral("业务员")), w.owner ? name(*w.owner) : std::nullopt,
              [this, chooseInto] { chooseOwner(d->work.owner, chooseInto(&d->work.owner)); },
              [this] { d->work.owner.reset(); }, change, QStringLiteral("reportFilterOwner"));
    addTapRow(column, tt(QStringLiteral("仓库")), w.warehouse ? name(*w.warehouse) : std::nullopt,
              [this, chooseInto] { chooseWarehouse(d->work.warehouse, chooseInto(&d->work.warehouse)); },
              [this] { d->work.warehouse.reset(); }, change, QStringLiteral("reportFilterWarehouse"));
    addTapRow(column, tt(QStringLiteral("机构")), w.shopData ? name(*w.shopData) : std::nullopt,
              [this, chooseInto] { chooseShop(d->work.shopData, chooseInto(&d->work.shopData)); },
              [this] { d->work.shopData.reset(); }, change, QStringLiteral("reportFilterShop"));
    struct TextRow
    {
        const char *name;
        QString title;
        QString dialogTitle;
        QString *value;
    };
    const TextRow texts[] = {
        {"reportFilterComment", tt(QStringLiteral("整单备注")), tt(QStringLiteral("输入整单备注")), &w.comment},
        {"reportFilterDelivery", tt(QStringLiteral("物流公司")), tt(QStringLiteral("输入公司名称")), &w.deliveryName},
    };
    for (const TextRow &row : texts) {
        QString *value = row.value;
        addTapRow(column, row.title, *value, [this, value, dialogTitle = row.dialogTitle] { editText(value, dialogTitle); },
                  [value] { value->clear(); }, change, QString::fromLatin1(row.name), tt(QStringLiteral("请输入")));
    }

    addAttrBlocks(column, look, d->attrs, d->attrChoices, kChoiceSize, change, QStringLiteral("reportFilterAttr_"));
    addLabelBlocks(column, look, d->labelGroups, w.labelIdList, kLabelSize, change,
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
            QList<qint64> &types = d->work.typeIdList;
            if (types.contains(type))
                types.removeAll(type);
            else
                types.append(type);
        },
        kChoiceSize, change, QStringLiteral("reportFilterType"));
    column->addSpacing(look.endSpace);
    column->addStretch(1);

    // The old content goes with its fields, whose texts were collected above.
    replaceContent(d->holder, d->content, content, d->scroll, scrolled);
}

QCoro::Task<void> ReportFilter::pickGoods()
{
    const QPointer<ReportFilter> self(this);
    std::optional<QList<GoodsListData>> goods = co_await FilterSections::pickGoods(d->work.goodsList, kGoodsPageSize, true);
    if (!self || !goods)
        co_return;
    collectTexts();
    d->work.goodsList = std::move(*goods);
    redraw();
}

QCoro::Task<void> ReportFilter::pickPartners()
{
    const QPointer<ReportFilter> self(this);
    std::optional<QList<TpData>> tps = co_await FilterSections::pickPartners(d->work.tpList);
    if (!self || !tps)
        co_return;
    collectTexts();
    d->work.tpList = std::move(*tps);
    redraw();
}

QCoro::Task<void> ReportFilter::pickGoodsClass()
{
    const QPointer<ReportFilter> self(this);
    std::optional<GoodsClassData> picked = co_await FilterSections::pickGoodsClass();
    if (!self || !picked)
        co_return;
    collectTexts();
    d->work.goodsClass = std::move(picked);
    redraw();
}

QCoro::Task<void> ReportFilter::editText(QString *value, QString title)
{
    const QPointer<ReportFilter> self(this);
    const std::optional<QString> typed = co_await FilterSections::editText(std::move(title), *value);
    if (!self || !typed)
        co_return;
    collectTexts();
    *value = *typed;
    redraw();
}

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
    FilterSections::writeAttrChoices(r.attrDict, d->attrs, d->attrChoices);
}

void ReportFilter::doFilter()
{
    if (d->closing)
        return;
    apply();
    finish(true);
}

void ReportFilter::rememberFilter()
{
    if (d->closing)
        return;
    apply();
    Prefs::getInstance().putObject(d->prefsKey, d->record->toJson());
    finish(true);
}

void ReportFilter::clearFilter()
{
    if (d->closing)
        return;
    // In place: the report's models share this record. The users are not the panel's to clear.
    ReportDrawerData &r = *d->record;
    std::optional<UserData> placer = std::move(r.placer);
    std::optional<UserData> sender = std::move(r.sender);
    r = ReportDrawerData();
    r.placer = std::move(placer);
    r.sender = std::move(sender);
    const QString key = d->prefsKey;
    finish(true);
    Prefs::getInstance().remove(key);
}

void ReportFilter::finish(bool applied)
{
    closeScreenOnce(this, d->closing, applied ? QVariant(true) : QVariant());
}
