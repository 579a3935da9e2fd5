/*
 * Shows a category tree as a flat list of indented rows and writes the user's choice straight into
 * a shared MallCategoryEntity. A tab tap resets that record and reloads the top level; a row tap
 * selects the row and, the first time, inserts its children right below it. The loads are
 * coroutines that note m_generation before waiting and drop their result when the page is gone or
 * the tab has changed since. Changes to the list or the record end in m_redraw, which rebuilds the
 * body from both.
 */
#include "pages/mall/widgets/select_category_page.h"

#include "model/attr_model.h"
#include "model/firm.h"
#include "model/goods_class_model.h"
#include "pages/mall/mall_save_button.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/card_panel.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const QString kIndentStep = QStringLiteral("    ");

} // namespace

// A null record is replaced by an empty one of the page's own, so the other methods can use
// m_record without a check.
SelectCateGoryPage::SelectCateGoryPage(std::shared_ptr<MallCategoryEntity> record)
    : m_record(record ? std::move(record) : std::make_shared<MallCategoryEntity>()), m_redraw(this, [this] {
          rebuild();
      })
{
    setObjectName(QStringLiteral("SelectCateGoryPage"));
}

QWidget *SelectCateGoryPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("分类选择")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> SelectCateGoryPage::buildHeaderActions()
{
    const QPointer<SelectCateGoryPage> self(this);
    return {mallSaveButton(QStringLiteral("categoryPickerSave"), [self] {
        if (self)
            self->onSaveInfo();
    })};
}

QCoro::Task<void> SelectCateGoryPage::loadData()
{
    const int generation = m_generation;
    QPointer<SelectCateGoryPage> self(this);
    QList<CategoryItem> top = co_await loadCategoryChild(0);
    if (!self || generation != m_generation)
        co_return;
    m_items = std::move(top);
    m_redraw.schedule();
}

// Turns three different sources into the same row type. childCount decides whether a tap opens the
// row: goods classes bring their own count, attribute types are given 1, and attribute values and
// system classes 0, which makes them leaves. An unknown categoryType yields an empty list.
QCoro::Task<QList<SelectCateGoryPage::CategoryItem>> SelectCateGoryPage::loadCategoryChild(qint64 parentId)
{
    QList<CategoryItem> out;
    switch (m_record->categoryType) {
    case 0:
        for (const GoodsClassData &c : co_await GoodsClassModel::loadList(parentId))
            out << CategoryItem{c.name, c.id, {}, c.parId.value_or(0), c.sonCount, false};
        break;
    case 1:
        // A type and a value may have the same id, so a type is listed under its negative one:
        // type 5 becomes row -5, while its values keep their own ids and carry parentId 5.
        if (parentId == 0) {
            for (const AttrTypeData &t : Firm::attrTypeList)
                out << CategoryItem{t.name.value_or(QString()), -t.id.value_or(0), {}, 0, 1, false};
        } else {
            AttrModel::ListOptions options;
            options.typeId = parentId;
            for (const AttrData &a : co_await AttrModel::getAttrList(options))
                out << CategoryItem{a.name.value_or(QString()), a.id, {}, parentId, 0, false};
        }
        break;
    case 2:
        if (parentId == 0) {
            for (const SysGoodsClassData &c : co_await Firm::loadSysClassType())
                out << CategoryItem{c.name, c.id, {}, 0, 0, false};
        }
        break;
    default:
        break;
    }
    co_return out;
}

// The type is set and the generation raised before loadData() starts, because that call reads both
// at its beginning.
void SelectCateGoryPage::selectTab(int index)
{
    m_record->name = QString();
    m_record->categoryId = 0;
    m_record->categoryType = index;
    ++m_generation;
    m_items.clear();
    m_redraw.schedule();
    loadData();
}

// A leaf is just recorded. An item tapped for the first time also loads its children; nothing
// folds it again, so later taps load nothing.
QCoro::Task<void> SelectCateGoryPage::onSelectCategory(int index)
{
    if (index < 0 || index >= m_items.size())
        co_return;
    CategoryItem &item = m_items[index];
    // abs() undoes the negative ids of attribute types, so the record gets the real id: row -5 is
    // stored as 5.
    m_record->categoryId = std::abs(item.id);
    m_record->name = item.name;
    m_redraw.schedule();
    if (item.childCount <= 0)
        co_return;
    if (!item.opened) {
        // Marked at once, so that a second tap while the level loads does not load it twice.
        item.opened = true;
        // Copied before the wait: while the level loads, other rows may be inserted and the list
        // reallocated, which would leave the reference item dangling.
        const qint64 id = item.id, parent = item.parentId;
        const QString indent = item.indent + kIndentStep;
        const int generation = m_generation;
        QPointer<SelectCateGoryPage> self(this);
        QList<CategoryItem> children = co_await loadCategoryChild(std::abs(id));
        if (!self || generation != m_generation)
            co_return;
        // Other items may have opened meanwhile: the tapped one is found again.
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (m_items[i].id == id && m_items[i].parentId == parent) {
                at = i;
                break;
            }
        if (at < 0)
            co_return;
        for (CategoryItem &c : children)
            c.indent = indent;
        // Counting up from at + 1 keeps the children in order: with the item at 2 and two
        // children, they land at 3 and 4.
        for (qsizetype i = 0; i < children.size(); ++i)
            m_items.insert(at + 1 + i, children[i]);
    }
    // For attributes the first value below the tapped type is chosen in its place: a tap on row -5
    // stores 5 at first, then the id and name of the first row whose parentId is 5. Values do not
    // get here, as their childCount of 0 has returned above.
    if (m_record->categoryType == 1) {
        const qint64 typeId = m_record->categoryId.value_or(0);
        for (const CategoryItem &c : m_items)
            if (c.parentId == typeId) {
                m_record->categoryId = c.id;
                m_record->name = c.name;
                break;
            }
    }
    m_redraw.schedule();
}

QWidget *SelectCateGoryPage::buildRow(int index)
{
    const CategoryItem &item = m_items[index];
    const bool chosen = m_record->categoryId && *m_record->categoryId == item.id;
    const PageStyle &st = currentTheme().page;
    auto *row = new ClickArea([this, index] { onSelectCategory(index); });
    row->setObjectName(QStringLiteral("categoryRow%1").arg(index));
    row->setMinimumHeight(44);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(15, 4, 10, 4);
    auto *name = new ElidedLabel(item.indent + item.name);
    name->setObjectName(QStringLiteral("categoryName"));
    if (chosen) {
        const TextStyle &s = TST::normalPrimaryBold();
        name->setFont(s.font());
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, s.color);
        name->setPalette(pal);
    } else {
        name->setFont(sysFont(14.2));
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, st.text);
        name->setPalette(pal);
    }
    line->addWidget(name, 1);
    // The box only shows the state: a tap anywhere on the row chooses it.
    auto *box = new CustomCheckBox({.value = chosen});
    box->setObjectName(QStringLiteral("categoryCheck"));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(box);
    return row;
}

QWidget *SelectCateGoryPage::buildBody()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addSpacing(20);
    const int current = int(m_record->categoryType);
    auto *tabs = new TextTabBar({.titles = {tt(QStringLiteral("货品分类")), tt(QStringLiteral("货品属性")),
                                            tt(QStringLiteral("系统分类"))},
                                 .initialIndex = current >= 0 && current < 3 ? current : 0});
    tabs->setObjectName(QStringLiteral("categoryTabs"));
    // Every tap, on the current tab too, starts the type afresh.
    for (int i = 0; i < tabs->count(); ++i)
        connect(tabs->tab(i), &QAbstractButton::clicked, this, [this, i] { selectTab(i); });
    col->addWidget(tabs);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < m_items.size(); ++i)
        rows->addWidget(buildRow(i));
    col->addWidget(new CardPanel({.children = {list},
                                  .axis = FlexAxis::column,
                                  .crossAxisAlignment = CrossAxisAlignment::stretch}));
    col->addSpacing(10);
    col->addStretch(1);
    return body;
}

void SelectCateGoryPage::onSaveInfo()
{
    // An id of 0 counts as no choice, because selectTab() resets the record to it.
    if (!m_record->categoryId || *m_record->categoryId == 0) {
        uiToast(tt(QStringLiteral("必须选择一个分类")));
        return;
    }
    // Goes back only while this page is on top; otherwise the call would close the page lying
    // above it.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(*m_record));
}
