/*
 * Shows the goods classes as a tree inside a flat, paged grid, and lets the user add, rename,
 * delete and move them. Top-level classes come page by page through loadPage; opening a class
 * loads its children and inserts them as ordinary rows right below it, with a longer indent text
 * in "space". m_shownChildren records by parent id which rows were inserted that way, so that
 * closing a class can remove its whole open subtree. Taps on the link columns start coroutines
 * that ask the server first and touch the grid only after the answer. As the form or the row may
 * be gone by then, they check both again where they need them.
 */
#include "forms/goods/goods_class_list_form.h"

#include "model/firm.h"
#include "model/goods_class_model.h"
#include "model/user_rights.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace {

constexpr qint64 kClassModule = 102;
constexpr double kTextSize = 13;
constexpr double kMarkWidth = 25;
constexpr double kOpenMarkHeight = 20;
constexpr double kClosedMarkHeight = 16;
// Serves as the cell padding of the name column and as the start of the mark's press area in
// ExpandMarkHost, so the drawn mark and the clickable one stay on the same spot.
constexpr double kNamePad = 6;
// A class name, added or renamed.
constexpr int kNameLength = 100;

const QString kName = QStringLiteral("name");
const QString kSpace = QStringLiteral("space");
const QString kExpand = QStringLiteral("expand");
const QString kParId = QStringLiteral("par_id");
const QString kSonCount = QStringLiteral("son_count");
const QString kAddBrother = QStringLiteral("column_add_brother");
const QString kAddChild = QStringLiteral("column_add_child");
const QString kModify = QStringLiteral("column_modify");
const QString kDelete = QStringLiteral("column_delete");
const QString kTop = QStringLiteral("column_top");

// The const_cast is there only to call cell() on a const row; nothing is written. A field without
// a cell gives an invalid QVariant, which the helpers below read as 0 or false.
QVariant cellValue(const DataRow &row, const QString &field)
{
    const DataCell *cell = const_cast<DataRow &>(row).cell(field);
    return cell ? cell->value() : QVariant();
}

qint64 rowInt(const DataRow &row, const QString &field)
{
    return cellValue(row, field).toLongLong();
}

bool rowFlag(const DataRow &row, const QString &field)
{
    const QVariant v = cellValue(row, field);
    // A flag held as text needs its own test because QVariant turns any non-empty string other
    // than "0" and "false" into true. Here only "true" and "1" count, in exactly that spelling.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("true") || v.toString() == QLatin1String("1");
    return v.toBool();
}

// The class a row shows, with the view state the form keeps in it.
GoodsClassData classOf(const DataRow &row)
{
    GoodsClassData c;
    c.id = rowInt(row, QStringLiteral("id"));
    c.name = gridRowText(row, kName);
    c.space = gridRowText(row, kSpace);
    c.expand = rowFlag(row, kExpand);
    const QVariant parent = cellValue(row, kParId);
    // A missing or null parent is read as 0, the id that loadPage uses to ask for the top level,
    // so parId is set in what this function returns.
    c.parId = parent.isNull() ? std::optional<qint64>(0) : std::optional<qint64>(parent.toLongLong());
    c.sonCount = rowInt(row, kSonCount);
    return c;
}

QFont nameFont()
{
    QFont f;
    f.setPixelSize(int(kTextSize));
    return f;
}

double indentWidth(const QString &space)
{
    // Made once, at the first call, and kept, as this runs for each painted name cell and each
    // placement of a mark. It needs a running QGuiApplication, so it can't become a global.
    static const QFontMetricsF metrics(nameFont());
    return metrics.horizontalAdvance(space);
}

// The open or closed mark of a class with children, in a box of the mark's width.
void paintMark(QPainter &p, const QRectF &box, bool open)
{
    const double h = open ? kOpenMarkHeight : kClosedMarkHeight;
    const QPointF c = box.center();
    // A quarter of the mark's height is the unit of the triangle. Open: h 20, s 5, a triangle
    // pointing down, 10 wide, from 2.5 above the centre to 3.3 below it. Closed: h 16, s 4,
    // pointing right, 8 high, from 2 left of the centre to 2.7 right of it.
    const double s = h / 4;
    QPainterPath mark;
    if (open) {
        mark.moveTo(c + QPointF(-s, -s / 2));
        mark.lineTo(c + QPointF(s, -s / 2));
        mark.lineTo(c + QPointF(0, s / 1.5));
    } else {
        mark.moveTo(c + QPointF(-s / 2, -s));
        mark.lineTo(c + QPointF(s / 1.5, 0));
        mark.lineTo(c + QPointF(-s / 2, s));
    }
    mark.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(mark, currentTheme().dialog.grey);
    p.restore();
}

// Lies over a class name cell and takes the presses on the open or closed mark only, so that
// the rest of the cell stays the grid's (selection, double-tap). It keeps the row, never the
// cell: the grid may rebuild a row's cells.
class ExpandMarkHost : public QWidget
{
public:
    // The row is held weakly, so this widget doesn't keep a removed row alive; once it is gone,
    // markRect() is empty and presses do nothing. The widget draws nothing itself: the mark comes
    // from the name column's renderer.
    ExpandMarkHost(DataCell &cell, DataGridStateManager &grid, std::function<void(DataRowPtr)> onToggle)
        : m_row(cell.row() ? cell.row()->weak_from_this() : std::weak_ptr<DataRow>()), m_onToggle(std::move(onToggle))
    {
        setObjectName(QStringLiteral("goodsClassExpandMark"));
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(Qt::PointingHandCursor);
        // A row can gain its first child or change its indent without the widget being resized, so
        // the press area is worked out again at each change of the grid.
        QObject::connect(&grid, &DataGridStateManager::changed, this, [this] { placeMark(); });
    }
    QSize sizeHint() const override { return QSize(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeMark();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted even if no toggle follows, so that the press doesn't travel on to the parent
        // widget and act on the row as well.
        event->accept();
        const DataRowPtr row = m_row.lock();
        if (row && m_onToggle && markRect().contains(event->position().toPoint()))
            m_onToggle(row);
    }
    // Qt delivers the second press of a quick pair as a double-click event. Swallowing it here
    // means that a double click on the mark toggles once, instead of also reaching the grid, whose
    // row double-tap would toggle again.
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    QRect markRect() const
    {
        const DataRowPtr row = m_row.lock();
        if (!row || rowInt(*row, kSonCount) <= 0)
            return {};
        // Must follow the same sum as the name renderer: padding, then the width of the indent
        // text, then the mark. With an indent 20 wide the area runs from x 26 to 51, over the full
        // cell height.
        const double x = kNamePad + indentWidth(gridRowText(*row, kSpace));
        return QRectF(x, 0, kMarkWidth, height()).toAlignedRect();
    }
    void placeMark()
    {
        const QRect mark = markRect();
        // Without a mark the mask is cleared, which would leave the widget covering the whole
        // cell, so it lets the mouse through instead. With a mark the mask cuts the widget down to
        // it, and the rest of the cell gets its own events.
        setAttribute(Qt::WA_TransparentForMouseEvents, mark.isEmpty());
        if (mark.isEmpty())
            clearMask();
        else
            setMask(QRegion(mark));
    }

    std::weak_ptr<DataRow> m_row;
    std::function<void(DataRowPtr)> m_onToggle;
};

// Makes a column that acts as a button: its renderer returns the translated title for every row
// and ignores the cell's value. The field name is what onCellTap compares to choose the action, so
// it has to match one of the constants tested there.
DataColumnPtr linkColumn(const char *title, const QString &field, double width, bool primary)
{
    const QString text = tt(QString::fromUtf8(title));
    DataColumnPtr c = DataColumn::make(text, field, DataColumnType::text());
    c->width = width;
    c->print = false;
    c->readOnly = true;
    c->enableColumnDrag = false;
    c->enableSorting = false;
    c->enableEditingMode = false;
    c->renderer = [text, primary](const DataColumnRendererContext &) {
        DataCellView view;
        view.text = text;
        if (primary) {
            view.color = currentTheme().primary;
            view.fontSize = 12;
        }
        return view;
    };
    return c;
}

// A key of the rows that no shown column holds: declared, so that a row added to an empty grid
// keeps it as well as the loaded ones do.
DataColumnPtr keyColumn(const QString &field)
{
    DataColumnPtr c = DataColumn::make(QString(), field, DataColumnType::dynamic());
    c->width = 0;
    c->hide = true;
    c->readOnly = true;
    c->sys = true;
    c->fixedConfig = true;
    c->print = false;
    c->enableColumnDrag = false;
    c->enableEditingMode = false;
    c->enableSorting = false;
    c->enableFilterMenuItem = false;
    c->enableDropToResize = false;
    return c;
}

} // namespace

GoodsClassListForm::GoodsClassListForm(QWidget *parent)
    : ListFormBase({.prefix = QStringLiteral("goodsClass"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number}},
                   parent)
{
    setObjectName(QStringLiteral("GoodsClassListForm"));
    buildColumns();
    addToolbar({.id = kClassModule});
    addExportAndPrint(tt(QStringLiteral("货品分类")));
    addAddButton([this] { insertClass(nullptr, false); }); // not awaited
}

GoodsClassListForm::~GoodsClassListForm() = default;

// trcheck: shown
void GoodsClassListForm::buildColumns()
{
    // The callbacks below are stored in the columns and may be called after the form has gone, so
    // they hold a guarded pointer and test it.
    const QPointer<GoodsClassListForm> self(this);
    DataColumnPtr name = DataColumn::make(tt(QStringLiteral("分类名称")), kName, DataColumnType::text());
    name->width = 400;
    name->readOnly = true;
    name->enableColumnDrag = false;
    name->enableSorting = false;
    name->enableEditingMode = false;
    name->cellPadding = QMarginsF(kNamePad, 0, kNamePad, 0);
    name->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.row)
            return view;
        const QString space = gridRowText(*ctx.row, kSpace);
        const bool hasChildren = rowInt(*ctx.row, kSonCount) > 0;
        const bool open = rowFlag(*ctx.row, kExpand);
        const QString text = gridRowText(*ctx.row, kName);
        view.toolTip = text;
        // The values are captured by copy, so painting doesn't depend on the row still existing or
        // on its cells staying the same.
        view.paint = [space, hasChildren, open, text](QPainter &p, const QRectF &box) {
            const double x = box.left() + indentWidth(space);
            if (hasChildren)
                paintMark(p, QRectF(x, box.top(), kMarkWidth, box.height()), open);
            // The mark's width is left free for a class without children too, so names of one
            // level line up. In a box 388 wide with an indent of 20, the name gets 343; in a
            // column dragged too narrow the width stops at 0 instead of going negative.
            const QRectF textBox(x + kMarkWidth, box.top(), std::max(0.0, box.right() - x - kMarkWidth), box.height());
            const QFont font = nameFont();
            p.save();
            p.setFont(font);
            p.setPen(currentTheme().components.textColor);
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetricsF(font).elidedText(text, Qt::ElideRight, textBox.width()));
            p.restore();
        };
        return view;
    };
    name->additionalWidget = [self](DataCell &cell, DataGridStateManager &grid) -> QWidget * {
        return new ExpandMarkHost(cell, grid, [self](DataRowPtr row) {
            if (self)
                self->toggle(std::move(row)); // not awaited
        });
    };
    m_tabCols.push_back(name);
    m_tabCols.push_back(linkColumn("插入同级", kAddBrother, 120, true));
    m_tabCols.push_back(linkColumn("插入下级", kAddChild, 140, false));
    m_tabCols.push_back(linkColumn("修改", kModify, 80, false));
    m_tabCols.push_back(linkColumn("删除", kDelete, 80, false));
    m_tabCols.push_back(linkColumn("置顶", kTop, 80, false));
    for (const char *field : {"id", "space", "expand", "isSelected", "lastChild", "parentLinkLine", "par_id",
                              "son_count", "sort_id", "std_id"})
        m_tabCols.push_back(keyColumn(QString::fromLatin1(field)));
}
// trcheck: end

void GoodsClassListForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<GoodsClassListForm> self(this);
    p.cellTextStyle = DataTextStyle{currentTheme().components.textColor, kTextSize, 400};
    // Only page and size are passed on; the last two arguments are left unnamed and have no effect
    // on what is loaded.
    p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, size);
    };
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self)
            self->onDoubleTap(row);
    };
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        if (self)
            self->onCellTap(event);
    };
}

void GoodsClassListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

void GoodsClassListForm::repaint()
{
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        g->notifyListeners();
}

// Loads one page of top-level classes, those with parent 0. Children never come through here:
// toggle() fetches them separately.
QCoro::Task<FormGridPage> GoodsClassListForm::loadPage(int page, int pageSize)
{
    // Taken before the first co_await and tested after it, since the form can be closed while the
    // request runs; members must not be touched once the test fails.
    const Alive alive = m_life.watch();
    const QList<GoodsClassData> classes = co_await GoodsClassModel::loadItemList(0, page, pageSize);
    if (!alive)
        co_return QList<Json>{};
    // The first page replaces every row: no class is open any more.
    if (page <= 1)
        m_shownChildren.clear();
    QList<Json> rows;
    rows.reserve(classes.size());
    for (const GoodsClassData &c : classes)
        rows.append(c.toJson());
    co_return rows;
}

void GoodsClassListForm::onCellTap(const DataGridOnCellTapEvent &event)
{
    DataColumn *column = event.cell ? event.cell->column() : nullptr;
    // Takes shared ownership of the row. The coroutines below receive the pointer by value, so the
    // row object outlives this event, even if the grid drops it while a dialog is open.
    DataRowPtr row = event.cell && event.cell->row() ? event.cell->row()->shared_from_this() : nullptr;
    if (!column || !row)
        return;
    const QString &field = column->field;
    if (field == kModify)
        rename(row); // not awaited
    else if (field == kDelete)
        deleteClass(row); // not awaited
    else if (field == kTop)
        moveToTop(row); // not awaited
    else if (field == kAddBrother)
        insertClass(row, false); // not awaited
    else if (field == kAddChild)
        insertClass(row, true); // not awaited
}

// A class without children has nothing to open, so a double tap renames it; otherwise it opens or
// closes the class, as a press on the mark does.
void GoodsClassListForm::onDoubleTap(const DataRowPtr &row)
{
    if (!row)
        return;
    if (rowInt(*row, kSonCount) < 1)
        rename(row); // not awaited
    else
        toggle(row); // not awaited
}

// Gives the row's place among the rows the grid holds now, or -1. The other methods use it after a
// wait to learn whether the row is still listed; rows are matched by key, so a reloaded row for
// the same class doesn't count unless it has the same key.
int GoodsClassListForm::indexOfRow(const DataRowPtr &row) const
{
    if (!row || !m_gridCtrl->stateManager)
        return -1;
    const DataKey key = row->key();
    return m_gridCtrl->stateManager->rowState().refRows().indexWhere(
        [key](const DataRowPtr &r) { return r->key() == key; });
}

int GoodsClassListForm::indexOfId(qint64 id) const
{
    if (!m_gridCtrl->stateManager)
        return -1;
    const int idField = dataFieldId(QStringLiteral("id"));
    return m_gridCtrl->stateManager->rowState().refRows().indexWhere([idField, id](const DataRowPtr &r) {
        const DataCell *c = r->cellById(idField);
        return c && c->value().toLongLong() == id;
    });
}

// Collects the rows shown below a class at any depth and forgets them in m_shownChildren. If 1 has
// the children 2 and 3, and 3 is open with 4, out receives 2, 3, 4 and the entries of 1 and 3 are
// gone. The result isn't in display order for every tree.
void GoodsClassListForm::takeShownBelow(qint64 id, std::vector<DataRowPtr> &out)
{
    // A stack instead of recursion: a deep tree cannot exhaust it.
    std::vector<qint64> open{id};
    while (!open.empty()) {
        const qint64 parent = open.back();
        open.pop_back();
        const auto it = m_shownChildren.find(parent);
        if (it == m_shownChildren.end())
            continue;
        // Moved out before the erase, which destroys the entry and makes the iterator invalid.
        std::vector<DataRowPtr> children = std::move(it.value());
        m_shownChildren.erase(it);
        for (const DataRowPtr &child : children) {
            out.push_back(child);
            open.push_back(rowInt(*child, QStringLiteral("id")));
        }
    }
}

// Closing works on the rows at hand, without a request. Opening always asks the server again, so
// children reappear with fresh data and closed, even if they had been open before.
QCoro::Task<void> GoodsClassListForm::toggle(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row || indexOfRow(row) < 0)
        co_return;
    GoodsClassData c = classOf(*row);
    m_currItem = c;
    if (c.expand) {
        m_currItem->expand = false;
        std::vector<DataRowPtr> below;
        takeShownBelow(c.id, below);
        // Written into the cell: the removal repaints the grid once for both.
        if (DataCell *open = row->cell(kExpand))
            open->setValue(false);
        m_gridCtrl->deleteRow(below);
        co_return;
    }
    const QList<GoodsClassData> children = co_await GoodsClassModel::loadItemList(c.id);
    if (!alive)
        co_return;
    // The row may have gone meanwhile (a reload), or been opened by a second tap.
    if (indexOfRow(row) < 0 || rowFlag(*row, kExpand))
        co_return;
    m_currItem->expand = true;
    showChildren(row, children);
}

// Puts the loaded children directly under their parent and records them for a later close. Any row
// inserted below a parent without such a record would stay behind when that parent is closed.
void GoodsClassListForm::showChildren(const DataRowPtr &parent, const QList<GoodsClassData> &children)
{
    const int at = indexOfRow(parent);
    if (at < 0)
        return;
    // The indent text grows by one kIndent per level. It sets the drawn offset, and addNamed()
    // compares its length to find where a subtree ends, so both rely on it being built the same
    // way.
    const QString space = gridRowText(*parent, kSpace) + kIndent;
    const qint64 parentId = rowInt(*parent, QStringLiteral("id"));
    // Written into the cell: the insertion below repaints the grid once for both.
    if (DataCell *open = parent->cell(kExpand))
        open->setValue(true);
    QList<Json> records;
    records.reserve(children.size());
    for (GoodsClassData child : children) {
        child.space = space;
        child.expand = false;
        if (!child.parId)
            child.parId = parentId;
        records.append(child.toJson());
    }
    std::vector<DataRowPtr> rows = m_gridCtrl->insertRows(records, at + 1);
    std::vector<DataRowPtr> &shown = m_shownChildren[parentId];
    shown.insert(shown.end(), rows.begin(), rows.end());
}

// Opens the name dialog for a new sibling or child of the row. Without a row, as from the add
// button, the last row in the grid serves as the base, so if that is an opened child, the new
// class joins it under the same parent.
QCoro::Task<void> GoodsClassListForm::insertClass(DataRowPtr row, bool child)
{
    std::optional<GoodsClassData> base;
    if (row) {
        base = classOf(*row);
    } else {
        const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
        if (!rows.empty())
            base = classOf(*rows.back());
    }
    const QPointer<GoodsClassListForm> self(this);
    InputDialogArgs args;
    args.continueInput = true;
    args.maxLength = kNameLength;
    args.maxLines = 1;
    // The base is looked up again by id at each name: the rows may have changed since.
    const std::optional<qint64> baseId = base ? std::optional<qint64>(base->id.get()) : std::nullopt;
    args.onOk = [self, baseId, base, child](const QString &text) {
        if (!self || text.isEmpty())
            return;
        // Falls back to the data read when the dialog opened if the class is no longer listed. The
        // name is still sent then, and addNamed() leaves the grid alone.
        std::optional<GoodsClassData> now = base;
        if (baseId) {
            const int at = self->indexOfId(*baseId);
            if (at >= 0)
                now = classOf(*self->m_gridCtrl->stateManager->rowState().refRows()[at]);
        }
        self->addNamed(now, child, text); // not awaited
    };
    // The names are added as they are confirmed; the dialog's end leaves nothing to do.
    co_await showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args));
}

// Adds one class on the server, then shows it without reloading the list. For a base with id 7 and
// parent 3, a sibling is sent with parent 3 and current id 7, a child with parent 7 and no current
// id.
QCoro::Task<void> GoodsClassListForm::addNamed(std::optional<GoodsClassData> base, bool child, QString name)
{
    const Alive alive = m_life.watch();
    // Without a base (no rows at all) the class goes to the top level.
    const qint64 baseId = base ? base->id.get() : 0;
    const qint64 baseParent = base ? base->parId.value_or(0) : 0;
    const qint64 parentId = child ? baseId : baseParent;
    const std::optional<qint64> currId = !child && base ? std::optional<qint64>(baseId) : std::nullopt;
    const std::optional<GoodsClassData> made = co_await GoodsClassModel::addClass(parentId, name, currId);
    if (!alive)
        co_return;
    if (!made) {
        uiToast(tt(QStringLiteral("分类添加失败！")));
        co_return;
    }
    GoodsClassData added = *made;
    added.name = made->name.isEmpty() ? name : made->name;
    added.parId = parentId;
    added.expand = false;
    added.space = base ? (child ? base->space + kIndent : base->space) : QString();

    // Looked up only after the request, as rows may have been inserted or removed above the base
    // while it ran.
    const int k = base ? indexOfId(baseId) : -1;
    if (base && k < 0)
        co_return; // the class has left the list meanwhile: its next reload shows the new one
    if (child) {
        const DataRowPtr baseRow = m_gridCtrl->stateManager->rowState().refRows()[k];
        const qint64 sons = rowInt(*baseRow, kSonCount) + 1;
        // Raised before the class is opened, because the renderer and the mark's press area both
        // depend on this count: a class that had no children gets its mark now.
        m_gridCtrl->updateRow({{kSonCount, sons}}, baseRow);
        // For a closed class, toggle() loads the children from the server, the new one among them,
        // so this path ends here; inserting the row as well would show it twice.
        if (!rowFlag(*baseRow, kExpand)) {
            co_await toggle(baseRow);
            co_return;
        }
    }
    // After the base and every row open below it, that is before the base's next sibling; a
    // top-level class without a base (the list was empty when the dialog opened) goes last.
    int at = m_gridCtrl->stateManager ? m_gridCtrl->stateManager->rowState().refRows().length() : 0;
    if (k >= 0) {
        const FilteredList<DataRowPtr> &rows = m_gridCtrl->stateManager->rowState().refRows();
        const qsizetype depth = base->space.size();
        // Rows with a longer indent than the base belong to its subtree and are passed over.
        // Confirming x and then y as siblings of A shows A, y, x, since the search stops at x,
        // which has A's depth; as children of an open A they come as x, then y.
        at = k + 1;
        while (at < rows.length() && gridRowText(*rows[at], kSpace).size() > depth)
            ++at;
    }
    std::vector<DataRowPtr> inserted = m_gridCtrl->insertRows({added.toJson()}, at);
    // Recorded under its parent so that closing the parent removes it too. Top-level rows have
    // parent 0 and no row above them that could be closed, so they aren't recorded.
    if (parentId != 0 && !inserted.empty())
        m_shownChildren[parentId].push_back(inserted.front());
}

QCoro::Task<void> GoodsClassListForm::rename(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const GoodsClassData c = classOf(*row);
    InputDialogArgs args;
    args.iniValue = c.name;
    args.autoSelection = false;
    // A longer stored name is offered whole: cut, it would be sent cut by a plain OK.
    args.maxLength = std::max(kNameLength, int(c.name.size()));
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args));
    if (!alive || !text)
        co_return;
    if (text->isEmpty()) {
        uiToast(tt(QStringLiteral("名称不能为空")));
        co_return;
    }
    // The row shows the new name only once the server took it; a refusal has been shown by the
    // request and leaves the old one.
    const bool renamed = co_await GoodsClassModel::editClass(c.id, *text);
    // The row is tested again because a reload may have replaced it while the dialog or the
    // request was running.
    if (!alive || !renamed || indexOfRow(row) < 0)
        co_return;
    m_gridCtrl->updateRow({{kName, *text}}, row);
    m_gridCtrl->setFocus();
}

QCoro::Task<void> GoodsClassListForm::deleteClass(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row || indexOfRow(row) < 0)
        co_return;
    const GoodsClassData c = classOf(*row);
    // Without a configured default class the id is compared with -1. For the default class the
    // method ends in this branch: the user can go on to rename it, but no delete request is sent.
    if (c.id.get() == Firm::cfg().defaultClassId.optional().value_or(-1)) {
        const bool renameIt = co_await showConfirmDialog(
            tt(QStringLiteral("当前分类是系统配置的默认分类，不能删除，可以修改这个分类的名称，立即修改吗？")));
        if (alive && renameIt)
            co_await rename(row);
        co_return;
    }
    if (c.sonCount > 0) {
        const bool both = co_await showConfirmDialog(tt(QStringLiteral("分类含有下级分类，是否一并删除？")));
        if (!alive || !both)
            co_return;
    }
    const bool yes = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除当前分类【%s】？"), {c.name}));
    if (!alive || !yes)
        co_return;
    // The returned text is the reason for a refusal; an empty one leads to the reload. That reload
    // also drops the rows of opened subclasses, so no single rows need removing here.
    const QString refusal = co_await GoodsClassModel::delClass(c.id);
    if (!alive)
        co_return;
    if (!refusal.isEmpty()) {
        co_await showTipsDialog({.content = refusal});
        co_return;
    }
    reload();
}

// Sends the class with its parent's id, 0 at the top level, and takes the new order from a reload
// instead of moving rows. Classes that were open are closed afterwards.
QCoro::Task<void> GoodsClassListForm::moveToTop(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const GoodsClassData c = classOf(*row);
    const bool sent = co_await GoodsClassModel::topClass(c.id, c.parId.value_or(0));
    if (alive && sent)
        reload();
}
