/*
 * Shows the values of one SKU type as a grid of buttons and hands the chosen ones back to the
 * caller of select. m_values holds what the last load or an addition put on show, with the choice
 * in each value's flag, while m_chosen holds choices made earlier, including those a search now
 * hides; chosenNow merges the two. Loads and dialogs run as coroutines that may outlast the sheet,
 * so they check a QPointer after each wait before touching it. Changes of m_values are followed by
 * redraw, since the buttons refer to values by index. The sheet ends through popDialog, with a
 * list when values were picked or confirmed and without one from the close button.
 */
#include "pages/base/goods/select_attr_sheet_page.h"

#include "model/attr_model.h"
#include "model/std_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

using namespace Layouting;

namespace {

constexpr int kCloseGlyph = 0xE7BA;
constexpr int kSearchGlyph = 0xE77C;
constexpr int kClearGlyph = 0xE798;
constexpr int kConfirmGlyph = 0xE61A;
constexpr int kAddGlyph = 0xE6E0;
constexpr int kValueHeight = 40;
// The select button's padding, which it keeps around its face and again around its label.
constexpr int kTextInset = 6;
constexpr int kGap = 10;
// A load asks for this many values in one go and no further page is fetched, so the grid shows at
// most these plus the ones added by hand.
constexpr int kPageSize = 1000;
constexpr int kNameMaxLength = 50;
constexpr int kSearchMaxLength = 20;

// A button carries either a glyph or a text widget: pass nullopt as glyph for a text button, and
// leave text null for an icon.
ExIconButton *headButton(const QString &name, std::optional<int> glyph, std::function<void()> onPressed,
                         QWidget *text = nullptr)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 22;
    p.text = text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.height = 36;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

} // namespace

// The chosen values go to m_chosen only. They are marked in the grid when the first load arrives
// and matches them by id.
SelectAttrSheetPage::SelectAttrSheetPage(AttrTypeData type, QList<AttrData> chosen, QWidget *parent)
    : QWidget(parent), m_type(std::move(type)), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("selectAttrSheet"));
    m_gridHost = new QWidget;
    m_gridHost->setObjectName(QStringLiteral("attrValueGrid"));
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kGap);
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    auto *content = new QWidget;
    // The stretch takes the spare height, so a few values stay at the top rather than spreading
    // over the sheet.
    Column{m_gridHost, Stretch{}}.attachTo(content);

    MousePanScrollViewOptions scroll;
    scroll.padding = QMargins(15, 10, 15, 15);
    m_view = new MousePanScrollView(content, scroll);
    m_view->setObjectName(QStringLiteral("attrValueView"));
    m_view->setKeyTypes({KeyType::Page});
    m_view->setMinimumHeight(260);

    Column{buildHead(), flex(1, m_view)}.attachTo(this);
    // Draws the grid before the load has answered, so the add button is there from the start.
    redraw();
    loadAttrList(); // not awaited: the sheet shows the values once they are in
}

SelectAttrSheetPage::~SelectAttrSheetPage() = default;

// Nullopt means the sheet was closed without a result and the caller should leave its values
// alone; an empty list is a real answer, namely that nothing is chosen. The two are told apart by
// the type of the closing value.
QCoro::Task<std::optional<QList<AttrData>>> SelectAttrSheetPage::select(AttrTypeData type, QList<AttrData> chosen)
{
    auto *sheet = new SelectAttrSheetPage(std::move(type), std::move(chosen));
    ScaffoldDialogArgs args;
    args.width = kDialogWidth;
    args.barrierDismissible = true;
    const QVariant closed = co_await showScaffoldDialog(sheet, std::move(args));
    if (closed.metaType() != QMetaType::fromType<QList<AttrData>>())
        co_return std::nullopt;
    co_return closed.value<QList<AttrData>>();
}

QWidget *SelectAttrSheetPage::buildHead()
{
    const ThemeData &theme = currentTheme();
    auto *close = headButton(QStringLiteral("attrSheetClose"), kCloseGlyph, [this] { popDialog(this); });

    QLabel *title = plainLabel(tt(QStringLiteral("选择")), 15.6, theme.components.textColor, QFont::Bold);
    title->setObjectName(QStringLiteral("attrSheetTitle"));
    QString line;
    // The hint on choosing several and the button that flips all choices are left out for a type
    // that takes a single value, where one tap already closes the sheet.
    if (m_type.multi)
        line = tt(QStringLiteral("1个或多个"));
    line +=
        m_type.name.value_or(QString()) + QStringLiteral("（") + tt(QStringLiteral("长按修改")) + QStringLiteral("）");
    QLabel *sub = plainLabel(line, 12, theme.general.hint);
    sub->setObjectName(QStringLiteral("attrSheetSubtitle"));
    auto *titles = new QWidget;
    Column{title, Space{2}, sub}.attachTo(titles);

    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("attrSheetHead"));
    auto *row = Row{Margins{5, 5, 10, 5}, Spacing{4}, close, Space{6}, flex(1, titles)}.build();
    if (m_type.multi)
        row->addWidget(headButton(
            QStringLiteral("attrSheetInvert"), std::nullopt, [this] { invertAll(); },
            buttonLabel(tt(QStringLiteral("全选")))));
    row->addWidget(headButton(QStringLiteral("attrSheetSearch"), kSearchGlyph, [this] {
        search(); // not awaited
    }));
    row->addWidget(headButton(QStringLiteral("attrSheetClear"), kClearGlyph, [this] { clearAll(); }));
    row->addWidget(headButton(QStringLiteral("attrSheetConfirm"), kConfirmGlyph, [this] { confirm(); }));
    head->setLayout(row);
    return head;
}

QCoro::Task<void> SelectAttrSheetPage::loadAttrList()
{
    const QPointer<SelectAttrSheetPage> self(this);
    // Numbers the loads so that only the newest may fill the grid. If load 1 is still waiting when
    // a search starts load 2, m_loadSerial is 2 and load 1 returns without effect, even if its
    // answer comes last; m_loading stays set until load 2 is in.
    const int serial = ++m_loadSerial;
    m_loading = true;
    QList<AttrData> loaded = co_await StdModel::loadAttrList(1, m_searchText, m_type.id.value_or(0), kPageSize);
    // A later load overtakes this one; a closed sheet has nothing to show.
    if (!self || serial != m_loadSerial)
        co_return;
    // The choices made on the values on show so far outlive them.
    m_chosen = chosenNow();
    // Flags are set from m_chosen by id, as the loaded values know nothing of the choices made
    // here. This needs the merged list from the line above, taken while m_values still held the
    // old values.
    for (AttrData &value : loaded)
        value.select = std::any_of(m_chosen.cbegin(), m_chosen.cend(),
                                   [&value](const AttrData &c) { return c.id.get() == value.id.get(); });
    m_values = std::move(loaded);
    m_loading = false;
    redraw();
}

// Makes all buttons anew from m_values. The lambdas capture an index, so a change of the list
// without a redraw would make a tap hit the wrong value.
void SelectAttrSheetPage::redraw()
{
    const ThemeData &theme = currentTheme();
    retireLayoutItems(m_grid);
    m_buttons.clear();
    int cell = 0;
    // cell runs along with i and stays at the next free place after the loop, where the add button
    // goes. With 3 columns, for example, 7 values fill cells 0 to 6 and the button takes cell 7,
    // in row 2, column 1.
    for (int i = 0; i < m_values.size(); ++i, ++cell) {
        const AttrData &value = m_values.at(i);
        SelectButton::Params p;
        // A name wider than the cell ends in an ellipsis rather than being cut on both sides.
        p.text = QFontMetrics(SelectButton::textStyle(value.select).font())
                     .elidedText(value.name.value_or(QString()), Qt::ElideRight, kValueMaxWidth - 4 * kTextInset);
        p.selected = value.select;
        p.height = kValueHeight;
        p.onTap = [this, i] { tapValue(i); };
        auto *button = new SelectButton(std::move(p));
        button->setObjectName(QStringLiteral("attrValue"));
        button->setProperty("attrId", value.id.get());
        button->setMaximumWidth(kValueMaxWidth);
        // The long press takes the id, not the index: renaming waits for a dialog, and a load may
        // reorder the values meanwhile.
        const qint64 id = value.id.get();
        button->setOnLongPress([this, id] {
            renameValue(id); // not awaited
        });
        m_grid->addWidget(button, cell / kColumns, cell % kColumns);
        m_buttons << button;
    }

    ExIconButton::Params add;
    add.icon = kAddGlyph;
    add.iconSize = 20;
    add.iconColor = theme.primary;
    add.height = kValueHeight - 8;
    add.onPressed = [this] {
        addValue(); // not awaited
    };
    auto *plus = new ExIconButton(add);
    plus->setObjectName(QStringLiteral("attrValueAdd"));
    DashedContainer::Options dash;
    dash.color = theme.primary;
    dash.radius = 6;
    auto *box = new DashedContainer(plus, dash);
    box->setMaximumWidth(kValueMaxWidth);
    box->setFixedHeight(kValueHeight);
    m_grid->addWidget(box, cell / kColumns, cell % kColumns);
}

// A single-value type closes at once with the tapped value, so confirm is not needed there.
// Otherwise the tap only flips the flag, and the choice is read later by chosenNow.
void SelectAttrSheetPage::tapValue(int index)
{
    if (index < 0 || index >= m_values.size())
        return;
    if (!m_type.multi) {
        closeWith({m_values.at(index)});
        return;
    }
    m_values[index].select = !m_values.at(index).select;
    redraw();
}

QCoro::Task<void> SelectAttrSheetPage::renameValue(qint64 id)
{
    const QPointer<SelectAttrSheetPage> self(this);
    // Looks the value up afresh at each call, because a pointer into m_values would dangle if a
    // load replaced the list while the dialog or the save was pending. It uses this, so call it
    // only after self has been checked.
    auto find = [this, id]() -> AttrData * {
        for (AttrData &v : m_values)
            if (v.id.get() == id)
                return &v;
        return nullptr;
    };
    const AttrData *value = find();
    if (!value)
        co_return;
    const QString old = value->name.value_or(QString());
    InputDialogArgs args;
    args.iniValue = old;
    args.maxLength = kNameMaxLength;
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("请输入")), std::move(args));
    if (!self || !typed)
        co_return;
    const QString name = typed->trimmed();
    // A blank name or an unchanged one is dropped before the server is asked. The comparison is
    // with the name as it was when the dialog opened.
    if (name.isEmpty() || name == old)
        co_return;
    // A refusal is told by a toast; the sheet shows the new name until the next load either way.
    co_await AttrModel::saveAttr(name, m_type.id.value_or(0), id);
    if (!self)
        co_return;
    // The value may have left the grid through a search in the meantime; then there is nothing to
    // redraw.
    if (AttrData *shown = find()) {
        shown->name = name;
        redraw();
    }
}

// Gives the trimmed name, or nullopt when the dialog was cancelled or only blanks were typed, so
// callers need no check for an empty name. It takes the type by value and does not depend on an
// open sheet.
QCoro::Task<std::optional<QString>> SelectAttrSheetPage::askNewValueName(AttrTypeData type)
{
    InputDialogArgs args;
    args.maxLength = kNameMaxLength;
    const std::optional<QString> typed =
        co_await showInputDialog(ttArgs(QStringLiteral("请输入%s名称"), {type.name.value_or(QString())}), std::move(args));
    if (!typed || typed->trimmed().isEmpty())
        co_return std::nullopt;
    co_return typed->trimmed();
}

// The value joins the grid only once the server has given it an id, since choices are matched by
// id. It arrives already chosen; for a single-value type it is the answer and closes the sheet.
QCoro::Task<void> SelectAttrSheetPage::addValue()
{
    const QPointer<SelectAttrSheetPage> self(this);
    const std::optional<QString> typed = co_await askNewValueName(m_type);
    if (!self || !typed)
        co_return;
    const QString name = *typed;
    const std::optional<qint64> id = co_await AttrModel::saveAttr(name, m_type.id.value_or(0));
    if (!self || !id)
        co_return;
    AttrData value;
    value.id = *id;
    value.name = name;
    value.select = true;
    // Counts from the values on show: with 4 of them the new one gets 4.
    value.sortId = m_values.size();
    value.typeId = m_type.id;
    value.sys = false;
    if (!m_type.multi) {
        closeWith({value});
        co_return;
    }
    m_values.append(std::move(value));
    redraw();
}

// A cancelled dialog leaves the search as it was, while an empty text is accepted and loads with
// no search words. Choices made so far survive, because loadAttrList merges them before it
// replaces the values.
QCoro::Task<void> SelectAttrSheetPage::search()
{
    const QPointer<SelectAttrSheetPage> self(this);
    InputDialogArgs args;
    args.iniValue = m_searchText;
    args.maxLength = kSearchMaxLength;
    const std::optional<QString> typed = co_await showInputDialog(
        tt(QStringLiteral("请输入要查询的")) + QLatin1Char(' ') + m_type.name.value_or(QString()), std::move(args));
    if (!self || !typed)
        co_return;
    m_searchText = *typed;
    co_await loadAttrList();
}

// Flips each value on show: with none chosen all become chosen, with 1 of 3 chosen the other 2 do.
// Choices hidden by a search are not touched.
void SelectAttrSheetPage::invertAll()
{
    for (AttrData &value : m_values)
        value.select = !value.select;
    redraw();
}

void SelectAttrSheetPage::clearAll()
{
    for (AttrData &value : m_values)
        value.select = false;
    m_chosen.clear(); // those a search hides too
    redraw();
}

// For a value on show its flag decides, so one tapped off is gone even if m_chosen still lists it.
// With 1 and 2 in m_chosen, only 2 and 3 on show and just 3 flagged, the result is 3, then 1:
// values on show come first, hidden ones after them.
QList<AttrData> SelectAttrSheetPage::chosenNow() const
{
    QList<AttrData> out;
    for (const AttrData &value : m_values)
        if (value.select)
            out << value;
    for (const AttrData &kept : m_chosen) {
        const bool onShow = std::any_of(m_values.cbegin(), m_values.cend(),
                                        [&kept](const AttrData &v) { return v.id.get() == kept.id.get(); });
        if (!onShow)
            out << kept;
    }
    return out;
}

void SelectAttrSheetPage::confirm()
{
    // Before the first answer nothing is on show yet: handing back an empty list would drop the
    // goods' values of the type unseen.
    if (m_loading && m_values.isEmpty())
        return;
    // Values a search hides are chosen too: they count and they are handed back.
    const QList<AttrData> chosen = chosenNow();
    // The sheet stays open so that the user can take some off. The number in the message is
    // written out and has to be changed together with kMaxChosen.
    if (chosen.size() > kMaxChosen) {
        uiToast(tt(QStringLiteral("一个货品不支持超过30个")) + QLatin1Char(' ') + m_type.name.value_or(QString()));
        return;
    }
    closeWith(chosen);
}

// The list must go into the QVariant as exactly QList<AttrData>, the type select tests for;
// another type would be taken for a cancelled sheet.
void SelectAttrSheetPage::closeWith(const QList<AttrData> &values)
{
    popDialog(this, QVariant::fromValue(values));
}
