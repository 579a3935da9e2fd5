/*
 * Edits the filter of the bill list on a working copy and writes it back to the caller's shared
 * record when the user applies it. The constructor copies the record into Impl and builds the
 * sections at once, then initFilter() loads the choice lists and builds them again. Section
 * callbacks change Impl, and redraw() makes a whole new content from it. The range texts sit in
 * their editors meanwhile, so collectTexts() has to fetch them before a rebuild or an apply.
 * Applying, remembering and clearing close the panel through helpers of the base class.
 */
#include "pages/bill/list/bill_list_filter.h"

#include "model/bill/bm.h"
#include "model/owner_model.h"
#include "pages/report/filter_sections.h"
#include "util/env.h"
#include "util/pub_value.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCloseGlyph = 0xE620;
constexpr int kResetGlyph = 0xE8BA;
constexpr int kRememberGlyph = 0xE161;
constexpr int kApplyGlyph = 59260;
constexpr int kGoodsPageSize = 30;
constexpr QSize kChoiceSize(100, 36);
constexpr QSize kTagSize(90, 35);

// A one-page loader over a list the server gives whole.
template <class T> SheetPageLoader<T> wholeList(std::function<QCoro::Task<QList<T>>()> load)
{
    // Page size and search text are ignored, since the first page already holds everything. Later
    // pages come back as an empty list rather than none, which marks the end of the data and not a
    // failed load.
    return [load](int page, int, QString) -> QCoro::Task<std::optional<QList<T>>> {
        if (page > 1)
            co_return QList<T>();
        co_return co_await load();
    };
}

} // namespace

struct BillListFilter::Impl
{
    // The address of the caller's own shared pointer, not a copy of it, so that clearFilter() can
    // put a new record in the caller's hands. The caller's variable must outlive the panel.
    Record *slot = nullptr;
    QString prefsKey;

    // Kept as typed; nothing here parses the limits or checks that the lower one is below the
    // upper one.
    QString minQty, maxQty, minTotal, maxTotal;
    // Taken from the record the first time they are needed.
    std::optional<qint64> statusIndex, settleIndex, sourceIndex;
    // None is a choice of its own here, "all", and is written to the record as such. In the three
    // indexes above none means that the user has not touched the section.
    std::optional<qint64> invoice;
    std::optional<QDateTime> begDate, endDate, begCreateTime, endCreateTime, begSendTime, endSendTime;
    // None while the panel shows the record's own list; a selector's answer replaces it.
    std::optional<QList<GoodsListData>> pickedGoods;
    std::optional<QList<TpData>> pickedTps;
    std::optional<WhseData> warehouse, warehouseEx;
    std::optional<OwnerData> owner;
    std::optional<ShopListData> shop;
    std::optional<UserData> placer, sender;
    QString comment, deliveryName, goodsComment, snCode, batchCode, customStr;
    QList<std::optional<qint64>> typeIds;
    QList<qint64> labelIds;
    QString placerCaption, senderCaption;

    // Both editors belong to the content built last. Null means that there is nothing to read
    // back, and collectTexts() then leaves the stored texts alone.
    ScopeEditor *totalEditor = nullptr;
    ScopeEditor *qtyEditor = nullptr;
};

BillListFilter::BillListFilter(Record &record, QString prefsKey, QWidget *parent)
    : FilterPanel(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("billListFilter"));
    d->slot = &record;
    // An empty slot is filled before anything reads it, and the caller sees the new record as
    // well, even if the panel is closed without applying.
    if (!record)
        record = std::make_shared<BillListDrawerData>();
    d->prefsKey = std::move(prefsKey);
    d->placerCaption = BS::getActionName(4, 1) + QLatin1Char(' ') + tt(QStringLiteral("人"));
    d->senderCaption = BS::getActionName(4, 2) + QLatin1Char(' ') + tt(QStringLiteral("人"));
    // The record shows at once, so that applying before the answers below arrive keeps it.
    copyFromRecord();

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("billFilterTitle"));
    makeScaffoldDragHandle(strip);
    auto *bar = new QHBoxLayout(strip);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(6);
    FilterSections::TopBar top{.prefix = QStringLiteral("billFilter"),
                               .closeGlyph = kCloseGlyph,
                               .resetGlyph = kResetGlyph,
                               .rememberGlyph = kRememberGlyph,
                               .applyGlyph = kApplyGlyph,
                               .onClose = [this] { finish(false); },
                               .onReset = [this] { clearFilter(); },
                               .onApply = [this] { doFilter(); }};
    // Remembering needs a key to store under, so without one the callback stays unset. It has to
    // be set before the buttons are made from this struct.
    if (!d->prefsKey.isEmpty())
        top.onRemember = [this] { rememberFilter(); };
    FilterSections::addTopBarButtons(bar, top);

    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new MousePanScrollView(holder);
    scroll->setObjectName(QStringLiteral("billFilterScroll"));
    setFrame(scroll, holderColumn);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title strip sits outside the scroll view, so its buttons stay in reach however far the
    // sections are scrolled.
    column->addWidget(strip);
    column->addWidget(scroll, 1);
    setMinimumHeight(480);
    // The first build does not wait for the lists requested below, so status, dates, partners and
    // the like can be used while they load.
    redraw();
    initFilter(); // not awaited: the panel answers whenever the user closes it
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
BillListFilter::~BillListFilter() = default;

// The result is true only when the panel closes with a true value; a dismissal without a value
// gives an invalid QVariant, which toBool() reads as false. The width counts for the desktop
// dialog alone. The record is held by address, so it must live until the awaited call has
// finished.
QCoro::Task<bool> BillListFilter::show(Record &record, QString prefsKey, int width)
{
    auto *panel = new BillListFilter(record, std::move(prefsKey));
    QVariant result;
    if (ENV::desktopMode) {
        ScaffoldDialogArgs args;
        args.width = width;
        // As tall as the window allows (the dialog bounds it): the panel is a long column.
        args.height = QWIDGETSIZE_MAX;
        result = co_await showScaffoldDialog(panel, args);
    } else {
        result = co_await showDrawerDialog(panel);
    }
    co_return result.toBool();
}

// The reference is good only until the slot gets another record. Callbacks that run later must
// therefore call this again and not keep the reference.
BillListDrawerData &BillListFilter::record() const
{
    // The slot may have been given a new record since the panel opened; the panel works on the
    // one it holds now.
    if (!*d->slot)
        *d->slot = std::make_shared<BillListDrawerData>();
    return **d->slot;
}

QCoro::Task<void> BillListFilter::initFilter()
{
    // A function is passed instead of the map, so that the attributes are read from the record the
    // slot holds when it is called. On false the content built by the constructor stays as it is.
    if (!co_await loadChoiceLists([this]() -> const Json & { return record().attrDict; }))
        co_return;
    // What was changed in the panel before both answers came is replaced by the record, the
    // range texts too: the fields are not read back before they are built again.
    copyFromRecord();
    // Since redraw() starts with collectTexts(), live pointers would undo the copy: with a minimum
    // of 10 in the record and 50 typed in the old field, the 50 would come back.
    d->totalEditor = nullptr;
    d->qtyEditor = nullptr;
    redraw();
}

// Status, settlement and source are left out on purpose of their own fallback: they stay none
// until a tap, and both redraw() and apply() use the record's value in that case.
void BillListFilter::copyFromRecord()
{
    const BillListDrawerData &r = record();
    d->minQty = r.minQty;
    d->maxQty = r.maxQty;
    d->minTotal = r.minTotal;
    d->maxTotal = r.maxTotal;
    d->begDate = r.begDate;
    d->endDate = r.endDate;
    d->begCreateTime = r.begCreateTime;
    d->endCreateTime = r.endCreateTime;
    d->begSendTime = r.begSendTime;
    d->endSendTime = r.endSendTime;
    // None makes the panel show the record's own lists again.
    d->pickedGoods.reset();
    d->pickedTps.reset();
    d->warehouse = r.warehouse;
    d->warehouseEx = r.warehouseEx;
    d->owner = r.owner;
    d->placer = r.placer;
    d->sender = r.sender;
    d->shop = r.shopData;
    d->comment = r.comment;
    d->deliveryName = r.deliveryName;
    d->goodsComment = r.goodsComment;
    d->snCode = r.snCode;
    d->batchCode = r.batchCode;
    d->customStr = r.customStr;
    d->typeIds = r.typeIdList;
    d->labelIds = r.labelIdList;
    d->invoice = r.invoice;
}

// redraw() calls this before it replaces the editors and apply() before it writes the record;
// without it the latest typing in the ranges would be lost.
void BillListFilter::collectTexts()
{
    if (d->totalEditor) {
        d->minTotal = d->totalEditor->minEditor()->text();
        d->maxTotal = d->totalEditor->maxEditor()->text();
    }
    if (d->qtyEditor) {
        d->minQty = d->qtyEditor->minEditor()->text();
        d->maxQty = d->qtyEditor->maxEditor()->text();
    }
}

void BillListFilter::redraw()
{
    collectTexts();
    using namespace FilterSections;
    const Look look = Look::fromTheme();
    // Used only while the content is being built. The callbacks made below outlive this call and
    // so ask record() again.
    BillListDrawerData &r = record();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(look.sidePadding, 5, look.sidePadding, 5);
    column->setSpacing(0);
    const Change change = this->change();

    auto single = [&](const QString &title, const QStringList &labels, std::optional<qint64> *value,
                      qint64 recordValue, const QString &name) {
        // The setter keeps a pointer into Impl, which lives as long as the panel, so it stays
        // valid across rebuilds. With status 2 in the record and no tap, button 2 is selected;
        // after a tap on button 0 the optional holds 0, and value_or() gives 0 instead of falling
        // back to 2.
        addSingleChoice(column, look, title, labels, value->value_or(recordValue), [value](qint64 i) { *value = i; },
                        kChoiceSize, change, name);
    };
    single(tt(QStringLiteral("状态")), BS::stateList(), &d->statusIndex, r.status, QStringLiteral("billFilterStatus"));
    single(tt(QStringLiteral("结算")), SETT_LIST(), &d->settleIndex, r.settle, QStringLiteral("billFilterSettle"));
    single(tt(QStringLiteral("来源")), SRC_LIST(), &d->sourceIndex, r.source, QStringLiteral("billFilterSource"));

    column->addWidget(heading(tt(QStringLiteral("开票状态")), look));
    {
        auto [box, wrap] = wrapBox(look);
        const QList<std::pair<QString, std::optional<qint64>>> invoices{
            {tt(QStringLiteral("全部")), std::nullopt},
            {tt(QStringLiteral("未开票")), 0},
            {tt(QStringLiteral("已开票")), 1},
            {tt(QStringLiteral("无需票")), 2}};
        for (int i = 0; i < invoices.size(); ++i) {
            const std::optional<qint64> value = invoices[i].second;
            // Comparing the optionals keeps "all" apart from the state 0: none equals only none,
            // so exactly one of the four buttons is selected for none, 0, 1 or 2.
            wrap->addWidget(choiceButton(invoices[i].first, d->invoice == value, kChoiceSize,
                                         [this, value] { d->invoice = value; }, change,
                                         value ? QStringLiteral("billFilterInvoice%1").arg(*value)
                                               : QStringLiteral("billFilterInvoiceAll")));
        }
        column->addWidget(box);
    }
    column->addSpacing(8);

    // The goods and the partners are the record's own list (of the record the slot holds at the
    // tap) until a picker answers; clearing empties whichever is shown.
    auto pickedRow = [&](const QString &title, auto *picked, auto own, auto pick, const QString &name) {
        // A picked list wins over the record's own one, both for the names shown and for what the
        // picker starts with. The argument own is a pointer to a member, so one lambda serves
        // goods and partners alike.
        addTapRow(
            column, title, joinedNames(*picked ? **picked : r.*own),
            [this, picked, own, pick] { takeAnswer(pick(*picked ? **picked : record().*own), picked); },
            [this, picked, own] {
                // A picked list is emptied but stays set, so apply() still writes it and the
                // record's list becomes empty too.
                if (*picked)
                    (*picked)->clear();
                else
                    (record().*own).clear();
            },
            change, name);
    };
    pickedRow(
        tt(QStringLiteral("货品")), &d->pickedGoods, &BillListDrawerData::goodsList,
        [](const QList<GoodsListData> &current) { return pickGoods(current, kGoodsPageSize); },
        QStringLiteral("billFilterGoods"));
    pickedRow(
        tt(QStringLiteral("客户/供应商")), &d->pickedTps, &BillListDrawerData::tpList,
        [](const QList<TpData> &current) { return pickPartners(current); }, QStringLiteral("billFilterTp"));
    addRecordRow<OwnerData>(column, tt(QStringLiteral("业务员")), &d->owner, &chooseOwner,
                            QStringLiteral("billFilterOwner"));
    addRecordRow<WhseData>(column, tt(QStringLiteral("仓库")), &d->warehouse, &chooseWarehouse,
                           QStringLiteral("billFilterWarehouse"));
    addRecordRow<WhseData>(column, tt(QStringLiteral("扩展仓库")), &d->warehouseEx, &chooseWarehouse,
                           QStringLiteral("billFilterWarehouseEx"));
    addRecordRow<ShopListData>(column, tt(QStringLiteral("机构")), &d->shop, &chooseShop,
                               QStringLiteral("billFilterShop"));

    // One entry for each free-text row. The value points at a string in Impl, so the row can
    // change it after this table is gone.
    struct TextRow
    {
        const char *name;
        QString title;
        QString dialogTitle;
        QString *value;
    };
    const TextRow texts[] = {
        {"billFilterComment", tt(QStringLiteral("整单备注")), tt(QStringLiteral("输入整单备注")), &d->comment},
        {"billFilterDelivery", tt(QStringLiteral("物流公司")), tt(QStringLiteral("输入公司名称")), &d->deliveryName},
        {"billFilterGoodsComment", tt(QStringLiteral("货品备注")), tt(QStringLiteral("输入货品备注")),
         &d->goodsComment},
        {"billFilterSn", tt(QStringLiteral("序列号")), tt(QStringLiteral("输入货品序列号")), &d->snCode},
        {"billFilterBatch", tt(QStringLiteral("批次号")), tt(QStringLiteral("输入批次号")), &d->batchCode},
        {"billFilterCustom", tt(QStringLiteral("自定义列")), tt(QStringLiteral("输入单据自定义列内容")),
         &d->customStr},
    };
    for (const TextRow &row : texts)
        addTextRow(column, row.title, row.dialogTitle, row.value, QString::fromLatin1(row.name));
    // The firm's login users, whom the server gives in one list.
    const auto chooseUser = [users =
                                 wholeList<UserData>([] { return OwnerModel::loadUserList(); })](const QString &title) {
        // Works in two steps: the outer call fixes the title, and the returned function has the
        // shape addRecordRow() expects of a chooser. It copies the loader and the title, because
        // it runs at a tap, after redraw() has returned.
        return [users, title](std::optional<UserData> current, std::function<void(const UserData &)> chosen) {
            selectBottomList<UserData>(users, std::move(chosen), std::move(current), title,
                                       {.isAdd = false, .isEdit = false});
        };
    };
    addRecordRow<UserData>(column, d->placerCaption, &d->placer, chooseUser(d->placerCaption),
                           QStringLiteral("billFilterPlacer"));
    addRecordRow<UserData>(column, d->senderCaption, &d->sender, chooseUser(d->senderCaption),
                           QStringLiteral("billFilterSender"));

    addBillTypes(
        column, look, [this](qint64 type) { return d->typeIds.contains(type); },
        [this](qint64 type) {
            // A tap toggles the type. With 4 and 5 chosen, a tap on 4 leaves 5 and another gives
            // 5, 4. An entry without a value matches no button, since the comparison is with a set
            // optional.
            if (d->typeIds.contains(type))
                d->typeIds.removeAll(type);
            else
                d->typeIds.append(type);
        },
        kChoiceSize, change, QStringLiteral("billFilterType"));

    auto dateRange = [&](const QString &title, std::optional<QDateTime> *from, std::optional<QDateTime> *to,
                         const QString &name) {
        column->addWidget(heading(title, look));
        // Both ends are passed as addresses in Impl, which outlives the selector. The two
        // callbacks save the typed ranges and rebuild the panel, so that a date change does not
        // cost the user those texts.
        auto *dates = TwoDateSelector::overRange(
            this, from, to, false, [this] { collectTexts(); }, [this] { redraw(); });
        dates->setObjectName(name);
        column->addWidget(dates);
    };
    dateRange(tt(QStringLiteral("业务日期")), &d->begDate, &d->endDate, QStringLiteral("billFilterDate"));
    dateRange(tt(QStringLiteral("下单时间")), &d->begCreateTime, &d->endCreateTime,
              QStringLiteral("billFilterCreateTime"));
    dateRange(tt(QStringLiteral("发货时间")), &d->begSendTime, &d->endSendTime, QStringLiteral("billFilterSendTime"));
    column->addSpacing(8);

    // The new fields start with the texts that collectTexts() saved at the top of this method. The
    // pointers must be renewed in each build, so that the next reading finds the fields on screen.
    d->totalEditor = addScope(column, look, tt(QStringLiteral("金额范围")), d->minTotal, d->maxTotal,
                              QStringLiteral("billFilterTotal"));
    d->qtyEditor = addScope(column, look, tt(QStringLiteral("数量范围")), d->minQty, d->maxQty,
                            QStringLiteral("billFilterQty"));

    // The attribute choices are kept in m_attrChoices and not in Impl, while the label choices are
    // in Impl; apply() writes back both.
    addAttrBlocks(column, look, m_attrs, m_attrChoices, kTagSize, change, QStringLiteral("billFilterAttr_"));
    addLabelBlocks(column, look, m_labelGroups, d->labelIds, kTagSize, change, QStringLiteral("billFilterLabel_"));
    column->addSpacing(look.endSpace);
    column->addStretch(1);

    // Comes last, so that the old content is replaced only by a complete new one.
    showContent(content);
}

void BillListFilter::apply()
{
    collectTexts();
    BillListDrawerData &r = record();
    r.minQty = d->minQty;
    r.maxQty = d->maxQty;
    r.minTotal = d->minTotal;
    r.maxTotal = d->maxTotal;
    // An index the user never touched is none and leaves the record's value as it was.
    r.status = d->statusIndex.value_or(r.status);
    r.settle = d->settleIndex.value_or(r.settle);
    r.source = d->sourceIndex.value_or(r.source);
    r.invoice = d->invoice;
    r.begDate = d->begDate;
    r.endDate = d->endDate;
    r.begCreateTime = d->begCreateTime;
    r.endCreateTime = d->endCreateTime;
    r.begSendTime = d->begSendTime;
    r.endSendTime = d->endSendTime;
    // Unless a selector replaced them, the panel's goods and partners are the record's own lists.
    if (d->pickedGoods)
        r.goodsList = *d->pickedGoods;
    // A picked but empty list is written as well, which is how a cleared choice reaches the
    // record; only none leaves the record's partners alone.
    if (d->pickedTps)
        r.tpList = *d->pickedTps;
    r.shopData = d->shop;
    r.warehouse = d->warehouse;
    r.warehouseEx = d->warehouseEx;
    r.owner = d->owner;
    r.placer = d->placer;
    r.sender = d->sender;
    r.comment = d->comment;
    r.deliveryName = d->deliveryName;
    r.goodsComment = d->goodsComment;
    r.snCode = d->snCode;
    r.batchCode = d->batchCode;
    r.customStr = d->customStr;
    // Entries without a value are dropped: 4, none, 5 is stored as 4, 5.
    QList<std::optional<qint64>> types;
    for (const std::optional<qint64> &type : std::as_const(d->typeIds))
        if (type)
            types << type;
    r.typeIdList = types;
    // Every loaded attribute type is written, an empty list when nothing of it is chosen, so the
    // list request carries the map; types the panel did not load stay as they were.
    FilterSections::writeAttrChoices(r.attrDict, m_attrs, m_attrChoices);
    r.labelIdList = d->labelIds;
}

void BillListFilter::doFilter()
{
    applyAndClose([this] { apply(); });
}

void BillListFilter::rememberFilter()
{
    // The JSON is asked for through a function, so that it can be made from the record after
    // apply() has filled it; a value made here would still hold the former filter.
    applyAndClose([this] { apply(); }, d->prefsKey, [this] { return record().toJson(); });
}

void BillListFilter::clearFilter()
{
    // Puts a new default record in the slot instead of emptying the old one field by field.
    // Another holder of the old shared pointer keeps the old values, and the caller sees the new
    // record through its own variable.
    resetAndClose([this] { *d->slot = std::make_shared<BillListDrawerData>(); }, d->prefsKey);
}
