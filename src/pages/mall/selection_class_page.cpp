/*
 * Lets the user tick goods classes, attribute values and system classes from a tree drawn as one
 * flat list, and answers the ticked groups when saved. The tab index doubles as the kind of the
 * rows: loadClassChild() supplies one level of a kind, from the cache or the server, and opening a
 * row splices that level in below it. Ticks are kept apart from the rows, so they outlast closing
 * a row or changing the tab. Loads are asynchronous, so after each wait the code checks that the
 * page still exists and, where rows are to be placed, that they still belong to the view. Changes
 * to rows or ticks are drawn through the scheduled rebuild.
 */
#include "pages/mall/selection_class_page.h"

#include "entity/base/attr_type_entity.h"
#include "model/attr_model.h"
#include "model/firm.h"
#include "model/goods_class_model.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int kExpandedGlyph = 59281;
constexpr int kClosedGlyph = 58979;
constexpr int kTickGlyph = 58906;
constexpr int kAttrTab = 1;
const QString kIndentStep = QStringLiteral("         "); // nine blanks a level
const QString kMark = QStringLiteral("┋");

} // namespace

// Groups chosen earlier become ticks before any row is loaded. Such a tick carries just id, kind
// and name, so it has to be matched to listed rows through sameGroup() and not by parent, child
// count or indent.
SelectionClassPage::SelectionClassPage(const QList<MallSelectionDataL> &groups) : m_redraw(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("SelectionClassPage"));
    for (const MallSelectionDataL &g : groups) {
        SelectionClassItem row;
        row.id = g.listId.value_or(0);
        row.kind = int(g.listType.value_or(0));
        row.name = g.listName.value_or(QString());
        m_ticked << row;
    }
}

QWidget *SelectionClassPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("分类选择")));
    t->setObjectName(QStringLiteral("selectionClassTitle"));
    return t;
}

QList<QWidget *> SelectionClassPage::buildHeaderActions()
{
    const QColor text = currentTheme().page.text;
    auto *clear = new ExIconButton({.text = buttonLabel(tt(QStringLiteral("清空")), TextStyle{14.2, QFont::Normal, text}),
                                    .onPressed = [this] { clearTicks(); },
                                    .padding = QMargins(6, 3, 6, 3)});
    clear->setObjectName(QStringLiteral("selectionClassClear"));
    auto *save = headerGlyphButton(kTickGlyph, tt(QStringLiteral("保存")), QStringLiteral("selectionClassSave"),
                                   [this] { onSaveInfo(); });
    return {clear, save};
}

bool SelectionClassPage::isTicked(const SelectionClassItem &row) const
{
    for (const SelectionClassItem &t : m_ticked)
        if (t.sameGroup(row))
            return true;
    return false;
}

// Gives the groups in the order they were ticked, earlier choices first. No ticks give an empty
// list, which onSaveInfo() still sends as an answer.
QList<MallSelectionDataL> SelectionClassPage::answer() const
{
    QList<MallSelectionDataL> out;
    for (const SelectionClassItem &t : m_ticked) {
        MallSelectionDataL g;
        g.listId = t.id;
        g.listType = t.kind;
        g.listName = t.name;
        out << g;
    }
    return out;
}

QCoro::Task<void> SelectionClassPage::loadData()
{
    // Remembers which tab view this load was started for; selectTab() raises the count, and a
    // differing count later means the rows would land under another tab.
    const int generation = m_generation;
    QPointer<SelectionClassPage> self(this);
    QList<SelectionClassItem> top = co_await loadClassChild(0, 0);
    if (!self)
        co_return;
    // When the tab has changed meanwhile the rows are not shown, but loadClassChild() has already
    // cached them for a return to the first tab.
    if (generation == m_generation) {
        m_rows = std::move(top);
        m_redraw.schedule();
    }
    QList<SysGoodsClassData> classes = co_await Firm::loadSysClassType();
    if (!self)
        co_return;
    m_sysClasses = std::move(classes);
    // The system tab chosen before its classes came shows them now.
    if (m_tab == 2 && m_rows.isEmpty()) {
        QList<SelectionClassItem> stored = co_await loadClassChild(0, 2); // from the stored classes, at once
        if (!self)
            co_return;
        m_rows = std::move(stored);
    }
    m_redraw.schedule();
}

// Returns the children of one parent for one kind, with parent 0 meaning the top level. An empty
// result adds nothing to the cache, so that level is looked up again next time; this is what lets
// the system tab fill once m_sysClasses has arrived.
QCoro::Task<QList<SelectionClassItem>> SelectionClassPage::loadClassChild(qint64 parentId, int kind)
{
    QList<SelectionClassItem> out;
    for (const SelectionClassItem &c : m_cache)
        if (c.parentId == parentId && c.kind == kind) {
            // Rows are handed out as closed copies, since their own children are not in the list
            // yet. The indent is likewise left to onExpandClass(), which sets it on its copies.
            out << c;
            out.last().expanded = false;
        }
    if (!out.isEmpty())
        co_return out;

    QPointer<SelectionClassPage> self(this);
    const auto row = [kind](QString name, qint64 id, qint64 parent, qint64 children) {
        SelectionClassItem r;
        r.name = std::move(name);
        r.kind = kind;
        r.id = id;
        r.parentId = parent;
        r.childCount = children;
        return r;
    };
    switch (kind) {
    case 0:
        for (const GoodsClassData &c : co_await GoodsClassModel::loadList(parentId))
            out << row(c.name, c.id, c.parId.value_or(0), c.sonCount);
        break;
    case kAttrTab:
        if (parentId == 0) {
            const auto answer = co_await apiRequest<AttrTypeEntity>(Method::GET, QStringLiteral("base/attr/type"));
            // Type ids are negated so that types and values, which share this kind, do not
            // collide: type 7 is listed as -7, its values get parent -7, and the absolute value
            // below turns that back into 7 for the request. The child count of 1 is fixed, so a
            // type can be opened before its values are known.
            for (const AttrTypeData &t : dataList(answer))
                out << row(t.name.value_or(QString()), -t.id.value_or(0), 0, 1);
        } else {
            // The first page of a type's values is all the picker lists.
            AttrModel::ListOptions options;
            options.typeId = std::abs(parentId);
            for (const AttrData &a : co_await AttrModel::getAttrList(options))
                out << row(a.name.value_or(QString()), a.id, parentId, 0);
        }
        break;
    case 2:
        if (parentId == 0)
            for (const SysGoodsClassData &c : m_sysClasses) {
                SelectionClassItem r = row(c.name, c.id, 0, 0);
                // The tips go on a second line between two marks, as in "name\n┋tips┋"; buildRow()
                // passes the same mark with a smaller grey style and allows two lines.
                r.suffix = QStringLiteral("\n") + kMark + c.tips + kMark;
                out << r;
            }
        break;
    default:
        break;
    }
    // The result lives in the coroutine and can be returned anyway, but the cache belongs to the
    // page, which may have been destroyed during the request.
    if (self)
        m_cache << out;
    co_return out;
}

void SelectionClassPage::selectTab(int index)
{
    if (index == m_tab)
        return;
    m_tab = index;
    // Invalidates loads still under way. Going from tab 0 to 1 and back to 0 raises the count by
    // two, so an answer from the first visit is told apart even though the tab number matches
    // again.
    ++m_generation;
    m_rows.clear();
    m_redraw.schedule();
    // Page, tab and count are passed as parameters because a coroutine copies those into its own
    // frame, whereas captures would vanish with this temporary lambda at the first suspension.
    [](QPointer<SelectionClassPage> self, int tab, int generation) -> QCoro::Task<void> {
        QList<SelectionClassItem> top = co_await self->loadClassChild(0, tab);
        if (!self || generation != self->m_generation)
            co_return;
        self->m_rows = std::move(top);
        self->m_redraw.schedule();
    }(this, index, m_generation);
}

QCoro::Task<void> SelectionClassPage::clearTicks()
{
    // One question at a time: further taps on the clear button are ignored until the open
    // confirmation is answered.
    if (m_asking)
        co_return;
    m_asking = true;
    QPointer<SelectionClassPage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认清除当前所有选择的分类?")));
    if (!self)
        co_return;
    m_asking = false;
    if (!yes)
        co_return;
    m_ticked.clear();
    m_redraw.schedule();
}

void SelectionClassPage::onSaveInfo()
{
    // Going back acts on the navigator and not on this page, so it is done only while this page is
    // on top; otherwise another page would be closed with this answer.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(answer()));
}

// Finds a row's present position after insertions or removals have shifted it, or -1 when it is no
// longer listed. The parent is compared as well as the group.
qsizetype SelectionClassPage::indexOf(const SelectionClassItem &row) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].sameGroup(row) && m_rows[i].parentId == row.parentId)
            return i;
    return -1;
}

// Opens or closes the row at the index; a row without children is ticked instead. onCheckClass()
// calls back here only for rows with at least one child, so the two cannot call each other
// endlessly.
QCoro::Task<void> SelectionClassPage::onExpandClass(int index)
{
    // The index was captured when the row was drawn, and the list may have been shortened or
    // emptied by a tab change before the next redraw.
    if (index < 0 || index >= m_rows.size())
        co_return;
    // Has to be set before deleteChildren() runs, which uses it to recognise the one row that must
    // stay.
    m_lastTapped = m_rows[index];
    if (m_rows[index].childCount <= 0) {
        co_await onCheckClass(index);
        co_return;
    }
    if (m_rows[index].expanded) {
        m_rows[index].expanded = false;
        deleteChildren(m_rows[index]);
        m_redraw.schedule();
        co_return;
    }
    // Marked at once: a second tap while the level loads closes the row instead of loading twice.
    m_rows[index].expanded = true;
    m_redraw.schedule();
    // A copy is kept because the index may point at another row once the load has finished.
    const SelectionClassItem opened = m_rows[index];
    const int generation = m_generation;
    QPointer<SelectionClassPage> self(this);
    QList<SelectionClassItem> children = co_await loadClassChild(opened.id, m_tab);
    if (!self || generation != m_generation)
        co_return;
    // Other rows may have opened or closed meanwhile: the row is found again.
    const qsizetype at = indexOf(opened);
    // The row may have gone with a closed ancestor, or been closed itself; in both cases its
    // children must not appear.
    if (at < 0 || !m_rows[at].expanded)
        co_return;
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i].indent = opened.indent + kIndentStep;
        // Inserting at rising positions keeps the loaded order: with the parent at 2, three
        // children land at 3, 4 and 5.
        m_rows.insert(at + 1 + i, children[i]);
    }
    m_redraw.schedule();
}

// Removes everything shown beneath a row, deepest level first, and then the row itself unless it
// is the one tapped. Closing A with child B and grandchild C removes C, then B, and leaves A.
void SelectionClassPage::deleteChildren(const SelectionClassItem &row)
{
    // The children are copied out first, since the recursion removes entries from m_rows and must
    // not do so while that list is being walked.
    QList<SelectionClassItem> children;
    for (const SelectionClassItem &r : m_rows)
        if (r.parentId == row.id && r.kind == row.kind)
            children << r;
    for (const SelectionClassItem &c : children)
        deleteChildren(c);
    if (row.sameGroup(m_lastTapped) && row.parentId == m_lastTapped.parentId)
        return;
    const qsizetype at = indexOf(row);
    if (at >= 0)
        m_rows.removeAt(at);
}

QCoro::Task<void> SelectionClassPage::onCheckClass(int index)
{
    if (index < 0 || index >= m_rows.size())
        co_return;
    // Works on a copy, so the row's data stays valid whatever happens to m_rows.
    const SelectionClassItem row = m_rows[index];
    m_lastTapped = row;
    bool found = false;
    for (qsizetype i = 0; i < m_ticked.size(); ++i)
        if (m_ticked[i].sameGroup(row)) {
            m_ticked.removeAt(i);
            found = true;
            break;
        }
    if (found) {
        // Unticking an opened class unticks the children it shows, however they were ticked.
        if (row.childCount > 0 && row.expanded)
            m_ticked.removeIf([this, &row](const SelectionClassItem &t) {
                // Only direct children of the row are matched here; ticks on deeper levels are
                // left as they are.
                for (const SelectionClassItem &r : m_rows)
                    if (r.parentId == row.id && r.kind == row.kind && r.sameGroup(t))
                        return true;
                return false;
            });
    } else if (m_tab == kAttrTab && row.childCount >= 1) {
        // An attribute type is no group of its own: its box opens or closes it.
        co_await onExpandClass(index);
        co_return;
    } else {
        m_ticked << row;
    }
    m_redraw.schedule();
}

QWidget *SelectionClassPage::buildRow(int index)
{
    const SelectionClassItem &item = m_rows[index];
    const bool ticked = isTicked(item);
    const PageStyle &st = currentTheme().page;
    // The whole row opens or closes its class while the box at its end ticks it; on a row without
    // children both lead to onCheckClass().
    auto *row = new ClickArea([this, index] { onExpandClass(index); });
    row->setObjectName(QStringLiteral("selectionClassRow%1").arg(index));
    row->setMinimumHeight(44);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 4, 10, 4);
    line->setSpacing(0);
    if (!item.indent.isEmpty()) {
        QLabel *indent = plainLabel(item.indent, 14.2, st.text);
        indent->setObjectName(QStringLiteral("selectionClassIndent"));
        line->addWidget(indent);
    }
    if (item.childCount >= 1) {
        auto *glyph = new ExIcon(item.expanded ? kExpandedGlyph : kClosedGlyph, 20, st.secondaryText);
        glyph->setObjectName(QStringLiteral("selectionClassOpen"));
        glyph->setFixedWidth(30);
        line->addWidget(glyph);
    } else {
        line->addSpacing(10);
    }
    const TextStyle base = ticked ? TST::normalPrimaryBold() : TextStyle{14.2, QFont::Normal, st.text};
    auto *name = new SuperRichText({MarkerText(kMark, RichTextStyle{11, QFont::Normal, st.secondaryText})},
                                   item.name + item.suffix,
                                   SuperRichText::Options{.style = RichTextStyle{base.size, int(base.weight), base.color},
                                                          .maxLines = 2,
                                                          .overflow = TextOverflow::Ellipsis});
    name->setObjectName(QStringLiteral("selectionClassName"));
    line->addWidget(name, 1);
    auto *box = new CustomCheckBox({.value = ticked,
                                    .onChanged = [this, index](bool) { onCheckClass(index); },
                                    .checkedColor = RGB::primary,
                                    .borderColor = RGB::primary});
    box->setObjectName(QStringLiteral("selectionClassCheck"));
    line->addWidget(box);
    return row;
}

QWidget *SelectionClassPage::buildBody()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The tab bar is created anew with each body, so it is given m_tab to keep the current tab
    // selected across redraws.
    auto *tabs = new TextTabBar({.titles = {tt(QStringLiteral("货品分类")), tt(QStringLiteral("货品属性")),
                                            tt(QStringLiteral("系统分类"))},
                                 .onChange = [this](int i) { selectTab(i); },
                                 .initialIndex = m_tab});
    tabs->setObjectName(QStringLiteral("selectionClassTabs"));
    col->addWidget(tabs);
    QList<QWidget *> rows;
    // Each row's handlers hold its position in m_rows, which is why a change to that list has to
    // be followed by a redraw.
    for (int i = 0; i < m_rows.size(); ++i)
        rows << buildRow(i);
    auto *card = new CardPanel({.children = rows,
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .margin = QMargins(10, 10, 10, 10),
                                .borderRadius = CornerRadii::all(9)});
    card->setObjectName(QStringLiteral("selectionClassCard"));
    col->addWidget(card);
    col->addStretch(1);
    return body;
}
