/*
 * Lets the user choose the values of one SKU type from the firm's own groups and from a standard
 * library. Both lists load side by side, and the running choice lives in the select flags of
 * m_groups and m_stdGroups, while m_chosen keeps what the sheet was opened with. Taps change the
 * flags and call redraw(), which builds the blocks again. confirm() asks about stock for the
 * values given up, has the chosen standard values turned into firm values, adds the earlier
 * choices that were not on offer, and leaves the result in the answer shared with select().
 */
#include "pages/base/goods/select_sku_sheet_page.h"

#include "model/firm.h"
#include "model/sku_model.h"
#include "model/std_model.h"
#include "model/stock_model.h"
#include "pages/base/sku/sku_info_page.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

constexpr int kCloseGlyph = 59322;
constexpr int kCheckGlyph = 58906;
constexpr int kClearGlyph = 0xE798;
// Used for the dialog and for the page's fixed width, so the two stay equal.
constexpr int kSheetWidth = 600;

ExIconButton *headButton(const QString &name, int glyph, QWidget *text, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 22;
    p.text = text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.height = 36;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

// A value made here carries no stdId and is already marked as chosen, as it stands for something
// the user has just added or picked.
SkuGroupDataSkuList chosenValue(qint64 id, const QString &name)
{
    SkuGroupDataSkuList v;
    v.id = id;
    v.name = name;
    v.select = true;
    return v;
}

} // namespace

QCoro::Task<std::optional<SelectSkuSheetPage::Values>> SelectSkuSheetPage::select(SkuType type, Values chosen,
                                                                                   GoodsInfoModel &model)
{
    // The page writes its result here and this coroutine reads it after the dialog ends, so
    // neither needs the other to be alive. It stays unset unless confirm() finishes; confirming
    // with nothing chosen gives an empty list instead.
    auto answer = std::make_shared<std::optional<Values>>();
    auto *page = new SelectSkuSheetPage(std::move(type), std::move(chosen), model, answer);
    ScaffoldDialogArgs args;
    args.width = kSheetWidth;
    args.barrierDismissible = true;
    co_await showScaffoldDialog(page, std::move(args));
    co_return *answer;
}

SelectSkuSheetPage::SelectSkuSheetPage(SkuType type, Values chosen, GoodsInfoModel &model, Answer answer,
                                       QWidget *parent)
    : QWidget(parent), m_type(std::move(type)), m_chosen(std::move(chosen)), m_model(model),
      m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("selectSkuSheet"));
    setFixedWidth(kSheetWidth);
    MousePanScrollViewOptions scroll;
    scroll.padding = QMargins(12, 0, 12, 12);
    scroll.shrinkWrap = true;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("skuSheetContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_view = new MousePanScrollView(m_content, scroll);
    m_view->setObjectName(QStringLiteral("skuSheetBody"));
    Column{buildHeader(), flex(1, m_view)}.attachTo(this);
    // Draws the sheet before either list is there, so the button for a new group is on show at
    // once.
    redraw();
    loadSkuGroupList(); // both run side by side, each redraws when it ends
    loadStdSku();
}

SelectSkuSheetPage::~SelectSkuSheetPage() = default;

// A load that ends before the first show still counts, while one that ends after the sheet was
// hidden is dropped. A tap outside does not set m_closed, so visibility has to be checked as well.
bool SelectSkuSheetPage::shown() const
{
    // Before it is first shown a sheet counts as open: its opener shows it right after making it.
    return !m_closed && (!m_wasShown || isVisible());
}

void SelectSkuSheetPage::showEvent(QShowEvent *event)
{
    m_wasShown = true;
    QWidget::showEvent(event);
}

QWidget *SelectSkuSheetPage::buildHeader()
{
    const auto &theme = currentTheme();
    auto *close = headButton(QStringLiteral("skuSheetClose"), kCloseGlyph, nullptr, [this] {
        // Set before the dialog is asked to close, so a load or request that ends during the
        // closing no longer acts on the sheet.
        m_closed = true;
        popDialog(this);
    });
    auto *clear = headButton(QStringLiteral("skuSheetClear"), kClearGlyph, buttonLabel(tt(QStringLiteral("全清"))),
                             [this] { clearAll(); });
    auto *confirmButton = headButton(QStringLiteral("skuSheetConfirm"), kCheckGlyph, nullptr, [this] {
        confirm(); // not awaited: it may ask about stock first
    });
    confirmButton->setIconColor(theme.primary);
    auto *title = plainLabel(tt(QStringLiteral("请选择")) + m_type.name, 15.6, theme.components.textColor, QFont::Bold);
    title->setObjectName(QStringLiteral("skuSheetTitle"));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = plainLabel(tt(QStringLiteral("可选择一个或多个")), 12, theme.general.hint);
    hint->setAlignment(Qt::AlignCenter);
    auto *centre = Column{title, hint}.emerge();
    // Presses on the title fall through to the header, which is the drag handle.
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("skuSheetHeader"));
    makeScaffoldDragHandle(header);
    // The title is centred over the whole strip whatever the buttons at the sides take.
    auto *strip = new QGridLayout(header);
    strip->setContentsMargins(4, 4, 8, 4);
    // The title spans all three columns and shares its cells with the buttons in columns 0 and 2;
    // giving it only the middle column would shift it when the left side grows.
    strip->addWidget(centre, 0, 0, 1, 3, Qt::AlignCenter);
    strip->addLayout(Row{close, clear}.build(), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    strip->addWidget(confirmButton, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    strip->setColumnStretch(1, 1);
    return header;
}

QCoro::Task<void> SelectSkuSheetPage::loadSkuGroupList()
{
    QPointer<SelectSkuSheetPage> self(this);
    // Only page 1 is asked for, so a firm with more than kGroupPageSize groups does not see them
    // all; confirm() allows for that through unreachableChosen().
    const QList<SkuGroupData> loaded = co_await SkuModel::loadGroupList(1, kGroupPageSize, m_type.id);
    if (!self || !self->shown())
        co_return;
    // The marks are set from m_chosen, the choice at opening, and not from the flags of the list
    // being replaced. A value without an id is left unmarked.
    QSet<qint64> chosenIds;
    for (const SkuGroupDataSkuList &v : m_chosen)
        if (v.id)
            chosenIds.insert(*v.id);
    m_groups = loaded;
    for (SkuGroupData &group : m_groups)
        for (SkuGroupDataSkuList &v : group.skuList)
            v.select = v.id && chosenIds.contains(*v.id);
    redraw();
}

QCoro::Task<void> SelectSkuSheetPage::loadStdSku()
{
    QPointer<SelectSkuSheetPage> self(this);
    const QList<SkuGroupData> loaded = co_await StdModel::loadColorGroupList(m_type.id);
    if (!self || !self->shown())
        co_return;
    // In the standard list a value's id is the standard one, which a chosen value carries as
    // stdId: a chosen value with id 40 and stdId 7 marks standard value 7, not 40.
    QSet<qint64> chosenStd;
    for (const SkuGroupDataSkuList &v : m_chosen)
        if (v.stdId)
            chosenStd.insert(*v.stdId);
    m_stdGroups = loaded;
    for (SkuGroupData &group : m_stdGroups) {
        if (group.groupName)
            group.groupName = tt(*group.groupName);
        for (SkuGroupDataSkuList &v : group.skuList) {
            // Translated once on arrival, so redraws show the stored text as it is.
            v.name = tt(v.name);
            v.select = v.id && chosenStd.contains(*v.id);
        }
    }
    redraw();
}

void SelectSkuSheetPage::redraw()
{
    // Read before the old blocks go, because the bar's range changes with the content; it is put
    // back at the end.
    const int scrolled = m_view->verticalScrollBar() ? m_view->verticalScrollBar()->value() : 0;
    const auto &theme = currentTheme();
    // The tap that asked for the redraw may come from a button of the old blocks: they go later.
    retireLayoutItems(m_column);
    QList<QWidget *> blocks;
    for (int i = 0; i < m_groups.size(); ++i)
        blocks << buildGroupItemWidget(i, false);

    DashedButton::Params add;
    add.title = plainLabel(tt(QStringLiteral("新增")) + m_type.name + tt(QStringLiteral("组")), 14.2, theme.primary);
    add.height = 40;
    add.margin = QMargins(0, 4, 0, 4);
    add.onPressed = [this] {
        addNewGroup(); // not awaited: the sheet reloads when the editor closes
    };
    auto *addGroup = new DashedButton(std::move(add));
    addGroup->setObjectName(QStringLiteral("skuAddGroup"));
    blocks << addGroup;

    // Only these trades have a standard library worth offering; the others get it loaded but hidden.
    const qint64 trade = Firm::data.tradeId.optional().value_or(0);
    if (!m_stdGroups.isEmpty() && (trade == 1 || trade == 8)) {
        auto *caption = plainLabel(tt(QStringLiteral("从行业标准库中选择")), 13, theme.general.hint, QFont::Bold);
        caption->setObjectName(QStringLiteral("skuStdCaption"));
        caption->setContentsMargins(0, 10, 0, 0);
        blocks << caption;
        for (int i = 0; i < m_stdGroups.size(); ++i)
            blocks << buildGroupItemWidget(i, true);
    }
    for (QWidget *w : blocks)
        m_column->addWidget(w);
    m_column->addStretch(1);
    // Layouts leave hidden widgets out of their size, and a child added to a parent already on
    // screen starts hidden. Without this the measuring below could miss the new blocks.
    for (QWidget *w : blocks)
        w->show();
    // The panel was sized when it opened, before the lists arrived.
    m_view->updateGeometry();
    // The size hints are refreshed from the view outwards before the dialog is fitted to them.
    updateGeometry();
    refitDialog(this);
    // Comes last because a scroll bar limits the value to its current range; set earlier, it could
    // be cut to the range of the old content.
    if (QScrollBar *bar = m_view->verticalScrollBar())
        bar->setValue(scrolled);
}

// The handlers keep positions, not references to the group or its values, since a load may replace
// the whole list while the buttons are still there.
QWidget *SelectSkuSheetPage::buildGroupItemWidget(int index, bool standard)
{
    const SkuGroupData &group = standard ? m_stdGroups[index] : m_groups[index];
    const auto &theme = currentTheme();
    auto *block = new QWidget;
    block->setObjectName(standard ? QStringLiteral("skuStdGroup") : QStringLiteral("skuGroup"));
    block->setProperty("groupIndex", index);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);

    ExButton::Params all;
    all.text = tt(QStringLiteral("全选")) + QStringLiteral("（") + group.groupName.value_or(QString()) +
               QStringLiteral("）");
    all.style = TextStyle{14.2, QFont::Bold, theme.components.textColor};
    all.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    all.autoSize = true;
    all.borderColor = Qt::transparent;
    all.height = 30;
    all.onPressed = [this, standard, index] { toggleGroup(standard, index); };
    auto *allButton = new ExButton(std::move(all));
    allButton->setObjectName(QStringLiteral("skuGroupAll"));
    column->addWidget(allButton, 0, Qt::AlignLeft);

    auto *grid = new QWidget;
    auto *wrap = new WrapLayout(8, 8, grid);
    for (int v = 0; v < group.skuList.size(); ++v) {
        const SkuGroupDataSkuList &value = group.skuList[v];
        SelectButton::Params p;
        p.text = value.name;
        p.selected = value.select;
        p.height = 34;
        p.width = 100;
        p.onTap = [this, standard, index, v] { toggleValue(standard, index, v); };
        auto *button = new SelectButton(std::move(p));
        button->setObjectName(QStringLiteral("skuValue"));
        button->setProperty("selected", value.select);
        wrap->addWidget(button);
    }
    // Only the firm's groups can take new values, so the standard ones get no add button.
    if (!standard) {
        DashedButton::Params add;
        add.height = 34;
        // A group without an id is passed on as 0; addSkuGroup() and addOneValue() apply the same
        // fallback when they look it up.
        const qint64 groupId = group.groupId.value_or(0);
        add.onPressed = [this, groupId] { addSkuGroup(groupId); };
        auto *plus = new DashedButton(std::move(add));
        plus->setObjectName(QStringLiteral("skuGroupAdd"));
        plus->setFixedWidth(100);
        wrap->addWidget(plus);
    }
    column->addWidget(grid);
    return block;
}

void SelectSkuSheetPage::toggleValue(bool standard, int group, int value)
{
    QList<SkuGroupData> &list = standard ? m_stdGroups : m_groups;
    // The list may have been replaced by a shorter one since the button was made; a tap that no
    // longer fits is ignored.
    if (group >= list.size() || value >= list[group].skuList.size())
        return;
    SkuGroupDataSkuList &v = list[group].skuList[value];
    v.select = !v.select;
    redraw();
}

// With flags {on, off, off} a tap clears all three; with {off, on, on} it chooses all three. An
// empty group has no first value to go by and is left alone.
void SelectSkuSheetPage::toggleGroup(bool standard, int group)
{
    QList<SkuGroupData> &list = standard ? m_stdGroups : m_groups;
    if (group >= list.size() || list[group].skuList.isEmpty())
        return;
    // The first value decides, so a group that starts chosen is cleared as a whole.
    const bool to = !list[group].skuList.first().select;
    for (SkuGroupDataSkuList &v : list[group].skuList)
        v.select = to;
    redraw();
}

// Clears the standard marks even where that list is not displayed, because confirm() reads them
// all the same. m_chosen stays untouched, so earlier choices that were not on offer survive.
void SelectSkuSheetPage::clearAll()
{
    for (QList<SkuGroupData> *list : {&m_groups, &m_stdGroups})
        for (SkuGroupData &group : *list)
            for (SkuGroupDataSkuList &v : group.skuList)
                v.select = false;
    redraw();
}

void SelectSkuSheetPage::addSkuGroup(qint64 groupId)
{
    QString groupName;
    for (const SkuGroupData &g : m_groups)
        if (g.groupId.value_or(0) == groupId)
            groupName = g.groupName.value_or(QString());
    // The input dialog stays open between entries, and its callback may run after the sheet is
    // gone; hence the guarded pointer instead of this.
    QPointer<SelectSkuSheetPage> self(this);
    InputDialogArgs args;
    args.continueInput = true;
    args.maxLength = 50;
    args.onOk = [self, groupId](const QString &text) {
        if (self && !text.isEmpty())
            self->addOneValue(groupId, text); // each entry goes on by itself
    };
    showInputDialog(ttArgs(QStringLiteral("请输入%s名称"), {groupName}), std::move(args)); // stays open for more
}

// The name is taken by value because the coroutine goes on after its waits, when the caller's text
// may no longer exist.
QCoro::Task<void> SelectSkuSheetPage::addOneValue(qint64 groupId, QString name)
{
    QPointer<SelectSkuSheetPage> self(this);
    // Counts exact matches in all loaded firm groups, not just the target group; standard values
    // do not count. Two matches mean two questions, and the first refusal ends it before anything
    // is sent.
    int sameNames = 0;
    for (const SkuGroupData &g : m_groups)
        for (const SkuGroupDataSkuList &v : g.skuList)
            if (v.name == name)
                ++sameNames;
    // One question per value of that name, as each one is a clash the user may want to see.
    for (int i = 0; i < sameNames; ++i) {
        const bool go = co_await uiConfirm(ttArgs(QStringLiteral("%s出现了重名，继续保存吗？"), {name}));
        if (!self)
            co_return;
        if (!go)
            co_return;
    }
    // The value is stored right here, not on confirm, so leaving the sheet does not take it back.
    // Without an id in reply nothing is added to the list.
    const std::optional<qint64> id = co_await SkuModel::postSingleSku(m_type.id, groupId, name);
    if (!self || !id)
        co_return;
    // The group is looked up again by id, since a reload during the waits may have replaced
    // m_groups. The new value starts out chosen.
    for (SkuGroupData &g : m_groups)
        if (g.groupId.value_or(0) == groupId) {
            g.skuList.append(chosenValue(*id, name));
            break;
        }
    if (self->shown())
        redraw();
}

QCoro::Task<void> SelectSkuSheetPage::addNewGroup()
{
    QPointer<SelectSkuSheetPage> self(this);
    SkuGroupData group;
    group.groupName = tt(QStringLiteral("未命名"));
    SkuInfoPage::Args args;
    args.group = group;
    args.action = InfoAction::ADD;
    args.typeId = m_type.id;
    args.typeName = m_type.name;
    co_await Routes::inst().to<SkuInfoPage>(std::move(args), ToOptions{.height = 320, .width = 460});
    if (!self || !self->shown())
        co_return;
    // Reloads however the editor was left, as its outcome is not looked at.
    co_await loadSkuGroupList();
}

// Returns the earlier choices found in neither loaded list; one that was on show and got switched
// off is not among them. If the sheet is confirmed before any list has arrived, both sets are
// empty and the entire earlier choice is kept.
SelectSkuSheetPage::Values SelectSkuSheetPage::unreachableChosen() const
{
    QSet<qint64> shownIds;
    for (const SkuGroupData &g : m_groups)
        for (const SkuGroupDataSkuList &v : g.skuList)
            if (v.id)
                shownIds.insert(*v.id);
    QSet<qint64> shownStd;
    for (const SkuGroupData &g : m_stdGroups)
        for (const SkuGroupDataSkuList &v : g.skuList)
            if (v.id)
                shownStd.insert(*v.id);
    Values out;
    for (const SkuGroupDataSkuList &v : m_chosen) {
        // The two ids are compared separately, since a firm id and a standard id may be the same
        // number and mean different values.
        const bool inFirm = v.id && shownIds.contains(*v.id);
        const bool inStd = v.stdId && shownStd.contains(*v.stdId);
        if (!inFirm && !inStd)
            out.append(v);
    }
    return out;
}

QCoro::Task<void> SelectSkuSheetPage::confirm()
{
    // One confirm at a time: a second tap during the stock questions would hand back twice.
    if (m_confirming || m_closed)
        co_return;
    m_confirming = true;
    QPointer<SelectSkuSheetPage> self(this);
    QSet<qint64> chosenIds;
    for (const SkuGroupDataSkuList &v : m_chosen)
        if (v.id)
            chosenIds.insert(*v.id);
    const std::optional<qint64> goodsId = m_model.goodsInfo.id;
    const QString goodsName = m_model.goodsInfo.name.value_or(m_model.nameCtrl);
    const QString unitName = m_model.selectUnit().name.value_or(QString());
    const bool colour = m_type.id == 2;
    // Deselecting a value the goods had may strand its stock: ask value by value, in list order.
    const QList<SkuGroupData> groups = m_groups;
    // Walks a copy because the sheet stays usable during the questions: a value added meanwhile
    // changes m_groups and would break a loop over it.
    for (const SkuGroupData &g : groups)
        for (const SkuGroupDataSkuList &v : g.skuList) {
            // Asks only about values that were chosen at opening and are now off. One switched on
            // and off again within this sheet was not in use before and needs no question.
            if (v.select || !v.id || !chosenIds.contains(*v.id))
                continue;
            // The id goes into the second last argument for a colour (type 2) and into the last
            // one for any other type; the other of the two stays empty.
            const bool quit = co_await StockModel::checkGoodsSkuStockQuit(
                goodsId, goodsName, v.name, unitName, std::nullopt, colour ? v.id : std::nullopt,
                colour ? std::nullopt : v.id);
            if (!self)
                co_return;
            if (quit) {
                // Going back leaves the sheet open with its marks, so confirming has to be
                // possible again.
                m_confirming = false;
                co_return;
            }
        }

    // Built from m_groups and not from the copy, so values added or toggled during the questions
    // count.
    Values result;
    QSet<qint64> resultIds;
    for (const SkuGroupData &g : m_groups)
        for (const SkuGroupDataSkuList &v : g.skuList)
            if (v.select) {
                result.append(v);
                if (v.id)
                    resultIds.insert(*v.id);
            }
    QList<qint64> stdIds;
    for (const SkuGroupData &g : m_stdGroups)
        for (const SkuGroupDataSkuList &v : g.skuList)
            if (v.select && v.stdId)
                stdIds.append(*v.stdId);
    // Sent on every confirm, an empty list too.
    const QList<Json> taken = co_await StdModel::toSku(m_type.id, stdIds);
    // If the sheet was closed while the request ran, the answer stays unset and the caller sees a
    // cancel.
    if (!self || !shown())
        co_return;
    for (const Json &row : taken) {
        const Json id = row.value("id", Json());
        // A row without a whole number as id, or with none at all, cannot be used as a firm value
        // and is passed over.
        if (!id.is_number_integer())
            continue;
        // A standard value the firm already has comes back as that value, which may be chosen too.
        if (resultIds.contains(id.get<qint64>()))
            continue;
        // Recorded at once, so a repeated row is taken only once: with 40 and 41 already in the
        // result, rows 41, 52, 52 add just 52.
        resultIds.insert(id.get<qint64>());
        result.append(chosenValue(id.get<qint64>(), jsonValueText(row.value("name", Json()))));
    }

    // Only the first groups load: a chosen value of a later group was never on offer here, so it
    // could not have been given up; it stays chosen, after the others.
    for (const SkuGroupDataSkuList &v : unreachableChosen()) {
        // The value may have come in through the standard library just above, so its id is checked
        // again.
        if (v.id && resultIds.contains(*v.id))
            continue;
        if (v.id)
            resultIds.insert(*v.id);
        // m_chosen is not altered; the copy gets the mark because the flag it was passed in with
        // may be off.
        SkuGroupDataSkuList kept = v;
        kept.select = true;
        result.append(kept);
    }
    *m_answer = std::move(result);
    // The answer is already stored at this point, which matters because select() reads it once the
    // dialog has closed. m_confirming is left set, as no further confirm may follow.
    m_closed = true;
    popDialog(this, true);
}
