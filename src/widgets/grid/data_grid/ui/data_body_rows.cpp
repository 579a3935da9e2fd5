/*
 * Shows the rows of a data grid in a scrolling widget that builds row objects for the rows in view
 * and paints them itself. DataRowsPart does the shared work: updateState reads columns and rows
 * into watched members, and rebuild turns them into column positions, scroll extents, built rows
 * and their places. A vertical scroll enters again at reconcileRows, a horizontal one tells the
 * built rows and places them anew. Presses and moves are offered to an overlay first, then become
 * a hover, a tap, a long press or a pan. The body and the two frozen sides derive from it.
 */
#include "widgets/grid/data_grid/ui/data_body_rows.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/paint/spinner.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Speeds of a drag, in pixels per second: a slower release is no fling, a faster one is cut.
constexpr double kMinFlingVelocity = 50;
constexpr double kMaxFlingVelocity = 8000;
// The release speed is read from the last 100 ms of the drag; a pointer still for 40 ms stopped.
constexpr qint64 kVelocityHorizonMs = 100;
constexpr qint64 kAssumeStoppedMs = 40;
// At the cap the oldest sample is dropped, so a long drag keeps its newest points, which are the
// ones the release speed is read from.
constexpr size_t kMaxSamples = 20;

// Indexed by int(m_side) in reconcileRows, so the order here has to match the order of Side: body,
// left, right.
const QString kRowKeyPrefix[] = {QStringLiteral("body_row_"), QStringLiteral("left_frozen_row_"),
                                 QStringLiteral("right_frozen_row_")};
} // namespace

// ---------------------------------------------------------------------------------------------
// DataRowsPart

DataRowsPart::DataRowsPart(DataGridStateManager &stateManager, Side side, QWidget *parent)
    : DataGridPart(parent), DataStateWithChange(stateManager), m_g(stateManager), m_side(side)
{
    // Without tracking, Qt sends moves only while a button is down, and the hover in
    // mouseMoveEvent would not follow the pointer.
    setMouseTracking(true);
    // Qt does not clear the background of a widget with this attribute, so paintEvent has to fill
    // the whole clip itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refreshFonts();
    // Each list scrolls with a controller of its own in the grid's groups, so that all of them
    // stand at the same offsets; the body's own are the ones the grid scrolls by.
    if (DataGridScrollController *scroll = m_g.scrollState().scroll()) {
        // When the state has no scroll controller, the controllers and positions stay null: the
        // offsets then read 0 and the jumps do nothing.
        m_vertical = scroll->vertical.addAndGet();
        m_verticalPosition = m_vertical->attach(AxisDirection::Down);
        m_scrollConnections.push_back(
            connect(m_verticalPosition, &DataScrollPosition::pixelsChanged, this, [this] { onVerticalScrolled(); }));
        // The frozen sides get no horizontal position, so their sideways offset is 0 and sideways
        // input has nothing to move.
        if (side == Side::Body) {
            m_horizontal = scroll->horizontal.addAndGet();
            m_horizontalPosition =
                m_horizontal->attach(m_g.layoutState().isLTR() ? AxisDirection::Right : AxisDirection::Left);
            m_scrollConnections.push_back(connect(m_horizontalPosition, &DataScrollPosition::pixelsChanged, this,
                                                  [this] { onHorizontalScrolled(); }));
            scroll->bodyRowsVertical = m_vertical.get();
            scroll->bodyRowsHorizontal = m_horizontal.get();
        }
    }
    // Double and right clicks are seen on their way to whatever lies under the pointer (an open
    // editor, a picture), as the cell's own listener would; taps, long presses and drags only
    // when no widget over the rows took the press.
    new PointerWatch(this, [this](QObject *target, QEvent *event) { return onPointer(target, event); });
}

// The alive flag drops first, so that a posted call or a timer holding the weak handle returns
// without touching the part. The rows go last, while the members of the part they were built over
// still exist.
DataRowsPart::~DataRowsPart()
{
    *m_alive = false;
    for (const QMetaObject::Connection &c : m_scrollConnections)
        disconnect(c);
    // The controllers leave their groups first, then the part stops listening.
    m_horizontal.reset();
    m_vertical.reset();
    dispose();
    cancelLongPress();
    m_rows.clear();
}

double DataRowsPart::rowExtent() const
{
    return m_g.layoutState().rowTotalHeight();
}

double DataRowsPart::verticalOffset() const
{
    return m_verticalPosition ? m_verticalPosition->pixels() : 0;
}

double DataRowsPart::horizontalOffset() const
{
    return m_horizontalPosition ? m_horizontalPosition->pixels() : 0;
}

double DataRowsPart::maxVertical() const
{
    // std::clamp needs an upper bound that is not below the lower one, so a negative extent must
    // count as 0 before the jumps use it.
    return m_verticalPosition ? std::max(0.0, m_verticalPosition->maxScrollExtent()) : 0;
}

double DataRowsPart::maxHorizontal() const
{
    return m_horizontalPosition ? std::max(0.0, m_horizontalPosition->maxScrollExtent()) : 0;
}

// The user's moves stay within the content.
void DataRowsPart::jumpVertical(double offset)
{
    if (m_vertical)
        m_vertical->jumpTo(std::clamp(offset, 0.0, maxVertical()));
}

void DataRowsPart::jumpHorizontal(double offset)
{
    if (m_horizontal)
        m_horizontal->jumpTo(std::clamp(offset, 0.0, maxHorizontal()));
}

void DataRowsPart::animateVertical(double offset, int durationMs)
{
    if (m_vertical)
        m_vertical->animateTo(std::clamp(offset, 0.0, maxVertical()), durationMs, GridCurves::easeOutCirc);
}

// An index outside the laid-out columns gives 0 instead of reading past the vector.
double DataRowsPart::columnX(int index) const
{
    return index >= 0 && index < int(m_columnX.size()) ? m_columnX[size_t(index)] : 0;
}

// The top left corner of the whole content in widget coordinates. It moves against the scroll
// offset: 100 pixels scrolled down put it at y = -100.
QPointF DataRowsPart::contentOrigin() const
{
    const double y = -verticalOffset();
    if (m_side != Side::Body)
        return QPointF(m_g.layoutState().isLTR() ? 0 : width() - m_contentWidth, y);
    // Right to left, the offset counts from the right edge and the content hugs it.
    const double h = horizontalOffset();
    // For example, with a width of 500 and content 800 wide, right to left: offset 0 gives x =
    // -300, so the content ends at the right edge, and offset 100 gives -200, which brings in what
    // lies further left.
    return QPointF(m_g.layoutState().isLTR() ? -h : width() + h - m_contentWidth, y);
}

// The window reads the offset, width and extent at the moment it is asked, not when it is made.
// Its functions hold this part by pointer, so it must not be used after the part is gone.
DataVisibilityWindow DataRowsPart::cellsWindow() const
{
    DataVisibilityWindow w;
    w.offset = [this] { return horizontalOffset(); };
    w.viewportDimension = [this]() -> std::optional<double> { return double(width()); };
    w.maxScrollExtent = [this]() -> std::optional<double> {
        // Before updateExtents has run there is no extent to report, and an empty optional says so
        // where a 0 would look like content that fits.
        if (!m_horizontalPosition || !m_horizontalPosition->hasContentDimensions())
            return std::nullopt;
        return m_horizontalPosition->maxScrollExtent();
    };
    return w;
}

void DataRowsPart::keepAliveReleased()
{
    // Asked from inside the row's own notification: the row goes once that is over.
    if (m_reconcilePosted)
        return;
    // Several rows may let go before the posted call runs; the flag folds them into one pass and
    // is cleared at the start of that pass, so a release during it can post again.
    m_reconcilePosted = true;
    // The handle fails to lock once the flag's memory is freed, and the flag reads false as soon
    // as the destructor has started; the call checks both.
    std::weak_ptr<bool> alive = m_alive;
    m_g.scheduler().post([this, alive] {
        const auto a = alive.lock();
        if (!a || !*a)
            return;
        m_reconcilePosted = false;
        reconcileRows();
        placeAll();
        QWidget::update();
    });
}

// Columns in the order they stand on screen from left to right. The body takes over all columns
// while frozen ones are not shown. Right to left the list is reversed, so syncColumns can add up
// positions from the left in either direction.
std::vector<DataColumnPtr> DataRowsPart::readColumns() const
{
    const ColumnState &cs = m_g.columnState();
    const LayoutState &ls = m_g.layoutState();
    std::vector<DataColumnPtr> columns;
    switch (m_side) {
    case Side::Body:
        columns = ls.showFrozenColumn() ? cs.bodyColumns() : cs.columns();
        break;
    case Side::LeftFrozen:
        columns = cs.leftFrozenColumns();
        break;
    case Side::RightFrozen:
        columns = cs.rightFrozenColumns();
        break;
    }
    if (ls.isRTL())
        std::reverse(columns.begin(), columns.end());
    return columns;
}

DataRowsPart::RowsWatch DataRowsPart::readRows() const
{
    const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    return RowsWatch{rows.originalListPtr().get(), rows.revision(), rows.length()};
}

// Only reads the state into the members; rows, extents and child widgets are brought in line by
// rebuild and the steps it calls.
void DataRowsPart::updateState()
{
    m_columns = DataStateWithChange::update(m_columns, readColumns());
    m_rowsWatch = DataStateWithChange::update(m_rowsWatch, readRows());
    readTrailing();
}

// The rows again over the columns and the rows as they are now: new cells where the columns
// changed, the extents, the rows built or dropped for what shows, and their places.
void DataRowsPart::rebuild()
{
    // The order matters: the cells need the new column positions, the extents need the new content
    // width, reconcileRows reads the offset after the position has its new range, and placeAll can
    // place only rows that are built.
    if (syncColumns()) {
        for (const auto &r : m_rows)
            r->columnsChanged();
    }
    updateExtents();
    reconcileRows();
    placeAll();
    QWidget::update();
}

void DataRowsPart::relayout()
{
    refreshFonts();
    if (m_horizontal)
        m_horizontal->attach(m_g.layoutState().isLTR() ? AxisDirection::Right : AxisDirection::Left);
    // A resized column changes no list, only widths.
    m_columns = readColumns();
    rebuild();
}

void DataRowsPart::resizeEvent(QResizeEvent *)
{
    relayout();
}

void DataRowsPart::refreshFonts()
{
    // The metrics are measured from this font, so both are replaced together; widths taken from
    // old metrics would not fit the text drawn in the new font.
    m_cellFont = dataTextFont(m_g.gridState().style().cellTextStyle);
    m_cellMetrics.emplace(m_cellFont);
}

// Turns the column widths into left edges and tells whether anything moved. Widths 100, 60 and 80
// give edges 0, 100 and 160 and a content width of 240.
bool DataRowsPart::syncColumns()
{
    bool changed = m_layoutColumns != m_columns;
    std::vector<double> xs;
    xs.reserve(m_columns.size());
    double x = 0;
    for (const DataColumnPtr &c : m_columns) {
        xs.push_back(x);
        x += c->width;
    }
    // The same column objects can carry new widths, so comparing the lists is not enough; the
    // edges and the total are compared as well.
    changed = changed || xs != m_columnX || x != m_contentWidth;
    if (changed) {
        m_layoutColumns = m_columns;
        m_columnX = std::move(xs);
        m_contentWidth = x;
    }
    return changed;
}

void DataRowsPart::updateExtents()
{
    // Every list has the rows and the trailing item; they all scroll to the same extent.
    if (m_verticalPosition) {
        // The extra one is the trailing item. Ten rows of 40 pixels make 440 of content; in a part
        // 300 high the offset runs from 0 to 140. Content shorter than the part gives a range of
        // 0.
        const double content = (m_g.shownRowCount() + 1) * rowExtent();
        m_verticalPosition->applyViewportDimension(height());
        m_verticalPosition->applyContentDimensions(0, std::max(0.0, content - height()));
    }
    if (m_horizontalPosition) {
        m_horizontalPosition->applyViewportDimension(width());
        m_horizontalPosition->applyContentDimensions(0, std::max(0.0, m_contentWidth - width()));
    }
}

// Builds the rows in view and drops the others. Row objects are matched by the row they show, not
// by index, so after a sort, a filter or a scroll a row that is still in view keeps its object and
// just gets its new index.
void DataRowsPart::reconcileRows()
{
    const FilteredList<DataRowPtr> &rows = m_g.rowState().refRows();
    const int n = rows.length();
    const double pitch = rowExtent();
    const double offset = verticalOffset();
    int first = 0, last = -1;
    if (n > 0 && height() > 0 && pitch > 0) {
        // With a pitch of 40, an offset of 100 and a height of 200, first is 2 and last is
        // floor(7.5) = 7. The clamps keep both inside the list when the view reaches past its end.
        first = std::clamp(int(std::floor(offset / pitch)), 0, n - 1);
        last = std::clamp(int(std::floor((offset + height()) / pitch)), 0, n - 1);
        // Scrolled so far that only the trailing item is left in view, the clamps would still pick
        // the last row; this makes the range empty.
        if (offset / pitch >= n)
            last = first - 1;
    }
    std::vector<std::unique_ptr<DataBaseRow>> next;
    next.reserve(size_t(std::max(0, last - first + 1)) + 1);
    // Moving a row out leaves a null pointer behind in m_rows, which is why the searches here test
    // the pointer first and why one object cannot be taken twice.
    auto take = [this](const DataRowPtr &row) -> std::unique_ptr<DataBaseRow> {
        for (auto &r : m_rows) {
            if (r && r->row() == row)
                return std::move(r);
        }
        return nullptr;
    };
    for (int i = first; i <= last; ++i) {
        const DataRowPtr &row = rows[i];
        std::unique_ptr<DataBaseRow> part = take(row);
        if (part) {
            part->setRowIdx(i);
        } else {
            ++m_rowsMade;
            part = std::make_unique<DataBaseRow>(*this, row, i, m_side == Side::Body, kRowKeyPrefix[int(m_side)]);
        }
        next.push_back(std::move(part));
    }
    // The row of the current cell stays built while scrolled out of view, with its editor and focus.
    const CellState &cs = m_g.cellState();
    const std::optional<DataGridCellPosition> &pos = cs.currentCellPosition();
    const DataRowPtr currentRow = cs.currentRow();
    // Outside the range the row was not taken by the loop above, so it cannot end up in the list
    // twice. This holds for an empty range too, where each index is either below first or above
    // last.
    if (pos && currentRow && pos->rowIdx >= 0 && pos->rowIdx < n && (pos->rowIdx < first || pos->rowIdx > last)) {
        for (auto &r : m_rows) {
            if (r && r->keepAlive() && r->row() == currentRow) {
                r->setRowIdx(pos->rowIdx);
                next.push_back(std::move(r));
                break;
            }
        }
    }
    // The old objects that nobody took are destroyed here, together with their cells. This must
    // not happen while one of them is still on the call stack.
    m_rows = std::move(next);
}

void DataRowsPart::placeAll()
{
    for (const auto &r : m_rows)
        r->place();
    placeTrailing(trailingRect());
    // Qt puts a newly created child on top of its siblings, so the overlays are raised again after
    // rows and trailing widgets have been placed.
    raiseOverlays();
}

// One pitch high, directly after the last shown row: ten rows of 40 pixels at offset 100 put its
// top at 300.
QRectF DataRowsPart::trailingRect() const
{
    const QPointF origin = contentOrigin();
    const double pitch = rowExtent();
    return QRectF(origin.x(), origin.y() + m_g.shownRowCount() * pitch, m_contentWidth, pitch);
}

std::vector<DataBaseRow *> DataRowsPart::builtRows() const
{
    std::vector<DataBaseRow *> out;
    out.reserve(m_rows.size());
    for (const auto &r : m_rows)
        out.push_back(r.get());
    // The kept row of the current cell stands last in m_rows whatever its index is, so the list
    // has to be sorted for callers that go from top to bottom.
    std::sort(out.begin(), out.end(), [](DataBaseRow *a, DataBaseRow *b) { return a->rowIdx() < b->rowIdx(); });
    return out;
}

// Returns null for a row that exists in the grid but is not built at present.
DataBaseRow *DataRowsPart::rowPart(int rowIdx) const
{
    for (const auto &r : m_rows) {
        if (r->rowIdx() == rowIdx)
            return r.get();
    }
    return nullptr;
}

DataBaseRow *DataRowsPart::rowAt(const QPointF &pos) const
{
    for (const auto &r : m_rows) {
        if (r->rect().contains(pos))
            return r.get();
    }
    return nullptr;
}

DataBaseCell *DataRowsPart::cellAt(const QPointF &pos) const
{
    DataBaseRow *r = rowAt(pos);
    return r ? r->cellAt(pos) : nullptr;
}

void DataRowsPart::onVerticalScrolled()
{
    reconcileRows();
    placeAll();
    // The rows have moved under a pointer that may not have moved at all, so the hover is found
    // again from its last position.
    updateHover(m_hoverPos);
    QWidget::update();
}

// Compares the edges from the last layout with the widths the same column objects have now, going
// from left to right. Once one width differs, the next edge or the total no longer matches.
bool DataRowsPart::widthsChanged() const
{
    double x = 0;
    for (size_t i = 0; i < m_layoutColumns.size(); ++i) {
        if (i >= m_columnX.size() || m_columnX[i] != x)
            return true;
        x += m_layoutColumns[i]->width;
    }
    return x != m_contentWidth;
}

void DataRowsPart::onHorizontalScrolled()
{
    // The grid also makes the position tell its listeners when it re-laid its columns out (a
    // resize moves every column after it): the cells take the new widths before they look at the
    // window again.
    if (widthsChanged()) {
        // Only widths are taken over here, so the laid-out list of columns stays; columns that
        // were added or removed come in through updateState and rebuild.
        m_columns = m_layoutColumns;
        syncColumns();
        for (const auto &r : m_rows)
            r->columnsChanged();
        updateExtents();
    } else {
        for (const auto &r : m_rows)
            r->scrollListener();
    }
    placeAll();
    updateHover(m_hoverPos);
    QWidget::update();
}

void DataRowsPart::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect clip = event->rect();
    const DataGridStyleConfig &style = m_g.gridState().style();
    // An invalid color means the style sets none; the palette's base color then fills the clip, as
    // something has to.
    p.fillRect(clip, style.gridBackgroundColor.isValid() ? style.gridBackgroundColor : palette().base().color());
    for (const auto &r : m_rows) {
        if (r->rect().intersects(QRectF(clip)))
            r->paint(p, clip);
    }
    const QRectF trailing = trailingRect();
    if (trailing.intersects(QRectF(clip)))
        paintTrailing(p, trailing);
}

// Each built row is told whether it is the hovered one, so the row that lost the pointer is
// cleared in the same pass. No position, or one beside the rows, clears them all.
void DataRowsPart::updateHover(const std::optional<QPointF> &pos)
{
    DataBaseRow *over = pos ? rowAt(*pos) : nullptr;
    for (const auto &r : m_rows)
        r->setHovered(r.get() == over);
}

void DataRowsPart::leaveEvent(QEvent *event)
{
    m_hoverPos.reset();
    updateHover(std::nullopt);
    DataGridPart::leaveEvent(event);
}

bool DataRowsPart::isOnAdditionalWidget(QObject *target) const
{
    auto *w = qobject_cast<QWidget *>(target);
    if (!w || w == this)
        return false;
    for (const auto &r : m_rows) {
        for (DataBaseCell *c : r->cells()) {
            // The press may land on a child inside the column's widget, so ancestors count as well
            // as the widget itself.
            QWidget *extra = c->additionalWidget();
            if (extra && (extra == w || extra->isAncestorOf(w)))
                return true;
        }
    }
    return false;
}

// Watches presses without consuming them: each path returns false, so the event goes on to its
// target. The plain tap is handled later, in mouseReleaseEvent.
bool DataRowsPart::onPointer(QObject *target, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        // A widget over the rows may take the release itself; the press is over either way.
        if (target != this)
            cancelLongPress();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    const QPointF pos = mapFromGlobal(me->globalPosition());
    // The column's own widget laid over a cell takes its presses; so do the picker buttons and
    // the scrollbar's thumb.
    if (isOnAdditionalWidget(target) || overlayAt(pos))
        return false;
    const bool rightAlone = MousePressTracker::isRightAlone(me);
    if (DataBaseCell *cell = cellAt(pos)) {
        const DataBaseCell::Area area = cell->hitTest(pos);
        DataCell *c = cell->cell();
        // Presses on the picker buttons do not reach the tracker, so a click on a button and one
        // on the text beside it are not counted together as a double click.
        if (c && area != DataBaseCell::Area::DateButton && area != DataBaseCell::Area::SelectButton) {
            // The tracker gets the cell's key and the time along with the press, so that a double
            // press can be told from two presses on different cells.
            switch (m_presses.press(rightAlone, QVariant::fromValue<qulonglong>(c->key()), m_g.scheduler().nowMs())) {
            case MousePressTracker::Press::Right:
                cell->secondaryTap(me->globalPosition());
                break;
            case MousePressTracker::Press::Double:
                cell->doubleTap(me->globalPosition());
                break;
            case MousePressTracker::Press::Single:
                break;
            }
        }
    }
    if (rightAlone && m_side == Side::Body)
        rightPressBelowRows(pos, me->globalPosition());
    return false;
}

void DataRowsPart::rightPressBelowRows(const QPointF &pos, const QPointF &globalPos)
{
    const auto &callback = m_g.gridState().callbacks().onRowSecondaryTap;
    if (!callback)
        return;
    // In the body's own coordinates, with the scroll offset and the row pitch.
    if (pos.y() + verticalOffset() <= m_g.shownRowCount() * rowExtent())
        return;
    std::weak_ptr<bool> alive = m_alive;
    // The owner opens its menu after the press has been delivered, not from inside it.
    m_g.scheduler().post([this, alive, globalPos] {
        const auto a = alive.lock();
        if (!a || !*a)
            return;
        // The callback is looked up again, because it may have been replaced or removed between
        // the press and this call.
        const auto &cb = m_g.gridState().callbacks().onRowSecondaryTap;
        if (cb)
            cb(DataGridOnRowSecondaryTapEvent{m_g.cellState().currentRow(), m_g.cellState().currentCell(), globalPos});
    });
}

// Finds a cell by keys instead of a stored pointer, as the cell may have been destroyed by a
// scroll or a refresh since the press. Null means it is not built now.
DataBaseCell *DataRowsPart::findCell(DataKey rowKey, int fieldId) const
{
    for (const auto &r : m_rows) {
        if (r->row()->key() != rowKey)
            continue;
        for (DataBaseCell *c : r->cells()) {
            if (c->column()->fieldId == fieldId)
                return c;
        }
    }
    return nullptr;
}

void DataRowsPart::cancelLongPress()
{
    if (m_press.longPressTimer)
        m_g.scheduler().cancelTimer(m_press.longPressTimer);
    // 0 stands for no timer, so a second cancel does nothing.
    m_press.longPressTimer = 0;
}

void DataRowsPart::mousePressEvent(QMouseEvent *event)
{
    if (pointerTakenByOverlay(event))
        return;
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Must come before the press is reset, since the timer's id is stored in it; otherwise the old
    // timer would still fire, against the new press.
    cancelLongPress();
    m_press = Press{};
    // Touching the rows stops them where they are.
    if (m_verticalPosition && m_verticalPosition->isAnimating())
        m_vertical->jumpTo(m_verticalPosition->pixels());
    const QPointF pos = event->position();
    m_press.active = true;
    m_press.pos = m_press.lastPos = pos;
    m_press.samples.push_back({m_g.scheduler().nowMs(), pos});
    if (DataBaseCell *cell = cellAt(pos)) {
        m_press.rowKey = cell->row()->key();
        m_press.fieldId = cell->column()->fieldId;
        m_press.area = cell->hitTest(pos);
        const bool button =
            m_press.area == DataBaseCell::Area::DateButton || m_press.area == DataBaseCell::Area::SelectButton;
        // The long press reports through the same callback as the right click, so without a
        // callback no timer is started.
        if (!button && m_g.gridState().callbacks().onRowSecondaryTap) {
            std::weak_ptr<bool> alive = m_alive;
            m_press.longPressTimer = m_g.scheduler().startTimer(ExIconButton::kLongPressMs, [this, alive] {
                const auto a = alive.lock();
                if (!a || !*a)
                    return;
                m_press.longPressTimer = 0;
                if (DataBaseCell *c = findCell(m_press.rowKey, m_press.fieldId)) {
                    // Set before the cell is told, so that the release that follows is not taken
                    // for a tap.
                    m_press.longPressed = true;
                    c->longPress();
                }
            });
        }
    }
}

void DataRowsPart::mouseMoveEvent(QMouseEvent *event)
{
    if (pointerTakenByOverlay(event))
        return;
    const QPointF pos = event->position();
    // A move without a press that began on the rows is just hovering, even if the left button is
    // down.
    if (!(event->buttons() & Qt::LeftButton) || !m_press.active) {
        m_hoverPos = pos;
        updateHover(pos);
        return;
    }
    event->accept();
    m_press.samples.push_back({m_g.scheduler().nowMs(), pos});
    if (m_press.samples.size() > kMaxSamples)
        m_press.samples.erase(m_press.samples.begin());
    if (!m_press.panning) {
        // Until the pointer has gone the platform's drag distance the press can still become a
        // tap. Since lastPos is not moved meanwhile, the first pan step covers the whole way from
        // the press and no distance is lost.
        if ((pos - m_press.pos).manhattanLength() < QApplication::startDragDistance())
            return;
        // Moving on is a pan: no tap and no long press any more.
        m_press.panning = true;
        cancelLongPress();
    }
    const QPointF delta = pos - m_press.lastPos;
    m_press.lastPos = pos;
    pan(delta);
}

void DataRowsPart::mouseReleaseEvent(QMouseEvent *event)
{
    if (pointerTakenByOverlay(event))
        return;
    event->accept();
    if (event->button() != Qt::LeftButton || !m_press.active)
        return;
    cancelLongPress();
    // The press is taken out and reset before a cell is called, so a handler that brings in new
    // events finds no half-finished press.
    Press press = std::move(m_press);
    m_press = Press{};
    if (press.panning) {
        // The release adds a sample of its own, at the place of the last move if the pointer
        // rested. This is how releaseVelocity can see the rest.
        press.samples.push_back({m_g.scheduler().nowMs(), event->position()});
        fling(releaseVelocity(press.samples));
        return;
    }
    if (press.longPressed)
        return;
    // A negative field id means that the press did not start on a cell.
    DataBaseCell *cell = press.fieldId >= 0 ? findCell(press.rowKey, press.fieldId) : nullptr;
    if (!cell)
        return;
    switch (press.area) {
    case DataBaseCell::Area::CheckBox:
        cell->toggleChecked();
        break;
    case DataBaseCell::Area::DateButton:
    case DataBaseCell::Area::SelectButton:
        // A picker opens only if the release is still on the button that was pressed; sliding off
        // it cancels.
        if (cell->hitTest(event->position()) == press.area)
            cell->openPicker(press.area);
        break;
    case DataBaseCell::Area::Content:
        cell->tapUp(event->globalPosition());
        break;
    case DataBaseCell::Area::None:
        break;
    }
}

QPointF DataRowsPart::releaseVelocity(const std::vector<Press::Sample> &samples)
{
    if (samples.size() < 2)
        return QPointF();
    const Press::Sample &last = samples.back();
    // A pointer that rested before letting go does not fling.
    const Press::Sample &beforeLast = samples[samples.size() - 2];
    if (last.ms - beforeLast.ms > kAssumeStoppedMs && last.at == beforeLast.at)
        return QPointF();
    // Walks back over the samples within the horizon. With samples at 0, 60, 120 and 160 ms it
    // stops at the one of 60 ms; 30 pixels moved since then give 30 / 0.1 = 300 pixels per second.
    size_t from = samples.size() - 1;
    while (from > 0 && last.ms - samples[from - 1].ms <= kVelocityHorizonMs)
        --from;
    const Press::Sample &first = samples[from];
    const double dt = double(last.ms - first.ms) / 1000.0;
    // Samples from the same millisecond would mean dividing by zero.
    if (dt <= 0)
        return QPointF();
    QPointF v = (last.at - first.at) / dt;
    const double speed = std::hypot(v.x(), v.y());
    if (speed < kMinFlingVelocity)
        return QPointF();
    // Both parts are scaled by the same factor, so the direction stays: (6000, 8000) has speed
    // 10000 and becomes (4800, 6400).
    if (speed > kMaxFlingVelocity)
        v *= kMaxFlingVelocity / speed;
    return v;
}

void DataRowsPart::pan(const QPointF &delta)
{
    // Right to left the sideways offset grows as the content moves right.
    const double dx = m_g.layoutState().isLTR() ? delta.x() : -delta.x();
    // Each step moves along one axis, the one with the larger share, and the other share is
    // dropped. A tie goes to the vertical, and so do all steps on the frozen sides.
    if (m_side == Side::Body && std::abs(delta.x()) > std::abs(delta.y()))
        jumpHorizontal(horizontalOffset() - dx);
    else
        jumpVertical(verticalOffset() - delta.y());
}

// The distance is a fifth of the vertical speed: at -1500 the list goes 300 pixels further in 1500
// ms, at 2000 it goes 400 back in 1000 ms. Sideways the body jumps by a twentieth of the speed,
// without animation. A zero velocity falls through to that jump and stays in place.
void DataRowsPart::fling(const QPointF &velocity)
{
    const double vx = velocity.x(), vy = velocity.y();
    if (std::abs(vy) > std::abs(vx)) {
        const double target = std::max(0.0, verticalOffset() - vy / 5);
        // A fast fling up the list is cut to a second; one down it lasts as long as it is fast.
        const double v = vy > 1000 ? 1000 : vy;
        const int ms = int(std::abs(v));
        if (ms == 0)
            jumpVertical(target);
        else
            animateVertical(target, ms);
        return;
    }
    if (m_side != Side::Body)
        return;
    const double dx = m_g.layoutState().isLTR() ? vx : -vx;
    jumpHorizontal(std::max(0.0, horizontalOffset() - dx / 20));
}

void DataRowsPart::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const double line = kWheelLinePixels * QApplication::wheelScrollLines();
    // Positive: towards the end of the content.
    const double dy = !pixels.isNull() ? -pixels.y() : -angle.y() / 120.0 * line;
    const double dx = !pixels.isNull() ? -pixels.x() : -angle.x() / 120.0 * line;
    if (dy != 0 && m_verticalPosition)
        m_verticalPosition->pointerScroll(dy);
    if (dx != 0 && m_horizontalPosition)
        m_horizontalPosition->pointerScroll(m_g.layoutState().isLTR() ? dx : -dx);
    if (m_side != Side::Body)
        return;
    // A wheel over the body gives the grid a current cell, and in the editing grid moves it
    // with the turn.
    CellState &cs = m_g.cellState();
    // This comes before the move below, which starts from the current cell. The move is one step
    // per wheel event, however far the wheel was turned.
    if (!cs.currentCell())
        cs.setCurrentCell(cs.firstCell(), 0);
    if (m_g.gridState().mode() == DataGridMode::Normal && dy != 0)
        m_g.keyboardState().setCurrentCellByDirection(dy > 0 ? DataMoveDirection::Down : DataMoveDirection::Up);
}

bool DataRowsPart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        DataBaseCell *cell = cellAt(help->pos());
        const QString tip = cell ? cell->toolTip() : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // With the cell's rectangle given, Qt hides the tip once the pointer leaves that cell.
            QToolTip::showText(help->globalPos(), tip, this, cell->rect().toAlignedRect());
        }
        return true;
    }
    return DataGridPart::event(event);
}

// ---------------------------------------------------------------------------------------------
// DataBodyRows

DataBodyRows::DataBodyRows(DataGridStateManager &stateManager, QWidget *emptyView, QWidget *parent)
    : DataRowsPart(stateManager, Side::Body, parent), m_emptyView(emptyView)
{
    if (m_emptyView) {
        // As a child of this part the view moves and is clipped with it; placeTrailing shows it
        // when there is nothing else to show.
        m_emptyView->setParent(this);
        m_emptyView->hide();
    }
    // Over the rows; it lets the rows have every event it does not take.
    m_scrollbar = new DataScrollbar(DataScrollbar::Params::of(m_g.gridState().configuration().scrollbar,
                                                              horizontalController(), verticalController()),
                                    m_g.scheduler(), this);
    // The bar gets no mouse events from Qt with this attribute; they reach the part, which offers
    // them to the bar through pointerTakenByOverlay.
    m_scrollbar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Called here and not in the base constructor, where virtual calls would not yet reach the
    // overrides of this class. It comes last, so that the empty view and the bar are in place.
    initState();
}

void DataBodyRows::relayout()
{
    if (m_scrollbar) {
        m_scrollbar->setGeometry(rect());
        const DataScrollbar::Params wanted = DataScrollbar::Params::of(m_g.gridState().configuration().scrollbar,
                                                                       horizontalController(), verticalController());
        const DataScrollbar::Params &now = m_scrollbar->params();
        // The new parameters go to the bar only if one of these values differs, so an ordinary
        // resize changes just its geometry.
        if (wanted.isAlwaysShown != now.isAlwaysShown || wanted.thickness != now.thickness ||
            wanted.thicknessWhileDragging != now.thicknessWhileDragging || wanted.radius != now.radius)
            m_scrollbar->setParams(wanted);
    }
    DataRowsPart::relayout();
}

// True means that the bar used the event; the base handlers then return at once and leave the
// press state as it is.
bool DataBodyRows::pointerTakenByOverlay(QMouseEvent *event)
{
    if (!m_scrollbar)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return m_scrollbar->handleMousePress(event);
    case QEvent::MouseMove:
        return m_scrollbar->handleMouseMove(event);
    case QEvent::MouseButtonRelease:
        return m_scrollbar->handleMouseRelease(event);
    default:
        return false;
    }
}

bool DataBodyRows::overlayAt(const QPointF &pos) const
{
    // The bar tests in its own coordinates, so its position is taken off first.
    return m_scrollbar &&
           m_scrollbar->painter().hitTestOnlyThumbInteractive(pos - m_scrollbar->pos(), ScrollbarPointerKind::Mouse);
}

void DataBodyRows::raiseOverlays()
{
    if (m_scrollbar)
        m_scrollbar->raise();
}

DataBodyRows::~DataBodyRows()
{
    // The bar may be dragging a position; it goes before the controllers it drags.
    delete m_scrollbar.data();
    // The grid keeps the owner's empty view.
    if (m_emptyView && parentWidget()) {
        m_emptyView->hide();
        m_emptyView->setParent(parentWidget());
    }
}

QString DataBodyRows::loadingText() const
{
    return tt(QStringLiteral("加载中..."));
}

QString DataBodyRows::countText() const
{
    // The two leading spaces are the text's own.
    return ttArgs(QStringLiteral("  共%s条数据"), {QString::number(m_trailing.count)});
}

void DataBodyRows::readTrailing()
{
    const LayoutState &ls = m_g.layoutState();
    const int n = m_g.shownRowCount();
    TrailingState t;
    // The order sets the priority: loading hides the count and the empty view, and in select mode
    // a grid without rows shows a count of 0 instead of the empty view. The button that closes the
    // filter is independent and can stand beside each of them.
    if (!ls.lastPage() && ls.showLoading()) {
        t.first = Trailing::Loading;
    } else if (m_g.gridState().mode() == DataGridMode::Select) {
        t.first = Trailing::Count;
        t.count = n;
    } else if (n == 0 && m_emptyView) {
        t.first = Trailing::EmptyView;
    }
    t.closeFilter = ls.showColumnFilter();
    m_trailing = DataStateWithChange::update(m_trailing, t);
}

// The width of the first thing in the trailing item, after which the filter button starts. The
// loading sum must agree with paintTrailing and placeTrailing, which put the text at 10 and the
// spinner 10 after the text.
double DataBodyRows::firstWidth() const
{
    const QFontMetricsF &fm = cellMetrics();
    switch (m_trailing.first) {
    case Trailing::Loading:
        return 10 + fm.horizontalAdvance(loadingText()) + 10 + kSpinnerSize + 5;
    case Trailing::Count:
        return fm.horizontalAdvance(countText());
    case Trailing::EmptyView:
        // An invalid size hint has a width of -1, which counts as 0 here.
        return m_emptyView ? std::max(0, m_emptyView->sizeHint().width()) : 0;
    case Trailing::Nothing:
        break;
    }
    return 0;
}

namespace {
// A stretch of the trailing item's run, from its start edge (the right one in right-to-left text).
QRectF runSegment(const QRectF &item, bool ltr, double x, double w, double h)
{
    // Centered vertically and measured from the start edge. In an item from 0 to 300, x = 10 and w
    // = 50 give 10 to 60 left to right, and 240 to 290 right to left.
    const double top = item.top() + (item.height() - h) / 2;
    return ltr ? QRectF(item.left() + x, top, w, h) : QRectF(item.right() - x - w, top, w, h);
}
} // namespace

void DataBodyRows::paintTrailing(QPainter &p, const QRectF &item)
{
    const DataGridStyleConfig &style = m_g.gridState().style();
    const bool ltr = m_g.layoutState().isLTR();
    const QFontMetricsF &fm = cellMetrics();
    switch (m_trailing.first) {
    case Trailing::Loading: {
        const QRectF box = runSegment(item, ltr, 0, firstWidth(), item.height());
        if (style.borderColor.isValid()) {
            drawDataEdge(p, box, DataEdge::Right, style.borderColor);
            drawDataEdge(p, box, DataEdge::Bottom, style.borderColor);
        }
        const double tw = fm.horizontalAdvance(loadingText());
        // The segment is already mirrored for right-to-left text; AlignAbsolute keeps Qt from
        // swapping left and right a second time.
        drawDataText(p, runSegment(item, ltr, 10, tw + 1, item.height()), loadingText(), cellFont(),
                     dataTextColor(style.cellTextStyle), Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
        break;
    }
    case Trailing::Count:
        drawDataText(p, runSegment(item, ltr, 0, firstWidth() + 1, item.height()), countText(), cellFont(),
                     QColor::fromRgba(kCountColor), Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
        break;
    // The empty view is a widget and paints itself; placeTrailing gives it its place.
    case Trailing::EmptyView:
    case Trailing::Nothing:
        break;
    }
}

void DataBodyRows::placeTrailing(const QRectF &item)
{
    const bool ltr = m_g.layoutState().isLTR();
    const bool loading = m_trailing.first == Trailing::Loading;
    // Made when loading first shows, then kept and just hidden, so later loads use the same
    // spinner.
    if (loading && !m_spinner)
        m_spinner = new Spinner(kSpinnerSize, 2, QColor::fromRgba(kLoadingColor), this);
    if (m_spinner) {
        if (loading) {
            const double tw = cellMetrics().horizontalAdvance(loadingText());
            const QRectF at = runSegment(item, ltr, 10 + tw + 10, kSpinnerSize, kSpinnerSize);
            m_spinner->move(qRound(at.left()), qRound(at.top()));
        }
        m_spinner->setVisible(loading);
    }
    if (m_emptyView) {
        const bool shown = m_trailing.first == Trailing::EmptyView;
        if (shown) {
            QSize hint = m_emptyView->sizeHint();
            // A view without a size hint of its own gets the whole trailing item. In either case
            // the height is cut to one row pitch.
            if (!hint.isValid())
                hint = QSize(qRound(item.width()), qRound(item.height()));
            const double h = std::min<double>(hint.height(), item.height());
            m_emptyView->setGeometry(runSegment(item, ltr, 0, hint.width(), h).toAlignedRect());
        }
        m_emptyView->setVisible(shown);
    }
    // The button is also made on first need and reused. Its place is set again on each pass, since
    // firstWidth changes with the text before it.
    if (m_trailing.closeFilter && !m_closeFilter) {
        ExIconButton::Params params;
        params.text = buttonLabel(tt(QStringLiteral("关闭复合筛选")), TST::smallPrimaryBold());
        params.padding = QMargins(3, 3, 3, 3);
        params.margin = QMargins(10, 0, 10, 0);
        params.onPressed = [this] {
            DataGridStateManager &g = m_g;
            g.layoutState().setShowColumnFilter(false);
            g.filteringRowState().removeColumnsInFilterRows(g.columnState().columns());
        };
        m_closeFilter = new ExIconButton(std::move(params), this);
    }
    if (m_closeFilter) {
        if (m_trailing.closeFilter) {
            const QSize hint = m_closeFilter->sizeHint();
            m_closeFilter->setGeometry(
                runSegment(item, ltr, firstWidth(), hint.width(), std::min<double>(hint.height(), item.height()))
                    .toAlignedRect());
        }
        m_closeFilter->setVisible(m_trailing.closeFilter);
    }
}

// ---------------------------------------------------------------------------------------------
// The frozen parts

DataLeftFrozenRows::DataLeftFrozenRows(DataGridStateManager &stateManager, QWidget *parent)
    : DataRowsPart(stateManager, Side::LeftFrozen, parent)
{
    // Whether there is a button is settled once, at construction; which callback it runs is looked
    // up at each press, and an empty one does nothing.
    if (m_g.gridState().callbacks().onAddRow) {
        ExIconButton::Params params;
        params.icon = kAddGlyph;
        params.iconSize = kAddIconSize;
        params.padding = QMargins();
        params.margin = QMargins();
        params.iconPadding = QMargins();
        params.borderRadius = CornerRadii::all(0);
        params.skipTraversal = true;
        // The tooltip stays as it is in every language.
        params.tooltip = QStringLiteral("添加");
        params.onPressed = [this] {
            if (const auto &add = m_g.gridState().callbacks().onAddRow)
                add();
        };
        m_add = new ExIconButton(std::move(params), this);
    }
    initState();
}

// The box is as high as rowHeight, while the item it lies in has the full pitch of rowTotalHeight.
// Without columns its width is 0.
QRectF DataLeftFrozenRows::addBox(const QRectF &item) const
{
    const std::vector<DataColumnPtr> &columns = partColumns();
    const double w = columns.empty() ? 0 : columns.front()->width;
    const double h = m_g.layoutState().rowHeight();
    const bool ltr = m_g.layoutState().isLTR();
    return ltr ? QRectF(item.left(), item.top(), w, h) : QRectF(item.right() - w, item.top(), w, h);
}

void DataLeftFrozenRows::paintTrailing(QPainter &p, const QRectF &item)
{
    const DataGridStyleConfig &style = m_g.gridState().style();
    if (m_add && style.borderColor.isValid())
        drawDataEdge(p, addBox(item), DataEdge::Bottom, style.borderColor);
}

void DataLeftFrozenRows::placeTrailing(const QRectF &item)
{
    if (!m_add)
        return;
    const QRectF box = addBox(item);
    const QSize hint = m_add->sizeHint();
    // Centered in the box at the button's own size: a box from 0 to 40 and a button 24 wide give a
    // left edge of 8.
    m_add->setGeometry(QRect(qRound(box.center().x() - hint.width() / 2.0),
                             qRound(box.center().y() - hint.height() / 2.0), hint.width(), hint.height()));
    m_add->show();
}

DataRightFrozenRows::DataRightFrozenRows(DataGridStateManager &stateManager, QWidget *parent)
    : DataRowsPart(stateManager, Side::RightFrozen, parent)
{
    // Nothing is added for the trailing item, but updateExtents still counts one for it, so this
    // side scrolls exactly as far as the others.
    initState();
}
