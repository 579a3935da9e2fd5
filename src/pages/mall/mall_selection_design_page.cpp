/*
 * Edits the category page's layout style and its ordered groups in memory and sends both to the
 * service in one request. loadData fills m_selection, the builders behind buildBody draw from it,
 * and a change is written to m_selection first and shown by a rebuild scheduled through m_redraw,
 * not by patching widgets. The group picker and the row menu share m_busy, so only one of them is
 * open at a time, while m_saving guards the save separately. The coroutines hold a QPointer to the
 * page and test it after a co_await before they touch members again, since the page can be
 * destroyed while they are suspended.
 */
#include "pages/mall/mall_selection_design_page.h"

#include "network/api_request.h"
#include "pages/mall/selection_class_page.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/list_sheet.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qint64 kHelpModule = 708;
constexpr int kSideStyleGlyph = 59064;
constexpr int kTopStyleGlyph = 59063;
constexpr int kAddGlyph = 58914;
constexpr int kMenuGlyph = 58916;
const QColor kIdleStyle = QColor::fromRgba(0xFFCCCCCC);

// The values are row numbers of the menu sheet and must keep the order of the names in
// openGroupMenu: "置顶" is row 0, "删除" row 1 and "改名" row 2.
enum MenuEntry
{
    ToTop,
    Remove,
    Rename
};

// QLabel draws its text in the palette's WindowText colour, so the style's colour is set there, on
// the label's own palette.
QLabel *textLabel(const QString &text, const TextStyle &style)
{
    auto *l = new QLabel(text);
    l->setFont(style.font());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, style.color);
    l->setPalette(pal);
    return l;
}

} // namespace

MallSelectionDesignPage::MallSelectionDesignPage() : m_redraw(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("MallSelectionDesignPage"));
    // The same fallback that loadData, styleRow and the save use for a design without a style.
    m_selection.style = 0;
}

// styleRow has buttons for 0 and 2 only, so a stored style 1 shows the last text here with neither
// button highlighted.
QString MallSelectionDesignPage::styleDescription(qint64 style)
{
    switch (style) {
    case 0: return tt(QStringLiteral("大多数行业默认样式，商品分类在左边，商品列表在右边滚动选择，适合商品分类较多的情况"));
    case 2: return tt(QStringLiteral("商品分类显示在顶部，可以左右滑动切换，商品列表为两列"));
    default: return tt(QStringLiteral("商品分类显示在顶部，左右滑动切换，商品列表为1列大图展示"));
    }
}

QWidget *MallSelectionDesignPage::title()
{
    return videoTitle(tt(QStringLiteral("分类页设计")), {.id = kHelpModule, .size = 20}, 0,
                      QStringLiteral("selectionTitle"), QStringLiteral("selectionVideo"));
}

QCoro::Task<void> MallSelectionDesignPage::loadData()
{
    QPointer<MallSelectionDesignPage> self(this);
    const auto answer = co_await apiRequest<MallSelectionEntity>(Method::GET, QStringLiteral("mall/selection/info"));
    if (!self)
        co_return;
    // Set whether or not a design came back. Without one, style 0 and the empty list from the
    // constructor stay, and there is nothing to redraw.
    m_loaded = true;
    if (const std::optional<MallSelectionData> kept = dataRecord(answer)) {
        m_selection = *kept;
        if (!m_selection.style)
            m_selection.style = 0;
        m_redraw.schedule();
    }
}

// Changes only the page's copy. The highlighted button and the description follow with the
// rebuild, because styleRow reads the style while it builds them.
void MallSelectionDesignPage::setStyle(qint64 style)
{
    m_selection.style = style;
    m_redraw.schedule();
}

QWidget *MallSelectionDesignPage::styleRow()
{
    const PageStyle &st = currentTheme().page;
    const qint64 current = m_selection.style.value_or(0);
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(15, 10, 15, 10);
    col->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(textLabel(tt(QStringLiteral("样式选择")), TextStyle{14.2, QFont::Bold, st.text}));
    // Each button keeps the style number it sets and is coloured by comparing it with the current
    // one: with current 2, the top button is primary and the side button grey.
    const auto button = [this, current](int glyph, qint64 style, const char *name) {
        auto *b = new ExIconButton({.icon = glyph,
                                    .onPressed = [this, style] { setStyle(style); },
                                    .iconSize = 30,
                                    .iconColor = current == style ? RGB::primary : kIdleStyle});
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    line->addWidget(button(kSideStyleGlyph, 0, "selectionStyle0"));
    line->addWidget(button(kTopStyleGlyph, 2, "selectionStyle2"));
    line->addStretch(1);
    col->addLayout(line);
    QLabel *description = plainLabel(styleDescription(current), 12, st.secondaryText);
    description->setWordWrap(true);
    description->setObjectName(QStringLiteral("selectionStyleText"));
    col->addWidget(description);
    return box;
}

// The whole strip reacts to a tap, not just the glyph and its caption. The count is read while
// building, so a change to the list has to be followed by a rebuild.
QWidget *MallSelectionDesignPage::groupHead()
{
    const PageStyle &st = currentTheme().page;
    auto *head = new ClickArea([this] { pickGroups(); });
    head->setObjectName(QStringLiteral("selectionAdd"));
    head->setMinimumHeight(40);
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(15, 6, 15, 6);
    line->setSpacing(4);
    QLabel *count =
        plainLabel(ttArgs(QStringLiteral("已选分类%s个"), {QString::number(m_selection.ls.size())}), 14.2, st.text);
    count->setObjectName(QStringLiteral("selectionCount"));
    line->addWidget(count, 1);
    line->addWidget(new ExIcon(kAddGlyph, 18, RGB::primary));
    line->addWidget(textLabel(tt(QStringLiteral("添加分类")), TST::normalPrimary()));
    return head;
}

// Rows stand in list order, which is also the order the save sends. A row remembers its index and
// not its group, so the rows have to be built anew after each change to the list.
QWidget *MallSelectionDesignPage::groupCard()
{
    const PageStyle &st = currentTheme().page;
    QList<QWidget *> rows;
    for (int i = 0; i < m_selection.ls.size(); ++i) {
        auto *row = new ClickArea([this, i] { openGroupMenu(i); });
        row->setObjectName(QStringLiteral("selectionGroup%1").arg(i));
        row->setMinimumHeight(44);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 4, 10, 4);
        // A group without a name gives an empty label, but its row can still be tapped and the
        // group renamed.
        auto *name = new ElidedLabel(m_selection.ls[i].listName.value_or(QString()));
        name->setObjectName(QStringLiteral("selectionGroupName"));
        name->setFont(sysFont(14.2));
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, st.text);
        name->setPalette(pal);
        line->addWidget(name, 1);
        line->addWidget(new ExIcon(kMenuGlyph, 20, st.secondaryText));
        rows << row;
    }
    auto *card = new CardPanel({.children = rows,
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .borderRadius = CornerRadii::all(9)});
    card->setObjectName(QStringLiteral("selectionGroups"));
    return card;
}

QWidget *MallSelectionDesignPage::buildBody()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(10);
    col->addWidget(new CardPanel({.children = {styleRow(), groupHead()},
                                  .axis = FlexAxis::column,
                                  .crossAxisAlignment = CrossAxisAlignment::stretch,
                                  .borderRadius = CornerRadii::all(9)}));
    // Without groups the card would have no rows, so it is left out; the strip above still shows
    // the count 0 and opens the picker.
    if (!m_selection.ls.isEmpty())
        col->addWidget(groupCard());
    col->addStretch(1);
    return body;
}

// The picker starts from the current groups, and the list it returns replaces them as a whole
// instead of being appended.
QCoro::Task<void> MallSelectionDesignPage::pickGroups()
{
    if (m_busy)
        co_return;
    m_busy = true;
    QPointer<MallSelectionDesignPage> self(this);
    const QVariant answer = co_await Routes::inst().to(new SelectionClassPage(m_selection.ls));
    if (!self)
        co_return;
    m_busy = false;
    // An answer that holds no group list, such as an invalid QVariant, leaves the groups as they
    // are. An empty list is a valid answer and clears them.
    if (answer.canConvert<QList<MallSelectionDataL>>()) {
        m_selection.ls = answer.value<QList<MallSelectionDataL>>();
        m_redraw.schedule();
    }
}

QCoro::Task<void> MallSelectionDesignPage::openGroupMenu(int index)
{
    // A tap during another sheet or dialog is dropped, not queued. The range test covers a row
    // that was built before the list became shorter.
    if (m_busy || index < 0 || index >= m_selection.ls.size())
        co_return;
    m_busy = true;
    QPointer<MallSelectionDesignPage> self(this);
    const QStringList names{tt(QStringLiteral("置顶")), tt(QStringLiteral("删除")), tt(QStringLiteral("改名"))};
    ListSheetArgs args;
    args.itemCount = int(names.size());
    // The names are captured by value, so the builder does not depend on this coroutine's local
    // variables.
    args.builder = [names](int i) {
        auto *l = plainLabel(names[i], 15, currentTheme().page.text);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(50);
        l->setObjectName(QStringLiteral("selectionMenu%1").arg(i));
        return l;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!self)
        co_return;
    // An empty optional is unequal to each entry, so a sheet that gives no choice falls through
    // all three branches.
    if (chosen == ToTop) {
        // The groups before the moved one shift down by one: A, B, C with index 2 becomes C, A, B.
        m_selection.ls.move(index, 0);
    } else if (chosen == Remove) {
        m_selection.ls.removeAt(index);
    } else if (chosen == Rename) {
        // m_busy stays set through this second dialog. No value back keeps the old name, while an
        // empty text counts as an answer and is stored.
        const std::optional<QString> text = co_await uiInput(
            tt(QStringLiteral("请输入名称")), {.iniValue = m_selection.ls[index].listName.value_or(QString()), .maxLength = 50});
        if (!self)
            co_return;
        // Nothing else changes the list while the dialog is open.
        if (text && index < m_selection.ls.size())
            m_selection.ls[index].listName = *text;
    }
    // Reached without a choice too; if the flag stayed set, later taps on the rows and on the add
    // strip would be ignored.
    m_busy = false;
    m_redraw.schedule();
}

void MallSelectionDesignPage::onSaveInfo()
{
    save(); // not awaited: it ends with the user's answer and the server's
}

QCoro::Task<void> MallSelectionDesignPage::save()
{
    // One save at a time: a second success would close the screen beneath this one.
    if (m_saving)
        co_return;
    m_saving = true;
    QPointer<MallSelectionDesignPage> self(this);
    const bool saved = co_await saveSelectionInfo();
    if (!self)
        co_return;
    // Released after a failure as well, so the user can try again with the selection still on the
    // page.
    m_saving = false;
    if (saved)
        closeWithResult(QVariant());
}

// A refused confirmation and a failed request both give false, and save() then keeps the page
// open.
QCoro::Task<bool> MallSelectionDesignPage::saveSelectionInfo()
{
    QPointer<MallSelectionDesignPage> self(this);
    if (m_selection.ls.isEmpty()) {
        const bool yes = co_await uiConfirm(tt(QStringLiteral("没有选择任何分类，确认保存吗？")));
        if (!self || !yes)
            co_return false;
    }
    // The position in the array carries the order of the groups; no separate sort value is sent.
    Json list = Json::array();
    for (const MallSelectionDataL &group : m_selection.ls)
        list.push_back(Json{{"list_id", jsonOf(group.listId)},
                            {"list_name", jsonOf(group.listName)},
                            {"list_type", jsonOf(group.listType)}});
    Json body = Json::object();
    body["style"] = m_selection.style.value_or(0);
    body["list"] = std::move(list);
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("mall/selection/info"), Json::object(),
                                                  std::move(body));
    // A request that went through can still carry a code other than 0, which counts as not saved.
    if (!answer.ok || answer.code != 0)
        co_return false;
    // Nothing from here on touches the page, so self is not tested again; save() does that before
    // it closes the page.
    uiToast(tt(QStringLiteral("保存成功！")));
    co_return true;
}
