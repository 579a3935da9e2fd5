/*
 * Edits one promotion made of tiers, each with a threshold and a benefit. The form is drawn from
 * m_data and the members beside it for dates, goods ids and price levels, and its fields write
 * straight back to them. A new scheme starts from the constructor's defaults; with an id, loadData
 * fetches the stored record over them. Changes that affect other parts of the form schedule a
 * redraw, which builds the body again. Saving checks the tiers, sends the whole record and closes
 * the page with it as the result.
 */
#include "pages/mall/promote/reach_info_page.h"

#include "entity/base/id_list_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "pages/mall/promote/promote_scheme_parts.h"
#include "util/currency.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/divider_line.h"
#include "widgets/card/ex_tile.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/route/routes.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 kNewSchemeSeconds = 2592000; // 30 days
// promote_goods_page.cpp applies the same limit before it answers; save tests it again, because
// ids can also come from the loaded scheme.
constexpr int kMaxGoods = 999;
constexpr int kDeleteGlyph = 0xE872;

// A number typed into a tier's field; an emptied field counts as 0.
double typedNumber(const QString &text)
{
    // An emptied field thus stores a set 0, whereas a field not typed in yet stays unset, and save
    // tells the two apart.
    return text.trimmed().isEmpty() ? 0 : strToDouble(NumArg(text));
}

// An unset value shows as an empty field rather than 0, so a new tier starts blank.
QString shownNumber(const std::optional<double> &value)
{
    return value ? roundToTotal(*value) : QString();
}

// The firm's total decimals; 2 before its configuration has arrived.
int totalDecimals()
{
    // The configuration is tested before its member is read through it. Either may be missing, and
    // 2 stands in for both cases.
    const auto &config = session().config;
    return config && config->decimalTotal ? *config->decimalTotal : 2;
}

// Gives margins to widgets that get none through their own parameters. The layout makes child a
// child of the box, which then deletes it.
QWidget *padded(QWidget *child, const QMargins &margins)
{
    auto *box = new QWidget;
    auto *row = new QVBoxLayout(box);
    row->setContentsMargins(margins);
    row->setSpacing(0);
    row->addWidget(child);
    return box;
}

} // namespace

// No argument is valid and means a new scheme: the id stays unset, and save later creates a
// record. A value that does not convert is an error and not a new scheme, so a wrong argument
// cannot end in an extra record.
Result<ReachInfoPage::Args> ReachInfoPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid() || arguments.isNull())
        return Args{};
    bool ok = false;
    const qint64 id = arguments.toLongLong(&ok);
    if (!ok)
        return Error(QStringLiteral("a scheme id is a number"));
    return Args{id};
}

ReachInfoPage::ReachInfoPage() : ReachInfoPage(Args{})
{
}

ReachInfoPage::ReachInfoPage(const Args &args)
{
    setObjectName(QStringLiteral("ReachInfoPage"));
    m_data.id = args.id;
    // A new scheme is enabled, covers all goods and does not stack with other promotions. The
    // empty tpList stands for all customers.
    m_data.name = QString();
    m_data.status = 1;
    m_data.selectGoodsType = 0;
    m_data.repeatOtherPromote = false;
    m_data.tpList = QString();
    m_begin = TimeUtils::now();
    // Counted from m_begin, which must be set first: 30 times 86400 seconds is 2592000, so the
    // scheme ends at the same time of day 30 days later.
    m_end = m_begin->addSecs(kNewSchemeSeconds);
    writeDates();
}

QWidget *ReachInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("满额促销")));
    t->setTextFormat(Qt::PlainText);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Copies the two days into the record's text fields. Call it after changing m_begin or m_end, or
// record and form would hold different days.
void ReachInfoPage::writeDates()
{
    m_data.beginDate = timeToDate(m_begin);
    m_data.endDate = timeToDate(m_end);
}

// Finishes before the record has arrived. load goes on by itself and schedules the redraw when it
// is through; without an id the defaults simply stay.
QCoro::Task<void> ReachInfoPage::loadData()
{
    if (m_data.id)
        load(); // not awaited: the page shows its defaults meanwhile
    co_return;
}

// Sends up to two requests in turn: the record, then the goods ids if the scheme is limited to
// some goods. The redraw is scheduled once, after both, so the goods row shows its count together
// with the rest.
QCoro::Task<void> ReachInfoPage::load()
{
    const QPointer<ReachInfoPage> self(this);
    const qint64 id = *m_data.id;
    const auto answer =
        co_await apiRequest<ReachInfoEntity>(Method::GET, QStringLiteral("mall/reach/info"), Json{{"id", id}});
    // A failed request leaves the form as it stood. self is tested first, as nothing of the page
    // may be used once it is gone.
    if (!self || !answer.ok)
        co_return;
    const std::optional<ReachInfoData> loaded = dataRecord(answer);
    if (!loaded)
        co_return;
    // Replaces the whole record, so what is derived from it (the two days, the levels and their
    // names) has to be worked out anew below.
    m_data = *loaded;
    // The name field is rebuilt from the record.
    if (!m_data.name)
        m_data.name = QString();
    m_begin = readSchemeDay(m_data.beginDate);
    m_end = readSchemeDay(m_data.endDate);
    writeDates();

    // The record keeps ids alone. The names are looked up for the customers row, and the levels
    // are kept to preselect them in the picker.
    const TakingLevels taking = TakingLevels::fromTpList(m_data.tpList.value_or(QString()));
    m_levels = taking.levels;
    m_levelNames = taking.names();

    // Scope 0 takes in all goods and has no id list to fetch.
    if (m_data.id && m_data.selectGoodsType.value_or(0) != 0) {
        const auto goods = co_await apiRequest<IdListEntity>(Method::GET, QStringLiteral("mall/reach/id_list"),
                                                             Json{{"id", *m_data.id}});
        // Tested anew, because the page may have closed during this second wait.
        if (!self)
            co_return;
        if (goods.ok)
            m_goodsIds = dataList(goods);
    }
    m_redraw.schedule();
}

void ReachInfoPage::redraw()
{
    // The position is read before rebuild replaces the body. The timer has this as its context, so
    // it does not fire for a page that is gone, and the scroll bar limits the old position to its
    // range if the new body is shorter.
    QScrollBar *bar = scrollController->scrollArea()->verticalScrollBar();
    const int top = bar->value();
    rebuild();
    // The new body is laid out on the next turn; the position is kept once it can be.
    QTimer::singleShot(0, this, [this, top] { scrollController->scrollArea()->verticalScrollBar()->setValue(top); });
    // Leaves the focus alone while it is on a widget inside the page, so typing is not
    // interrupted. With the focus elsewhere, or nowhere, the page takes it.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason); // Alt+S and Esc after a closed dialog
}

QString ReachInfoPage::goodsText() const
{
    return promoteGoodsText(m_data.selectGoodsType.value_or(0), m_goodsIds.size());
}

// Builds the form from the members alone, so a value has to be in them before a redraw or it is
// lost from the screen. The handlers capture this, which holds as long as their widgets belong to
// the page.
QWidget *ReachInfoPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QMargins side(15, 5, 15, 5);

    // Typing stores the text without a redraw: building the body at each key would replace the
    // field being typed in.
    ItemEditor::Params name =
        schemeNameParams(m_data.name.value_or(QString()), 90, [this](const QString &text) { m_data.name = text; });
    name.padding = side;
    auto *nameRow = new ItemEditor(std::move(name));
    nameRow->setObjectName(QStringLiteral("reachName"));
    column->addWidget(nameRow);

    // A first day is stored from 00:00:00 and a last day up to 23:59:59, so the same day picked on
    // both sides gives a scheme lasting that one day. An unset side keeps its member as it was.
    auto *dates =
        new TwoDateSelector({.start = m_begin,
                             .end = m_end,
                             .onChanged = [this](std::optional<QDateTime> start, std::optional<QDateTime> end) {
                                 if (start)
                                     m_begin = QDateTime(start->date(), QTime(0, 0, 0));
                                 if (end)
                                     m_end = QDateTime(end->date(), QTime(23, 59, 59));
                                 writeDates();
                                 m_redraw.schedule();
                             }});
    dates->setObjectName(QStringLiteral("reachDates"));
    {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(side);
        auto *label = schemeRowTitle(tt(QStringLiteral("活动日期")));
        label->setFixedWidth(88);
        line->setSpacing(0);
        line->addWidget(label);
        line->addWidget(dates);
        line->addStretch(1);
        column->addWidget(row);
    }

    StatusBar::Params status = schemeStatusParams(95, m_data.status, [this](qint64 value) { m_data.status = value; });
    status.padding = QMargins(15, 0, 15, 0);
    auto *statusRow = new StatusBar(std::move(status));
    statusRow->setObjectName(QStringLiteral("reachStatus"));
    column->addWidget(statusRow);

    auto *stack = new ExCheckBox({.value = m_data.repeatOtherPromote.value_or(false), .onChanged = [this](bool on) {
                                      m_data.repeatOtherPromote = on;
                                      m_redraw.schedule();
                                  }});
    stack->setObjectName(QStringLiteral("reachStack"));
    auto *stackRow = new ExTile({.padding = side,
                                 .title = tt(QStringLiteral("促销叠加")),
                                 .subTitle = tt(QStringLiteral("例如在限时折扣或特价促销基础上再满减")),
                                 .trailing = stack});
    stackRow->setObjectName(QStringLiteral("reachStackRow"));
    column->addWidget(stackRow);

    // The caption and the selected item below test tpList in the same way, so the two cannot
    // disagree.
    const QString customers =
        m_data.tpList.value_or(QString()).isEmpty() ? tt(QStringLiteral("全部客户")) : m_levelNames;
    ClickSelectItem<QString>::Params cust;
    cust.title = tt(QStringLiteral("参与客户"));
    cust.titleWidth = 95;
    cust.padding = QMargins(15, 0, 0, 0);
    cust.value = customers;
    cust.items = {tt(QStringLiteral("全部客户")), tt(QStringLiteral("按报价类型选择"))};
    cust.selectedIndex = m_data.tpList.value_or(QString()).isEmpty() ? 0 : 1;
    // chooseCustomers is a coroutine and goes on by itself after the first wait. The row shows the
    // outcome through the redraw it schedules.
    cust.onSelected = [this](int index) { chooseCustomers(index); };
    auto *custRow = new ClickSelectItem<QString>(std::move(cust));
    custRow->setObjectName(QStringLiteral("reachCustomers"));
    column->addWidget(custRow);

    ClickSelectItem<QString>::Params goods;
    goods.title = tt(QStringLiteral("参与货品"));
    goods.titleWidth = 95;
    goods.padding = QMargins(15, 0, 0, 0);
    goods.value = goodsText();
    // The items stand in the order of selectGoodsType (0 all, 1 taking part, 2 left out), and the
    // index is stored without a mapping. Inserting or moving an item would change the meaning of
    // stored schemes.
    goods.items = {tt(QStringLiteral("全部货品")), tt(QStringLiteral("添加参与货品")),
                   tt(QStringLiteral("添加不参与货品"))};
    goods.selectedIndex = int(m_data.selectGoodsType.value_or(0));
    goods.onSelected = [this](int index) { chooseGoods(index); };
    auto *goodsRow = new ClickSelectItem<QString>(std::move(goods));
    goodsRow->setObjectName(QStringLiteral("reachGoods"));
    column->addWidget(goodsRow);

    // The handlers of a block keep its index i, so a block fits until the list changes. Adding and
    // deleting a tier both schedule a redraw, which hands out new indices.
    for (int i = 0; i < m_data.reach.size(); ++i) {
        column->addWidget(dividerLine());
        column->addWidget(tierBlock(i));
    }
    column->addWidget(dividerLine());

    auto *addLabel = plainLabel(tt(QStringLiteral("增加更多满减方式")), 14.2, theme.primary);
    addLabel->setAlignment(Qt::AlignCenter);
    auto *add = new ExIconButton({.text = addLabel,
                                  .onPressed =
                                      [this] {
                                          // Starts as an amount to reach and an amount off. The
                                          // threshold and the benefit stay unset, so save refuses
                                          // the tier until both have been typed in.
                                          ReachInfoDataReach tier;
                                          tier.reachType = QStringLiteral("y");
                                          tier.reduceType = QStringLiteral("y");
                                          m_data.reach << tier;
                                          m_redraw.schedule();
                                      },
                                  .height = 36});
    add->setObjectName(QStringLiteral("reachAddTier"));
    auto *dashed = new DashedContainer(add, {.color = theme.primary, .radius = 5});
    column->addWidget(padded(dashed, QMargins(15, 15, 15, 15)));
    column->addSpacing(40);
    column->addStretch(1);
    return body;
}

QWidget *ReachInfoPage::tierBlock(int index)
{
    // The reference serves this call alone. The handlers capture index instead, because adding or
    // removing a tier can move the elements.
    const ReachInfoDataReach &tier = m_data.reach.at(index);
    // "y" selects the first choice in both pairs. Another code, or none, shows the second: a
    // number of pieces here, a discount for the benefit.
    const bool byAmount = tier.reachType.value_or(QString()) == QLatin1String("y");
    const bool amountOff = tier.reduceType.value_or(QString()) == QLatin1String("y");
    const QMargins side(15, 5, 15, 5);
    const TextStyle boxText{14.2, QFont::Normal, currentTheme().page.text};

    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("reachTier%1").arg(index));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The first box stores "y", the second "j". The size test covers a handler that runs after a
    // tier was deleted but before the redraw. The redraw is needed because the title of the
    // threshold field follows this choice.
    auto *condition =
        new CheckBoxList({.initialIndex = byAmount ? 0 : 1,
                          .onChanged =
                              [this, index](const QList<int> &chosen) {
                                  // Unticking the ticked box redraws it ticked: one stays chosen.
                                  if (index < m_data.reach.size() && !chosen.isEmpty())
                                      m_data.reach[index].reachType =
                                          chosen.first() == 0 ? QStringLiteral("y") : QStringLiteral("j");
                                  m_redraw.schedule();
                              },
                          .items = {ttArgs(QStringLiteral("满%s"), {Currency::code()}), tt(QStringLiteral("满件"))},
                          .textStyle = boxText,
                          .title = schemeRowTitle(tt(QStringLiteral("前提条件"))),
                          .titleWidth = 95});
    condition->setObjectName(QStringLiteral("reachCondition"));
    column->addWidget(padded(condition, side));

    ItemEditor::Params reach;
    reach.title = schemeRowTitle(byAmount ? tt(QStringLiteral("满多少元")) : tt(QStringLiteral("满多少件")));
    reach.titleWidth = 95;
    reach.keyboardType = KeyboardType::number(true);
    reach.decimal = 4;
    reach.maxLength = 10;
    reach.iniValue = shownNumber(tier.reach);
    reach.padding = side;
    reach.onChanged = [this, index](const QString &text) {
        if (index < m_data.reach.size())
            m_data.reach[index].reach = typedNumber(text);
    };
    auto *reachRow = new ItemEditor(std::move(reach));
    reachRow->setObjectName(QStringLiteral("reachThreshold"));
    column->addWidget(reachRow);

    // Works like the condition, with "y" for an amount off and "d" for a discount. The number
    // typed stays when the way changes: an 8 meant as 8 off becomes the 8 of the discount field,
    // whose hint explains how it is read.
    auto *way = new CheckBoxList({.initialIndex = amountOff ? 0 : 1,
                                  .onChanged =
                                      [this, index](const QList<int> &chosen) {
                                          if (index < m_data.reach.size() && !chosen.isEmpty())
                                              m_data.reach[index].reduceType =
                                                  chosen.first() == 0 ? QStringLiteral("y") : QStringLiteral("d");
                                          m_redraw.schedule();
                                      },
                                  .items = {tt(QStringLiteral("立减")), tt(QStringLiteral("折扣"))},
                                  .textStyle = boxText,
                                  .title = schemeRowTitle(tt(QStringLiteral("优惠方式"))),
                                  .titleWidth = 95});
    way->setObjectName(QStringLiteral("reachWay"));
    column->addWidget(padded(way, side));

    auto *remove = new ExIconButton({.icon = kDeleteGlyph,
                                     .onPressed = [this, index] { deleteTier(index); },
                                     .color = currentTheme().page.secondaryText});
    remove->setObjectName(QStringLiteral("reachDeleteTier"));
    ItemEditor::Params reduce;
    reduce.title = schemeRowTitle(amountOff ? tt(QStringLiteral("立减(元)")) : tt(QStringLiteral("打几折")));
    reduce.titleWidth = 95;
    reduce.hint = amountOff ? tt(QStringLiteral("输入金额")) : tt(QStringLiteral("示例：输入8代表8折"));
    reduce.keyboardType = KeyboardType::number(true);
    // The benefit follows the firm's decimals for totals, whereas the threshold takes up to 4.
    reduce.decimal = totalDecimals();
    reduce.maxLength = 10;
    reduce.iniValue = shownNumber(tier.reduce);
    reduce.padding = side;
    reduce.suffix = remove;
    reduce.onChanged = [this, index](const QString &text) {
        if (index < m_data.reach.size())
            m_data.reach[index].reduce = typedNumber(text);
    };
    auto *reduceRow = new ItemEditor(std::move(reduce));
    reduceRow->setObjectName(QStringLiteral("reachBenefit"));
    column->addWidget(reduceRow);
    return block;
}

// The index is tested after the dialog, as the list may have become shorter while it was open.
// Removing tier 1 of 0, 1 and 2 moves the last one to index 1, and its block learns this through
// the redraw.
QCoro::Task<void> ReachInfoPage::deleteTier(int index)
{
    const QPointer<ReachInfoPage> self(this);
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认删除当前满减方式吗？")));
    if (!self || !confirmed || index >= m_data.reach.size())
        co_return;
    m_data.reach.removeAt(index);
    m_redraw.schedule();
}

// Index 0 clears the levels, their names and the saved ids together; one left behind would make
// the form show something other than what is sent. Another index opens the picker with the current
// levels preselected.
QCoro::Task<void> ReachInfoPage::chooseCustomers(int index)
{
    if (index == 0) {
        m_levels.clear();
        m_levelNames.clear();
        m_data.tpList = QString();
        m_redraw.schedule();
        co_return;
    }
    const QPointer<ReachInfoPage> self(this);
    const QList<PriceLevelData> chosen = co_await selectPriceLevel({.multiSelect = true, .selectLevelList = m_levels});
    if (!self)
        co_return;
    // Preselection, caption and saved ids all come from the one chosen list and so agree. An empty
    // list leaves tpList empty, which means all customers again.
    const TakingLevels taking{chosen};
    m_levels = chosen;
    m_levelNames = taking.names();
    m_data.tpList = taking.tpList();
    m_redraw.schedule();
}

// The scope is stored before the goods page opens and stays even if that page gives no answer.
// Choosing all goods keeps m_goodsIds, so a later switch back finds them again.
QCoro::Task<void> ReachInfoPage::chooseGoods(int index)
{
    m_data.selectGoodsType = index;
    m_redraw.schedule();
    if (index == 0)
        co_return;
    const QPointer<ReachInfoPage> self(this);
    // The index doubles as the page's kind, since 1 and 2 mean the same in both. The page gets a
    // copy of the ids, and its answer replaces them as a whole.
    const std::optional<QList<qint64>> ids = co_await editPromoteGoods(m_goodsIds, index);
    if (!self)
        co_return;
    if (ids) {
        m_goodsIds = *ids;
        m_redraw.schedule();
    }
}

// Reads m_data as it stands, so save has to write the dates first. For a scope other than 1 or 2
// the goods list is sent empty even while ids are held, so that it cannot contradict the scope.
Json ReachInfoPage::saveBody() const
{
    const int scope = int(m_data.selectGoodsType.value_or(0));
    return Json{{"id", jsonOf(m_data.id)},
                {"reach", m_data.toJson()},
                {"goods_id_list", scope == 1 || scope == 2 ? jsonOf(m_goodsIds) : Json::array()}};
}

void ReachInfoPage::onSaveInfo()
{
    save(); // not awaited
}

// The checks come before m_saving is set, so a refused save has nothing to undo and the user can
// correct the form and press again.
QCoro::Task<void> ReachInfoPage::save()
{
    // A second press while the request runs would send the scheme twice, and for a new one that
    // means two POSTs.
    if (m_saving)
        co_return;
    const int scope = int(m_data.selectGoodsType.value_or(0));
    if ((scope == 1 || scope == 2) && m_goodsIds.size() > kMaxGoods) {
        Toast::show(tt(QStringLiteral("货品不能超过999个")));
        co_return;
    }
    if (m_data.reach.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有设置任何满减方式，不能保存")));
        co_return;
    }
    for (int i = 0; i < m_data.reach.size(); ++i) {
        const ReachInfoDataReach &tier = m_data.reach.at(i);
        // Asks for values that are set, so a 0 passes. The first incomplete tier ends the check,
        // and the message counts from 1: index 0 is reported as 1.
        if (!tier.reach || !tier.reduce) {
            Toast::show(ttArgs(QStringLiteral("第%s种满减方式输入不完整！\n不能保存"), {QString::number(i + 1)}));
            co_return;
        }
    }
    // A scheme whose stored dates did not read keeps them unset rather than inventing a day.
    m_data.beginDate = schemeDayText(m_begin, " 00:00:00");
    // The suffixes fix the time of day, so a new scheme whose days were not touched is sent from
    // midnight to the last second, not with the time at which the page was opened.
    m_data.endDate = schemeDayText(m_end, " 23:59:59");

    const QPointer<ReachInfoPage> self(this);
    m_saving = true;
    // An id means that the record exists and is changed by PUT; without one POST creates it.
    const Method method = m_data.id ? Method::PUT : Method::POST;
    const auto answer =
        co_await apiRequest<Json>(method, QStringLiteral("mall/reach/info"), Json::object(), saveBody());
    if (!self)
        co_return;
    // Cleared before the answer is judged, so saving can be tried again after a failure.
    m_saving = false;
    // Success takes both ok and a code of 0. Otherwise the page stays open with all input kept.
    if (!answer.ok || answer.code != 0)
        co_return;
    Toast::show(tt(QStringLiteral("保存成功！")));
    // Gives a newly created scheme its id, so the record handed to the opener can be told apart.
    // An answer without a whole number leaves the id as it was.
    if (const std::optional<Json> id = dataValue(answer); id && id->is_number_integer())
        m_data.id = id->get<qint64>();
    closeWithResult(QVariant::fromValue(m_data));
}
