/*
 * Shows and edits one attribute type: its name, whether several values may be chosen, and the list
 * of its values in a grid of cells. The type has to be saved under a name first, because values
 * hang on the id that nameType() receives; with a name set, buildBody() also draws the switch and
 * the grid. m_values and the grid run in parallel, with the add cell as the grid's last item, so a
 * change to the list is followed by appendCells() or redrawValues(). Server calls and dialogs are
 * coroutines, and where one goes on working after an await it first checks through a QPointer that
 * the page still exists. Values are looked up again by id after a wait, since their positions may
 * have changed.
 */
#include "pages/base/attribute/attr_info_page.h"

#include "model/attr_model.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/value_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/route/routes.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAddGlyph = 0xE6E0;
constexpr int kSpacing = 10;
constexpr int kColumns = 2;
constexpr int kMaxTypeName = 50;
constexpr int kMaxNewValue = 48;
constexpr int kMaxValueName = 50;
// Dynamic property in which buildCell() leaves the id of the value on its cell.
const char *const kValueIdProperty = "attrId";

// Cells in a fixed number of columns, each `ratio` times as wide as it is high, the rows as tall
// as the width allows; the scroll area around it learns its height from heightForWidth.
class CellGridLayout : public QLayout
{
public:
    // Handing the parent to QLayout installs the layout on that widget, so no setLayout() is
    // needed. columns must be at least 1 and ratio above 0, as both are divisors below.
    CellGridLayout(int columns, int spacing, qreal ratio, QWidget *parent)
        : QLayout(parent), m_columns(columns), m_ratio(ratio)
    {
        setSpacing(spacing);
        setContentsMargins(0, 0, 0, 0);
    }
    // Deletes the layout items only; the widgets belong to the parent widget.
    ~CellGridLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    // addChildWidget() makes the widget a child of the one the layout is installed on. The index
    // is clamped: 9 in a grid of 3 appends, and -1 inserts at the front.
    void insertWidget(int index, QWidget *w)
    {
        addChildWidget(w);
        m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), new QWidgetItem(w));
        invalidate();
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // value() yields null beyond the end, which is how QLayout's callers notice the last item.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    // The caller owns the returned item. Null for a bad index ends loops such as the one in the
    // destructor.
    QLayoutItem *takeAt(int index) override
    {
        if (index < 0 || index >= m_items.size())
            return nullptr;
        QLayoutItem *item = m_items.takeAt(index);
        invalidate();
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // The row count is rounded up. Five items in 2 columns make (5 + 1) / 2 = 3 rows; at width
    // 410, spacing 10 and ratio 5 a cell is 200 by 40, so the height is 3 * 40 + 2 * 10 = 140.
    int heightForWidth(int width) const override
    {
        const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
        if (rows == 0)
            return 0;
        return rows * cellHeight(width) + (rows - 1) * spacing();
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }
    QSize minimumSize() const override { return {m_columns * 20, 0}; }
    // Fills row by row. With cells of 200 by 40 and spacing 10, item 3 lies in row 1, column 1,
    // that is 210 to the right and 50 down. Pixels lost to the integer division stay free at the
    // right edge.
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const int w = cellWidth(rect.width());
        const int h = cellHeight(rect.width());
        for (int i = 0; i < m_items.size(); ++i) {
            const int row = i / m_columns;
            const int col = i % m_columns;
            m_items[i]->setGeometry(
                QRect(rect.left() + col * (w + spacing()), rect.top() + row * (h + spacing()), w, h));
        }
    }

private:
    // At least one pixel, so that a width smaller than the spacing does not give a negative size.
    int cellWidth(int width) const { return std::max(1, (width - (m_columns - 1) * spacing()) / m_columns); }
    int cellHeight(int width) const { return std::max(1, qRound(cellWidth(width) / m_ratio)); }

    // Owned items in reading order; the index alone decides the row and column.
    QList<QLayoutItem *> m_items;
    int m_columns;
    qreal m_ratio;
};

// The cast holds only for a widget whose layout is a CellGridLayout, as buildBody() sets it up.
// Null in gives null out, which callers take as "no grid drawn".
CellGridLayout *gridOf(QWidget *cells)
{
    return cells ? static_cast<CellGridLayout *>(cells->layout()) : nullptr;
}

} // namespace

// Checks the route arguments before a page is made from them. No arguments, or a map without one
// of the keys, keeps the defaults of Args; a value of the wrong kind is an error.
Result<AttrInfoPage::Args> AttrInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    // The exact type is required because toMap() on an unrelated variant returns an empty map,
    // which would pass for "no arguments given".
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the attribute type editor takes a map of arguments")};
    const QVariantMap map = arguments.toMap();
    const QVariant action = map.value(QStringLiteral("action"));
    if (action.isValid() && !action.isNull()) {
        const QString name = action.toString();
        if (name == enumName(InfoAction::EDIT))
            args.action = InfoAction::EDIT;
        else if (name != enumName(InfoAction::ADD))
            return Error{QStringLiteral("action is neither ADD nor EDIT")};
    }
    const QVariant type = map.value(QStringLiteral("type"));
    if (type.isValid() && !type.isNull()) {
        if (type.metaType() != QMetaType::fromType<AttrTypeData>())
            return Error{QStringLiteral("type is no attribute type")};
        args.type = type.value<AttrTypeData>();
    }
    return args;
}

AttrInfoPage::AttrInfoPage(const Args &args) : m_action(args.action), m_type(args.type)
{
    setObjectName(QStringLiteral("AttrInfoPage"));
}

AttrInfoPage::~AttrInfoPage() = default;

QWidget *AttrInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("属性明细管理")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> AttrInfoPage::buildHeaderActions()
{
    // Kept in a member because showTitleAdd() hides and shows the button as the list changes.
    m_titleAdd = headerGlyphButton(kAddGlyph, tt(QStringLiteral("新增")), QStringLiteral("attrTitleAdd"), [this] {
        addValues(); // not awaited
    });
    showTitleAdd();
    return QList<QWidget *>{m_titleAdd.data(), saveButton()};
}

// The second add button appears once there are more than kTitleAddAbove values, when the add cell
// at the end of the grid may be far down. Call it after m_values has changed size; before the
// header is built it does nothing.
void AttrInfoPage::showTitleAdd()
{
    if (m_titleAdd)
        m_titleAdd->setVisible(m_values.size() > kTitleAddAbove);
}

// Draws from m_type and m_values alone, so that a body built again after naming shows the same
// state. Without a name it stops after the name row.
QWidget *AttrInfoPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *hint = plainLabel(tt(QStringLiteral("输入类型名（类似品牌、产地）：")), 14.2, theme.page.text);
    hint->setContentsMargins(15, 12, 15, 6);
    hint->setObjectName(QStringLiteral("attrTypeHint"));
    column->addWidget(hint);

    ExButton::Params np;
    np.text = m_type.name.value_or(QString());
    np.style = TextStyle{15, QFont::Bold, theme.page.text};
    np.borderColor = theme.components.dividerLine;
    np.color = theme.page.card;
    np.height = 40;
    np.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    np.padding = QMargins(10, 0, 10, 0);
    np.onPressed = [this] {
        nameType(); // not awaited
    };
    auto *name = new ExButton(std::move(np));
    name->setObjectName(QStringLiteral("attrTypeName"));
    auto *nameRow = new QWidget;
    auto *nameLayout = new QVBoxLayout(nameRow);
    nameLayout->setContentsMargins(15, 0, 15, 8);
    nameLayout->addWidget(name);
    column->addWidget(nameRow);
    m_nameButton = name;

    // Cleared before the early return below, so that focusValues(), onScrolled() and
    // redrawValues() find null and not widgets of an earlier body.
    m_multiSwitch = nullptr;
    m_valuesView = nullptr;
    m_cells = nullptr;
    m_addCell = nullptr;
    if (m_type.name.value_or(QString()).isEmpty()) {
        // The stretch keeps hint and name row at the top of the otherwise empty page.
        column->addStretch(1);
        return body;
    }

    SuperRichText::Options so;
    so.style = RichTextStyle{14.2, 400, theme.page.text};
    auto *switchTitle =
        new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{12, 400, theme.page.secondaryText})},
                          tt(QStringLiteral("支持多选\n┋一个货品可选择多个属性┋")), so);
    ItemSwitch::Params sp;
    sp.title = switchTitle;
    sp.titleWidth = 260;
    sp.value = m_type.multi;
    sp.padding = QMargins(15, 6, 15, 6);
    sp.onChanged = [this](bool on) { setMulti(on); };
    auto *multi = new ItemSwitch(std::move(sp));
    multi->setObjectName(QStringLiteral("attrTypeMulti"));
    column->addWidget(multi);
    m_multiSwitch = multi;

    GreyDivider::Params bp;
    bp.title = tt(QStringLiteral("属性明细：点击修改，长按删除"));
    bp.padding = QMargins(15, 8, 15, 8);
    auto *band = new GreyDivider(std::move(bp));
    band->setObjectName(QStringLiteral("attrValuesBand"));
    column->addWidget(band);

    auto *cells = new QWidget;
    cells->setObjectName(QStringLiteral("attrValueCells"));
    // The cells are flatter on the desktop: a cell 200 wide is 40 high there and 67 elsewhere.
    new CellGridLayout(kColumns, kSpacing, ENV::desktopMode ? 5.0 : 3.0, cells);
    m_cells = cells;

    ExIconButton::Params ap;
    ap.icon = kAddGlyph;
    ap.iconSize = 20;
    ap.iconColor = theme.primary;
    ap.tooltip = tt(QStringLiteral("新增"));
    ap.onPressed = [this] {
        addValues(); // not awaited
    };
    auto *plus = new ExIconButton(std::move(ap));
    DashedContainer::Options dash;
    dash.color = theme.primary;
    dash.radius = 6;
    auto *add = new DashedContainer(plus, dash);
    add->setObjectName(QStringLiteral("attrValueAdd"));
    // Goes in while the grid is still empty. Value cells are later inserted in front of it, which
    // keeps it last.
    gridOf(cells)->insertWidget(0, add);
    m_addCell = add;
    // Draws the values already loaded; on a first build the list may still be empty, and
    // loadValues() adds the cells later.
    appendCells(0);

    auto *view = new MousePanScrollView(cells, {.padding = QMargins(15, 10, 15, 15)});
    view->setObjectName(QStringLiteral("attrValues"));
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &AttrInfoPage::onScrolled);
    column->addWidget(view, 1);
    m_valuesView = view;
    return body;
}

ExButton *AttrInfoPage::buildCell(const AttrData &value)
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = value.name.value_or(QString());
    p.style = TextStyle{14.2, QFont::Normal, theme.page.text};
    p.borderColor = theme.components.dividerLine;
    p.color = theme.page.card;
    p.radius = 6;
    p.padding = QMargins(6, 0, 6, 0);
    p.autoSize = true;
    // The handlers keep the id, not the index or a reference into m_values, because both would go
    // stale once a value is moved, deleted or loaded anew.
    const qint64 id = value.id.get();
    p.onPressed = [this, id] {
        renameValue(id); // not awaited
    };
    p.onLongPress = [this, id] {
        valueMenu(id); // not awaited
    };
    auto *cell = new ExButton(std::move(p));
    cell->setObjectName(QStringLiteral("attrValue"));
    cell->setProperty(kValueIdProperty, id);
    return cell;
}

// Adds cells for m_values from index from onwards; the cells before it must already be there.
// Inserting at count() - 1 places each in front of the add cell: with 3 values drawn count() is 4,
// and the new cell gets index 3.
void AttrInfoPage::appendCells(int from)
{
    CellGridLayout *grid = gridOf(m_cells);
    if (!grid)
        return;
    for (int i = from; i < m_values.size(); ++i)
        grid->insertWidget(grid->count() - 1, buildCell(m_values[i]));
}

void AttrInfoPage::redrawValues()
{
    // Comes before the grid check, so the title button follows the list even when no grid is
    // drawn.
    showTitleAdd();
    CellGridLayout *grid = gridOf(m_cells);
    if (!grid)
        return;
    // The cell that was tapped may still be on the stack: cells go once the event loop turns.
    while (grid->count() > 1) {
        QLayoutItem *item = grid->takeAt(0);
        if (QWidget *w = item->widget()) {
            // Hidden at once because the widget stays alive until the event loop deletes it, and
            // without a layout item it would stay painted at its old place.
            w->hide();
            w->deleteLater();
        }
        // Frees the layout item only; a QWidgetItem does not own its widget.
        delete item;
    }
    appendCells(0);
}

// Leaves out the last item, the add cell. The cast rests on appendCells() being what puts items in
// front of it.
QList<ExButton *> AttrInfoPage::valueCells() const
{
    QList<ExButton *> out;
    const CellGridLayout *grid = gridOf(m_cells);
    if (!grid)
        return out;
    for (int i = 0; i + 1 < grid->count(); ++i)
        out << static_cast<ExButton *>(grid->itemAt(i)->widget());
    return out;
}

// Returns -1 for a value that is no longer in the list; the callers then stop without a message.
int AttrInfoPage::indexOf(qint64 id) const
{
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values[i].id.get() == id)
            return i;
    return -1;
}

// A type without an id has no values on the server, so there is nothing to fetch for it.
QCoro::Task<void> AttrInfoPage::loadData()
{
    if (m_type.id)
        co_await loadValues(true);
}

// A new type opens the name dialog straight away, since nothing else can be edited before it has a
// name.
void AttrInfoPage::onShow()
{
    if (m_action == InfoAction::ADD)
        nameType(); // not awaited
    else
        focusValues();
}

void AttrInfoPage::focusValues()
{
    // The Page keys scroll the grid that has the focus; the page's own keys still reach the page.
    if (DeviceUtils::isDesktop() && m_valuesView)
        m_valuesView->scrollArea()->setFocus(Qt::OtherFocusReason);
}

// Nothing is sent here: naming, adding, renaming and deleting each make their own call when they
// happen. The page only closes, with true as its result.
void AttrInfoPage::onSaveInfo()
{
    Routes::inst().back(true);
}

// The end of the list asks for the next page. The signal may come several times at the bottom;
// loadValues() returns while a load is running.
void AttrInfoPage::onScrolled(int position)
{
    const QScrollBar *bar = m_valuesView ? m_valuesView->verticalScrollBar() : nullptr;
    if (bar && position >= bar->maximum())
        loadValues(false); // not awaited
}

QCoro::Task<void> AttrInfoPage::loadValues(bool refresh)
{
    if (!m_type.id)
        co_return;
    // A load runs: its answer is the one shown.
    if (m_paging.loading)
        co_return;
    // No page number means there is nothing to fetch for this call.
    const std::optional<int> page = m_paging.start(refresh);
    if (!page)
        co_return;
    // The old cells stay visible until the answer is there. A tap on one meanwhile finds no value
    // for its id and does nothing.
    if (refresh)
        m_values.clear();
    const QPointer<AttrInfoPage> self(this);
    const QList<AttrData> got = co_await AttrModel::getAttrList({.page = *page, .pageSize = kPageSize, .typeId = m_type.id});
    if (!self)
        co_return;
    m_paging.arrived();
    m_paging.advance(int(got.size()));
    // Taken after the await, because postValue() may have appended values in the meantime whose
    // cells are already drawn; an earlier index would draw them twice.
    const int from = int(m_values.size());
    m_values.append(got);
    // A refresh replaces the cells that stood for the old list, while a further page only adds its
    // own.
    if (refresh) {
        redrawValues();
    } else {
        appendCells(from);
        showTitleAdd();
    }
}

void AttrInfoPage::setMulti(bool on)
{
    // The one record of the switch: nameType() sends it along with the name, and buildBody() draws
    // the switch from it.
    m_type.multi = on;
    // A type the server has not taken yet would be made anew by every turn of the switch; its
    // choice goes with the naming that saves it.
    if (m_type.id)
        AttrModel::updateAttrType(on, m_type.id, m_type.name.value_or(QString())); // not awaited
}

// Asks for the name, saves it and draws the page anew. Without an id in m_type the save creates
// the type and brings its id; with one it renames. A closed dialog or an empty text changes
// nothing.
QCoro::Task<void> AttrInfoPage::nameType()
{
    const QPointer<AttrInfoPage> self(this);
    InputDialogArgs args;
    args.iniValue = m_type.name.value_or(QString());
    args.maxLength = kMaxTypeName;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入类型名称")), std::move(args));
    if (!self || !text || text->isEmpty())
        co_return;
    const std::optional<qint64> id = co_await AttrModel::updateAttrType(m_type.multi, m_type.id, *text);
    if (!self)
        co_return;
    // A refused save leaves the type without an id, but shows the name typed, so that the user
    // sees what to name again.
    if (id)
        m_type.id = id;
    m_type.name = *text;
    // Comes after id and name are set, because the body is drawn from them: the first name is what
    // brings the switch and the grid onto the page.
    rebuild();
    // Only now, since the view that takes the focus was made by the rebuild.
    focusValues();
}

// One dialog takes many entries: continueInput keeps it open, and each entry is posted from onOk,
// so the text the dialog returns at the end is not looked at.
QCoro::Task<void> AttrInfoPage::addValues()
{
    const QPointer<AttrInfoPage> self(this);
    InputDialogArgs args;
    args.maxLength = kMaxNewValue;
    args.continueInput = true;
    // Holds a QPointer and not this, because the dialog may report an entry after the page has
    // gone.
    args.onOk = [self](const QString &text) {
        if (self && !text.isEmpty())
            self->postValue(text); // not awaited: the dialog takes the next entry
    };
    co_await showInputDialog(ttArgs(QStringLiteral("请输入%s名称"), {m_type.name.value_or(QString())}), std::move(args));
}

// The name is taken by value: the coroutine outlives the call from onOk, and a reference to the
// dialog's text could dangle after the first await.
QCoro::Task<void> AttrInfoPage::postValue(QString name)
{
    // Without a saved type there is nothing to add values to.
    if (!m_type.id)
        co_return;
    const QPointer<AttrInfoPage> self(this);
    const qint64 typeId = *m_type.id;
    const std::optional<qint64> id = co_await AttrModel::saveAttr(name, typeId);
    // A value that was not saved has no id and gets no cell. Several posts may be under way at
    // once, and their cells appear in the order the answers arrive.
    if (!self || !id)
        co_return;
    AttrData value;
    value.id = *id;
    value.name = name;
    value.typeId = typeId;
    m_values.append(value);
    // Draws just the value appended above; the cells before it stay as they are.
    appendCells(int(m_values.size()) - 1);
    showTitleAdd();
}

// Asks for a new name and saves it under the existing id. The cell changes only after the server
// has accepted the name.
QCoro::Task<void> AttrInfoPage::renameValue(qint64 id)
{
    int at = indexOf(id);
    if (at < 0 || !m_type.id)
        co_return;
    const QPointer<AttrInfoPage> self(this);
    InputDialogArgs args;
    args.iniValue = m_values[at].name.value_or(QString());
    args.maxLength = kMaxValueName;
    const std::optional<QString> text =
        co_await showInputDialog(ttArgs(QStringLiteral("请输入%s名称"), {m_type.name.value_or(QString())}), std::move(args));
    if (!self || !text || text->isEmpty())
        co_return;
    // Passing the id makes this a change to that value; postValue() leaves it out to create one.
    const std::optional<qint64> saved = co_await AttrModel::saveAttr(*text, *m_type.id, id);
    // A refused name was told as a toast; the cell keeps the name the server has.
    if (!self || !saved)
        co_return;
    // The list may have changed during the two waits. If the value stood at 3 and the one at 1 was
    // deleted, it is now at 2, and the old index would rename its neighbour.
    at = indexOf(id);
    if (at < 0)
        co_return;
    m_values[at].name = *text;
    redrawValues();
}

QCoro::Task<void> AttrInfoPage::valueMenu(qint64 id)
{
    const int at = indexOf(id);
    if (at < 0)
        co_return;
    const QPointer<AttrInfoPage> self(this);
    ValueSheetArgs args;
    args.heading = chosenHeading(m_values[at].name.value_or(QString()));
    args.sheetName = QStringLiteral("attrValueSheet");
    args.headingName = QStringLiteral("attrValueChosen");
    args.look = ValueSheetLook::divided;
    // The last number of an entry is the answer it gives: 1 deletes, 2 moves to the top, 0 goes
    // back.
    args.entries = {{tt(QStringLiteral("删除")), QStringLiteral("attrValueDelete"), 1},
                    {tt(QStringLiteral("置顶")), QStringLiteral("attrValueTop"), 2},
                    {tt(QStringLiteral("返回")), QStringLiteral("attrValueBack"), 0}};
    const QVariant answer = co_await showValueSheet(std::move(args));
    if (!self)
        co_return;
    // A sheet closed without a choice gives an invalid answer, which counts as going back.
    const int picked = answer.isValid() ? answer.toInt() : 0;
    if (picked == 1)
        co_await deleteValue(id);
    else if (picked == 2)
        topValue(id);
}

// The value leaves the page only after the server has confirmed the deletion, and its position is
// looked up after that wait for the same reason as in renameValue().
QCoro::Task<void> AttrInfoPage::deleteValue(qint64 id)
{
    const QPointer<AttrInfoPage> self(this);
    const bool deleted = co_await AttrModel::deleteAttr(id);
    if (!self || !deleted)
        co_return;
    const int at = indexOf(id);
    if (at < 0)
        co_return;
    m_values.removeAt(at);
    redrawValues();
}

// Does not wait for the server, so the index found at the start still holds at the move. A value
// without a type id is left where it is.
void AttrInfoPage::topValue(qint64 id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    const AttrData value = m_values[at];
    if (!value.typeId)
        return;
    // A refusal leaves the server's order; the page shows the move at once all the same.
    AttrModel::topAttr(value.id.get(), *value.typeId); // not awaited
    // The others keep their order: moving C up in A, B, C, D gives C, A, B, D.
    m_values.move(at, 0);
    redrawValues();
}
