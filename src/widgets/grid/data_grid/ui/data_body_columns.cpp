/*
 * Runs a header strip as painted parts inside a single widget, with part rectangles in content
 * coordinates that toHost turns into widget coordinates for painting and hit testing. State
 * changes come in through updateState and rebuild, new sizes through relayout and sideways moves
 * through onScrolled. All of them work towards the same order: m_layout settles which parts exist,
 * refreshBuilt matches those to m_columns or m_pairs, layoutChildren gives them rectangles and
 * placeChildren puts them in place. The pointer handlers keep the running gesture in m_press,
 * m_resize and m_drag, where a drag grows out of a press. Strips find one another through their
 * shared parent, so a drag begun on one can mark and hit titles on another.
 */
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include "widgets/grid/data_grid/widgets/linked_scroll_controller_group.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_event.h"
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_columns_layout.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"
#include "widgets/grid/data_grid/ui/data_shadow_container.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace {
// Frozen strips build every title: their window covers everything.
constexpr double kWholeStrip = std::numeric_limits<double>::max() / 4;

// Until the body strip is laid out, its window is as wide as the window it is shown in.
double windowWidth(const QWidget *parent)
{
    // A window that has no width yet counts as no window, so the screen's width is tried next. The
    // fixed width is the last resort and keeps the result above zero when there is no screen
    // either.
    if (const QWidget *top = parent ? parent->window() : nullptr; top && top->width() > 0)
        return top->width();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 1024;
}
} // namespace

DataColumnsStrip::DataColumnsStrip(DataGridStateManager &stateManager, Side side, QWidget *parent)
    : DataGridPart(parent), DataStateWithChange(stateManager), m_side(side)
{
    // Moves without a pressed button have to arrive too: mouseMoveEvent uses them to show the
    // resize cursor over a handle.
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent must fill the whole dirty area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_fonts.refresh(stateManager.gridState().style());
    // The columns, the group flag and the pairs must be set before m_layout is mounted below,
    // because mounting takes its children from them and buildChild indexes into them.
    m_columns = partColumns();
    m_showGroups = stateManager.columnGroupState().showColumnGroups();
    if (m_showGroups)
        m_pairs = DataColumnGroupHelper::separateLinkedGroup(stateManager.columnGroupState().columnGroups(), m_columns);
    m_itemCount = int(m_showGroups ? m_pairs.size() : m_columns.size());

    DataVisibilityWindow window;
    double initialViewport = kWholeStrip;
    if (side == Side::Body) {
        // Without a scroll controller m_position stays null, scrollOffset() answers 0 and relayout
        // skips the scroll dimensions.
        if (DataGridScrollController *scroll = stateManager.scrollState().scroll()) {
            m_scroll = scroll->horizontal.addAndGet();
            m_position =
                m_scroll->attach(stateManager.layoutState().isLTR() ? AxisDirection::Right : AxisDirection::Left);
            // Every move of a linked member, and every re-check the grid asks for, reaches the strip.
            QObject::connect(m_position, &DataScrollPosition::pixelsChanged, this, [this] { onScrolled(); });
        }
        window.offset = [this] { return scrollOffset(); };
        // No value is given before the first relayout, since width() is not yet the laid-out
        // width; initialViewport stands in until then.
        window.viewportDimension = [this]() -> std::optional<double> {
            if (!m_laidOut)
                return std::nullopt;
            return double(width());
        };
        window.maxScrollExtent = [this]() -> std::optional<double> {
            if (!m_laidOut)
                return std::nullopt;
            // Content 900 wide in a strip of 600 can scroll by 300; content of 400 would give -200
            // and is held at 0.
            return std::max(0.0, contentWidth() - width());
        };
        initialViewport = windowWidth(parent);
    } else {
        // Frozen strips do not scroll, so their offset is fixed and they never join the horizontal
        // group. A quarter of the largest double leaves room to add offsets and widths without
        // overflowing.
        window.offset = [] { return 0.0; };
        window.viewportDimension = []() -> std::optional<double> { return kWholeStrip; };
    }
    // The builder goes by index alone, so an index is only meaningful against the m_columns or
    // m_pairs that the last visibilityChildren() call described.
    m_layout = std::make_unique<DataVisibilityLayout<DataHeaderPart>>(
        std::move(window), initialViewport,
        [this](const DataVisibilityChild &, int index) { return buildChild(index); });
    m_layout->mount(visibilityChildren(), stateManager.layoutState().textDirection);
    layoutChildren();
    placeChildren();
    initState();
}

DataColumnsStrip::~DataColumnsStrip()
{
    // The drag must end while m_layout still exists, because clearing a drop target looks its
    // title up among the built parts. The parts go next, while the strip they hold as their host
    // still has all its members.
    dispose();
    endDrag();
    m_layout.reset();
}

// ---- the strip's place in the horizontal linked scroll group -------------------------------

double DataColumnsStrip::scrollOffset() const
{
    return m_position ? m_position->pixels() : 0;
}

// Rectangles and places are renewed even when no part entered or left the window, because the
// offset in toHost has changed for all of them. refreshBuilt is needed only when the set of parts
// changed.
void DataColumnsStrip::onScrolled()
{
    if (m_layout->scrollListener())
        refreshBuilt();
    layoutChildren();
    placeChildren();
    // The class is named in full because DataStateWithChange brings in an update of its own.
    QWidget::update();
}

// ---- what the strip shows ------------------------------------------------------------------

std::vector<DataColumnPtr> DataColumnsStrip::partColumns() const
{
    const DataGridStateManager &g = stateManager();
    const ColumnState &cs = g.columnState();
    std::vector<DataColumnPtr> out;
    // When frozen columns are not shown, the body takes the full column list, so columns marked as
    // frozen still appear there.
    switch (m_side) {
    case Side::Body:
        out = g.layoutState().showFrozenColumn() ? cs.bodyColumns() : cs.columns();
        break;
    case Side::LeftFrozen:
        out = cs.leftFrozenColumns();
        break;
    case Side::RightFrozen:
        out = cs.rightFrozenColumns();
        break;
    }
    // Indexes, hit testing and layout all work on visual order, so the list is turned round once
    // here and nowhere else.
    if (g.layoutState().isRTL())
        std::reverse(out.begin(), out.end());
    return out;
}

std::vector<DataVisibilityChild> DataColumnsStrip::visibilityChildren() const
{
    std::vector<DataVisibilityChild> out;
    // A column whose filter field has the focus is marked to stay built even outside the window;
    // dropping it would destroy the field the user is typing in.
    auto keep = [](const DataColumn &c) { return c.filterFocusNode && c.filterFocusNode->hasFocus(); };
    if (m_showGroups) {
        out.reserve(m_pairs.size());
        for (const DataColumnGroupPair &p : m_pairs) {
            // A block lives or goes as a whole, so one focused filter field in it keeps all of its
            // columns built.
            const bool alive =
                std::any_of(p.columns.begin(), p.columns.end(), [&](const DataColumnPtr &c) { return keep(*c); });
            out.push_back({p.key, p.width(), p.startPosition(), alive});
        }
        return out;
    }
    out.reserve(m_columns.size());
    for (const DataColumnPtr &c : m_columns)
        out.push_back({c->field, c->width, c->startPosition, keep(*c)});
    return out;
}

std::unique_ptr<DataHeaderPart> DataColumnsStrip::buildChild(int index)
{
    DataGridStateManager &g = stateManager();
    if (m_showGroups) {
        // The index counts blocks while groups are shown and columns otherwise. One that no longer
        // fits gives null, which is why the loops over built parts test b.part first.
        if (index < 0 || index >= int(m_pairs.size()))
            return nullptr;
        // A run that changed (a column moved inside its group) is a new block; the header cells
        // of its columns come over from the blocks that go, keeping their fields.
        auto adopt = [this](const DataColumnPtr &column,
                            std::optional<double> titleHeight) -> std::unique_ptr<DataBaseColumn> {
            // The first block that yields a cell hands over its ownership. Null tells the new
            // block that no built block has one for this column.
            for (const auto &b : m_layout->built()) {
                if (auto *block = dynamic_cast<DataBaseColumnGroup *>(b.part.get())) {
                    if (auto cell = block->takeCell(*column, titleHeight))
                        return cell;
                }
            }
            return nullptr;
        };
        return std::make_unique<DataBaseColumnGroup>(
            g, m_pairs[size_t(index)], DataColumnGroupHelper::maxDepth(g.columnGroupState().columnGroups()), *this,
            adopt);
    }
    if (index < 0 || index >= int(m_columns.size()))
        return nullptr;
    return std::make_unique<DataBaseColumn>(g, m_columns[size_t(index)], *this);
}

// Must run after m_layout->update, since b.index is read against the current lists. Blocks are
// given their new pair in place, while a plain cell cannot change its column and makes the whole
// set stale instead.
void DataColumnsStrip::refreshBuilt()
{
    DataGridStateManager &g = stateManager();
    const int depth = DataColumnGroupHelper::maxDepth(g.columnGroupState().columnGroups());
    bool stale = false;
    for (const auto &b : m_layout->built()) {
        if (!b.part)
            continue;
        if (m_showGroups) {
            auto *block = dynamic_cast<DataBaseColumnGroup *>(b.part.get());
            if (!block || b.index >= int(m_pairs.size())) {
                stale = true;
                continue;
            }
            block->setPair(m_pairs[size_t(b.index)], depth);
        } else {
            auto *cell = dynamic_cast<DataBaseColumn *>(b.part.get());
            // The column objects are compared, not their fields: a new column with the old field
            // has the same id and would otherwise go on showing the replaced one.
            if (!cell || b.index >= int(m_columns.size()) || cell->column() != m_columns[size_t(b.index)])
                stale = true;
        }
    }
    // A column replaced by another of the same field, or groups switched on: build afresh.
    if (stale) {
        // Everything is cleared first because an update alone would find the same ids and keep the
        // outdated parts.
        m_layout->clear();
        m_layout->update(visibilityChildren(), stateManager().layoutState().textDirection);
    }
}

void DataColumnsStrip::updateState()
{
    DataGridStateManager &g = stateManager();
    m_showGroups = DataStateWithChange::update(m_showGroups, g.columnGroupState().showColumnGroups());
    m_columns = DataStateWithChange::update(m_columns, partColumns());
    // Read after the two updates above, so that the pairs are cut from the new m_columns; the item
    // count follows because it depends on the pairs.
    if (isChanged() && m_showGroups)
        m_pairs = DataColumnGroupHelper::separateLinkedGroup(g.columnGroupState().columnGroups(), m_columns);
    m_itemCount = DataStateWithChange::update(m_itemCount, int(m_showGroups ? m_pairs.size() : m_columns.size()));
}

void DataColumnsStrip::rebuild()
{
    m_fonts.refresh(stateManager().gridState().style());
    m_layout->update(visibilityChildren(), stateManager().layoutState().textDirection);
    refreshBuilt();
    layoutChildren();
    placeChildren();
    QWidget::update();
}

void DataColumnsStrip::relayout()
{
    // Set before m_layout->update, so that the window callbacks answer with the real width() in
    // this very pass.
    m_laidOut = true;
    m_fonts.refresh(stateManager().gridState().style());
    // Widths may have changed: the window is measured again with them.
    m_layout->update(visibilityChildren(), stateManager().layoutState().textDirection);
    refreshBuilt();
    layoutChildren();
    placeChildren();
    // The scroll position gets its range last, once the columns are current: content 900 wide in a
    // strip of 600 gives 0 to 300. A strip without width reports nothing, so a passing zero does
    // not reach the position.
    if (m_position && width() > 0) {
        m_position->setAxisDirection(stateManager().layoutState().isLTR() ? AxisDirection::Right : AxisDirection::Left);
        m_position->applyViewportDimension(width());
        m_position->applyContentDimensions(0, std::max(0.0, contentWidth() - width()));
    }
    QWidget::update();
}

void DataColumnsStrip::partsChanged()
{
    layoutChildren();
    placeChildren();
    QWidget::update();
}

// Reads the columns afresh instead of m_columns, so the size does not depend on updateState having
// run. The body takes all the width offered, while a frozen strip takes only what its columns
// need: offered 600, columns of 250 in total give 250.
QSizeF DataColumnsStrip::measure(const QSizeF &maxSize) const
{
    const DataGridStateManager &g = stateManager();
    const MainColumnLayoutDelegate d(g, partColumns(), {}, g.columnGroupState().showColumnGroups());
    const QSizeF s = d.size();
    const double w = m_side == Side::Body ? maxSize.width() : std::min(s.width(), maxSize.width());
    return QSizeF(w, std::min(s.height(), maxSize.height()));
}

double DataColumnsStrip::contentWidth() const
{
    return dataColumnsWidth(m_columns);
}

// Rectangles are matched to parts by id, not by position, because the built parts are only a
// subset of the children. A part whose id has no rectangle keeps the one it had.
void DataColumnsStrip::layoutChildren()
{
    const MainColumnLayoutDelegate delegate(stateManager(), m_columns, m_pairs, m_showGroups);
    const DataChildRects rects = delegate.childRects();
    for (const auto &b : m_layout->built()) {
        if (!b.part)
            continue;
        auto it = std::find_if(rects.begin(), rects.end(), [&](const auto &r) { return r.first == b.id; });
        if (it != rects.end())
            b.part->setRect(it->second);
    }
}

void DataColumnsStrip::placeChildren()
{
    for (const auto &b : m_layout->built()) {
        if (b.part)
            b.part->place();
    }
}

// Left to right, a title at 250 with offset 100 shows at 150. Right to left, content 900 wide in a
// strip of 600 shifts by -300 at offset 0, so its right edge meets the strip's, and by 0 at offset
// 300. Content of 400 shifts by +200 and still hangs on the right.
QRectF DataColumnsStrip::toHost(const QRectF &contentRect) const
{
    if (stateManager().layoutState().isLTR())
        return contentRect.translated(-scrollOffset(), 0);
    // Right to left the content hangs from the right edge and the offset counts from there.
    return contentRect.translated(width() - contentWidth() + scrollOffset(), 0);
}

void DataColumnsStrip::repaintContent(const QRectF &contentRect)
{
    // Content positions can be fractional, so the area is rounded outwards and widened by a pixel
    // on each side to take in lines drawn on the edge.
    QWidget::update(toHost(contentRect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

std::vector<QString> DataColumnsStrip::builtIds() const
{
    std::vector<QString> out;
    for (const auto &b : m_layout->built())
        out.push_back(b.id);
    return out;
}

// Returns null for a column outside the built window as well as for an unknown field, so callers
// must expect null for columns that do exist.
DataBaseColumn *DataColumnsStrip::cellOf(const QString &field) const
{
    DataBaseColumn *found = nullptr;
    for (const auto &b : m_layout->built()) {
        if (!b.part)
            continue;
        b.part->forEachCell([&](DataBaseColumn &cell) {
            if (!found && cell.column()->field == field)
                found = &cell;
        });
    }
    return found;
}

QRect DataColumnsStrip::titleRect(const QString &field) const
{
    DataBaseColumn *cell = cellOf(field);
    return cell ? toHost(cell->title().rect()).toAlignedRect() : QRect();
}

// The cell is found by field but must also carry the same key, so a column replaced by another of
// the same field does not get the newcomer's title.
DataColumnTitle *DataColumnsStrip::titleOf(const DataColumn &column) const
{
    DataBaseColumn *cell = cellOf(column.field);
    return cell && cell->column()->key == column.key ? &cell->title() : nullptr;
}

bool DataColumnsStrip::isDropTarget(const DataColumn &column) const
{
    return m_dropTarget && m_dropTarget->key == column.key;
}

void DataColumnsStrip::keepAliveChanged(bool keepAlive)
{
    // Frozen strips have every title built anyway, so there is nothing to keep or let go.
    if (m_side != Side::Body)
        return;
    auto refresh = [this] {
        m_layout->update(visibilityChildren(), stateManager().layoutState().textDirection);
        refreshBuilt();
        layoutChildren();
        placeChildren();
        QWidget::update();
    };
    // A field that takes the focus must stay from now on; one that lost it goes once the focus
    // change is over, never inside its own focus handling.
    if (keepAlive) {
        refresh();
        return;
    }
    // The strip may be destroyed before the posted call runs, and refresh uses it directly, so the
    // guarded pointer is tested first.
    QPointer<DataColumnsStrip> self(this);
    stateManager().scheduler().post([self, refresh] {
        if (self)
            refresh();
    });
}

bool DataColumnsStrip::isPressed(const DataColumn &column) const
{
    return m_pressed && m_pressed->key == column.key;
}

// ---- painting ----------------------------------------------------------------------------

void DataColumnsStrip::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRectF dirty = event->rect();
    const QColor background = stateManager().gridState().style().columnBackgroundColor;
    // An unset style colour is invalid, and the palette's window colour then fills in.
    p.fillRect(dirty, background.isValid() ? background : palette().window().color());
    for (const auto &b : m_layout->built()) {
        // Parts kept for their focus can lie outside the visible window, so each is tested in
        // widget coordinates before it is painted.
        if (b.part && toHost(b.part->rect()).intersects(dirty))
            b.part->paint(p, dirty);
    }
}

// ---- the pointer -------------------------------------------------------------------------

DataColumnsStrip::Hit DataColumnsStrip::hitTest(const QPointF &local) const
{
    // Parts are tested first and their cells second, because a group block covers several titles.
    // A point over the group band or the filter row that falls in no title zone leaves the hit
    // empty.
    Hit hit;
    for (const auto &b : m_layout->built()) {
        if (!b.part || !toHost(b.part->rect()).contains(local))
            continue;
        b.part->forEachCell([&](DataBaseColumn &cell) {
            // forEachCell has no way to stop early, so this keeps the first hit from being
            // overwritten.
            if (hit.column)
                return;
            const QRectF box = toHost(cell.title().rect());
            const DataColumnTitle::Zone zone = cell.title().zoneAt(box, local);
            if (zone != DataColumnTitle::Zone::None)
                hit = {cell.column(), zone, box};
        });
        if (hit.column)
            break;
    }
    return hit;
}

// The strips of a grid are siblings under one parent. Hidden ones are left out, so they neither
// take a drop nor get their marks changed; without a parent the strip has only itself.
std::vector<DataColumnsStrip *> DataColumnsStrip::peers() const
{
    std::vector<DataColumnsStrip *> out;
    QWidget *grid = parentWidget();
    if (!grid)
        return {const_cast<DataColumnsStrip *>(this)};
    for (QObject *child : grid->children()) {
        auto *s = dynamic_cast<DataColumnsStrip *>(child);
        if (s && s->isVisible())
            out.push_back(s);
    }
    return out;
}

bool DataColumnsStrip::accepts(const DataColumn &dragged, const DataColumn &target) const
{
    return dragged.key != target.key && !stateManager().columnState().limitMoveColumn(dragged, target);
}

// The column under the pointer is returned even when it refuses the drop, and the flag tells the
// two cases apart. Acceptance is judged by this strip's m_drag, so it is false for every target
// once the drag has been reset.
std::pair<DataColumnPtr, bool> DataColumnsStrip::dropTargetAt(const QPoint &global) const
{
    for (DataColumnsStrip *s : peers()) {
        const QPoint local = s->mapFromGlobal(global);
        if (!s->rect().contains(local))
            continue;
        const Hit hit = s->hitTest(local);
        if (hit.column)
            return {hit.column, m_drag && accepts(*m_drag->column, *hit.column)};
    }
    return {nullptr, false};
}

// Returning early on an unchanged target avoids repainting at every mouse move. Otherwise both the
// old and the new title are repainted; a target that belongs to another strip or is not built has
// no title here and costs nothing.
void DataColumnsStrip::setDropTarget(const DataColumnPtr &column)
{
    if (m_dropTarget == column)
        return;
    if (m_dropTarget) {
        if (DataColumnTitle *t = titleOf(*m_dropTarget))
            repaintContent(t->rect());
    }
    m_dropTarget = column;
    if (m_dropTarget) {
        if (DataColumnTitle *t = titleOf(*m_dropTarget))
            repaintContent(t->rect());
    }
}

void DataColumnsStrip::setPressed(const DataColumnPtr &column)
{
    if (m_pressed == column)
        return;
    if (m_pressed) {
        if (DataColumnTitle *t = titleOf(*m_pressed))
            repaintContent(t->rect());
    }
    m_pressed = column;
    if (m_pressed) {
        if (DataColumnTitle *t = titleOf(*m_pressed))
            repaintContent(t->rect());
    }
}

void DataColumnsStrip::startDrag(const QPoint &global)
{
    // Needs a live m_press, which the caller has just tested; the press stays set during the drag
    // and is cleared on release.
    const DataColumnPtr column = m_press->column;
    const DataGridStyleConfig &style = stateManager().gridState().style();
    QWidget *top = window();
    DataShadowContainer::Params params;
    params.height = style.columnHeight;
    params.padding = 10;
    params.background = style.gridBackgroundColor;
    params.border = style.borderColor;
    params.alignment = dataTextAlignment(column->titleTextAlign, stateManager().layoutState().textDirection);
    params.text = column->title;
    params.font = m_fonts.dragImage;
    params.textColor = dataTextColor(style.columnTextStyle);
    // The image must be wider than its two paddings or no room is left for text: a column 15 wide
    // gets 21, one 120 wide keeps 120.
    params.maxWidth = std::max(column->width, 2 * params.padding + 1);
    // The image is a child of the top-level window, not of the strip, so that it can follow the
    // pointer over other strips without being clipped.
    auto *image = new DataShadowContainer(params, top);
    image->centreOn(top->mapFromGlobal(global));
    image->show();
    image->raise();
    // The window owns the image and may delete it first, so Drag holds a guarded pointer that is
    // tested before each move.
    m_drag = Drag{column, image};
    setPressed(nullptr);
}

void DataColumnsStrip::endDrag()
{
    // Called from release, hide and destruction alike, so it must do nothing when no drag is
    // running.
    if (!m_drag)
        return;
    retireWidget(m_drag->image);
    m_drag.reset();
    for (DataColumnsStrip *s : peers())
        s->setDropTarget(nullptr);
    // peers() leaves out strips that are not visible, which includes this one while it is being
    // hidden, so its own mark is cleared separately.
    setDropTarget(nullptr);
}

void DataColumnsStrip::mousePressEvent(QMouseEvent *event)
{
    // A second press during a running gesture is refused, so it cannot replace the state that the
    // first one's release relies on.
    if (event->button() != Qt::LeftButton || m_press || m_resize || m_drag) {
        event->ignore();
        return;
    }
    const Hit hit = hitTest(event->position());
    if (!hit.column) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    if (hit.zone == DataColumnTitle::Zone::Handle) {
        // The handle resizes from the first move, without a start distance.
        if (hit.column->enableDropToResize)
            m_resize = Resize{hit.column, event->globalPosition().x(), false};
        // The press was accepted even if the column cannot be resized, so a handle never starts a
        // sort or a move.
        return;
    }
    // Every other zone is remembered, since check-all and the filter mark also act on release;
    // only a sortable title's body is drawn pressed.
    m_press = Press{hit.column, hit.zone, global};
    if (hit.zone == DataColumnTitle::Zone::Body && hit.column->enableSorting)
        setPressed(hit.column);
}

void DataColumnsStrip::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_resize) {
        DataGridStateManager &g = stateManager();
        // The delta is taken from the previous move, not from the press, because each call to
        // resizeColumn adds to the width. From 300 to 310 gives +10, and right to left -10, as the
        // end handle then sits on the left.
        double delta = event->globalPosition().x() - m_resize->lastX;
        if (g.layoutState().isRTL())
            delta = -delta;
        m_resize->moved = true;
        m_resize->lastX = event->globalPosition().x();
        const DataColumnPtr column = m_resize->column;
        g.columnState().resizeColumn(column, delta);
        return;
    }
    if (m_press && !m_drag) {
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 4 down is enough. travelled then stays set, even for a column that cannot be
        // dragged, so coming back to the start no longer makes a click.
        if ((global - m_press->globalStart).manhattanLength() >= QApplication::startDragDistance()) {
            m_press->travelled = true;
            setPressed(nullptr);
            if (m_press->zone == DataColumnTitle::Zone::Body && m_press->column->enableColumnDrag)
                startDrag(global);
        }
    }
    // Also reached in the move that started the drag, so the first target is marked without
    // waiting for another move.
    if (m_drag) {
        if (m_drag->image)
            m_drag->image->centreOn(m_drag->image->parentWidget()->mapFromGlobal(global));
        if (DataGridEventManager *em = stateManager().eventManager())
            em->addEvent(std::make_shared<DataGridScrollUpdateEvent>(QPointF(global)));
        // Every strip is told the same target, and only the one that has its title built repaints
        // it; the others lose any earlier mark.
        const auto [target, accepted] = dropTargetAt(global);
        for (DataColumnsStrip *s : peers())
            s->setDropTarget(accepted ? target : nullptr);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        const Hit hit = hitTest(event->position());
        if (hit.zone == DataColumnTitle::Zone::Handle && hit.column->enableDropToResize)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
    }
}

void DataColumnsStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    DataGridStateManager &g = stateManager();
    if (m_resize) {
        // The gesture is copied and cleared before the calls below, so code they run does not find
        // a resize still in progress.
        const Resize r = *m_resize;
        m_resize.reset();
        // Pressing the handle without moving reports no resize. After a real one the scroll offset
        // is corrected first, so the owner's callback sees it settled.
        if (r.moved) {
            g.scrollState().updateCorrectScrollOffset();
            if (const auto &cb = g.gridState().callbacks().onColumnResized)
                cb(r.column);
        }
        return;
    }
    if (m_drag) {
        const DataColumnPtr dragged = m_drag->column;
        // The target must be looked up before endDrag, which resets the m_drag that decides
        // acceptance. Releasing over no title, or over one that refuses, ends the drag without
        // moving anything.
        const auto [target, accepted] = dropTargetAt(event->globalPosition().toPoint());
        DataGridScrollUpdateEvent::stopScroll(g);
        endDrag();
        m_press.reset();
        if (target && accepted) {
            g.columnState().moveColumn(dragged, target);
            if (const auto &cb = g.gridState().callbacks().onColumnsMoved)
                cb(dragged, target);
        }
        return;
    }
    if (!m_press)
        return;
    const Press press = *m_press;
    m_press.reset();
    setPressed(nullptr);
    if (press.travelled)
        return;
    // A click: the release must land where the press began.
    const Hit hit = hitTest(event->position());
    // Key and zone must both match: pressing the check-all box and releasing on the same title's
    // body does nothing.
    if (!hit.column || hit.column->key != press.column->key || hit.zone != press.zone)
        return;
    switch (press.zone) {
    case DataColumnTitle::Zone::Body:
        if (press.column->enableSorting)
            g.columnState().toggleSortColumn(press.column);
        break;
    case DataColumnTitle::Zone::CheckAll:
        if (DataColumnTitle *t = titleOf(*press.column))
            t->toggleCheckAll();
        break;
    case DataColumnTitle::Zone::FilterMark:
        if (const auto &open = g.filteringRowState().filterPopupOpener)
            open(g.focusState().gridFocusNode(), press.column);
        break;
    default:
        break;
    }
}

// A hidden strip cannot count on getting the release, so every gesture is dropped here. No column
// is moved and neither owner callback is called.
void DataColumnsStrip::hideEvent(QHideEvent *event)
{
    endDrag();
    m_press.reset();
    m_resize.reset();
    setPressed(nullptr);
    DataGridPart::hideEvent(event);
}

bool DataColumnsStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        // For a title "Amount" cut short in a column with the tip "Net", the text is "Amount" on
        // the first line and "Net" on the second. Titles shown by an owner widget are left out, as
        // the strip does not draw their text.
        QString tip = hit.column ? hit.column->toolTip : QString();
        // A title cut to fit its column shows whole in its tip, over the column's own tip.
        if (hit.column)
            if (const DataColumnTitle *t = titleOf(*hit.column); t && !t->titleWidget() && t->titleElided(hit.box))
                tip = tip.isEmpty() ? hit.column->title : hit.column->title + u'\n' + tip;
        // The title's box is passed along so that Qt hides the tip once the pointer leaves that
        // title. An empty text hides a tip still showing from the neighbouring one.
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this, hit.box.toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return DataGridPart::event(event);
}
