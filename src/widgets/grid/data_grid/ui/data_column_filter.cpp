/*
 * Puts a live text field under a column title and turns what happens in it into grid actions.
 * Edits leave as change-filter events through the event manager. The filter rows they produce come
 * back through updateState, and rebuild copies them into the field unless it has the focus. Keys
 * go from the field to its owner first, and the line edit gets only those the owner declines. The
 * column holds a raw pointer to this object's focus node, which is how one filter hands the focus
 * to the next, so the destructor has to withdraw it.
 */
#include "widgets/grid/data_grid/ui/data_column_filter.h"
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/helper/filter_helper.h"
#include "widgets/grid/data_grid/manager/data_grid_event.h"
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_column_title.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

DataColumnFilterField::DataColumnFilterField(DataColumnFilter &owner, QWidget *parent)
    : QLineEdit(parent), m_owner(owner)
{
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    ExIconButton::Params clear;
    clear.icon = DataColumnFilter::kClearGlyph;
    clear.iconSize = DataColumnFilter::kClearGlyphSize;
    clear.padding = {};
    clear.iconPadding = {};
    clear.margin = {};
    clear.width = int(DataColumnFilter::kClearButtonWidth);
    clear.onPressed = [this] { m_owner.clearText(); };
    m_clear = new ExIconButton(clear, this);
    m_clear->setObjectName(QStringLiteral("clearFilter"));
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->hide();
    // textEdited fires for the user's edits only, so setText from rebuild raises no filter event.
    // textChanged fires for both, which keeps the clear button in step however the text got there.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { m_owner.handleEdited(text); });
    connect(this, &QLineEdit::textChanged, this, [this] { placeClearButton(); });
}

void DataColumnFilterField::setFillColor(const QColor &color)
{
    if (m_fill == color)
        return;
    m_fill = color;
    QPalette pal = palette();
    // The colour goes into all three groups because a disabled or inactive field reads its base
    // colour from its own group and would otherwise keep the old one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, color);
    setPalette(pal);
    update();
}

void DataColumnFilterField::placeClearButton()
{
    const bool shown = !text().isEmpty() && isEnabled();
    const int w = int(DataColumnFilter::kClearButtonWidth);
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    const int pad = int(DataColumnFilter::kInnerPadding);
    const int end = shown ? w : 0;
    // The margin on the end side grows by the button's width so that text never runs under it.
    // With padding 5 and a button of 20, a left-to-right field has margins 5 and 25 while the
    // button shows, and 5 and 5 without it; right-to-left swaps the sides.
    setTextMargins(ltr ? pad : pad + end, 0, ltr ? pad + end : pad, 0);
    m_clear->setGeometry(ltr ? width() - w : 0, 0, w, height());
    m_clear->setVisible(shown);
}

bool DataColumnFilterField::event(QEvent *event)
{
    // Tab walks the filter row instead of the widgets' focus chain.
    if (QKeyEvent *tab = tabKeyPress(event)) {
        // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, so both count as
        // walking backwards.
        m_owner.handleTab(tab->key() == Qt::Key_Backtab || (tab->modifiers() & Qt::ShiftModifier));
        event->accept();
        return true;
    }
    // The button is hidden in a disabled field, so a change of that state has to place it again
    // even though text and size are the same.
    if (event->type() == QEvent::EnabledChange)
        placeClearButton();
    return QLineEdit::event(event);
}

void DataColumnFilterField::keyPressEvent(QKeyEvent *event)
{
    if (!m_owner.handleKeyPress(event))
        QLineEdit::keyPressEvent(event);
    // A key the field took ends here: the grid's own handling never sees it.
    event->accept();
}

void DataColumnFilterField::keyReleaseEvent(QKeyEvent *event)
{
    // Accepted without asking the owner: an ignored release would propagate to the parent widgets,
    // which never saw the matching press.
    event->accept();
}

void DataColumnFilterField::mousePressEvent(QMouseEvent *event)
{
    m_owner.handleTap();
    QLineEdit::mousePressEvent(event);
}

void DataColumnFilterField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_owner.handleFocus(true);
}

void DataColumnFilterField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_owner.handleFocus(false);
}

void DataColumnFilterField::paintEvent(QPaintEvent *event)
{
    // An invalid colour means none has been set yet; the line edit's own background is then left
    // as it is.
    if (m_fill.isValid()) {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
    }
    QLineEdit::paintEvent(event);
}

void DataColumnFilterField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeClearButton();
}

// The current filter value is in the field before any signal from the grid arrives, so a filter
// rebuilt by scrolling starts with its text. initState runs from this constructor, not the base's,
// because virtual calls reach updateState and rebuild only once this class is being constructed.
DataColumnFilter::DataColumnFilter(DataGridStateManager &stateManager, DataColumnPtr column, DataTitleHost &host)
    : DataStateWithChange(stateManager), m_column(std::move(column)), m_host(host)
{
    DataGridStateManager &g = stateManager;
    const DataGridStyleConfig &style = g.gridState().style();
    m_field = new DataColumnFilterField(*this, host.hostWidget());
    m_field->setObjectName(key());
    m_field->setFont(dataTextFont(style.cellTextStyle));
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::Text, dataTextColor(style.cellTextStyle));
    m_field->setPalette(pal);
    m_focusNode.setWidget(m_field);
    // A raw pointer into this object, read by focusNeighbour of the other filters; it is valid
    // only as long as this filter lives.
    m_column->filterFocusNode = &m_focusNode;
    m_filterRows = g.filteringRowState().filterRowsByField(m_column->field);
    m_text = filterValue(m_filterRows);
    m_field->setText(m_text);
    if (DataGridEventManager *em = g.eventManager())
        m_listener = em->listener([this](const DataGridEventPtr &e) { onGridEvent(e); });
    initState();
    applyEnabled();
    m_field->show();
}

DataColumnFilter::~DataColumnFilter()
{
    dispose();
    // Zero means that no listener was registered because there was no event manager at
    // construction. The manager is asked for again, as it may be gone by now.
    if (m_listener) {
        if (DataGridEventManager *em = stateManager().eventManager())
            em->cancelListener(m_listener);
    }
    // Another filter for the same column may already have put its own node here; only our own
    // pointer is withdrawn.
    if (m_column->filterFocusNode == &m_focusNode)
        m_column->filterFocusNode = nullptr;
    m_focusNode.setWidget(nullptr);
    // The field may be going inside its own key handler (Tab scrolled it out of view).
    retireWidget(m_field);
}

QString DataColumnFilter::key() const
{
    return QStringLiteral("column_filter_") + QString::number(m_column->key);
}

void DataColumnFilter::setRect(const QRectF &contentRect)
{
    m_rect = contentRect;
}

// The padding narrows the field sideways only; the height is kFieldHeight, or the box's if that is
// smaller, centred in the box. A box 45 high from 0 gives 10.5 to 34.5, which toAlignedRect widens
// to whole pixels, 10 to 35.
void DataColumnFilter::place()
{
    if (!m_field)
        return;
    const QMarginsF pad = stateManager().gridState().style().defaultColumnFilterPadding;
    const QRectF box = m_host.toHost(m_rect);
    const QRectF inner = box.adjusted(pad.left(), pad.top(), -pad.right(), -pad.bottom());
    const double h = std::min(kFieldHeight, std::max(0.0, box.height()));
    const QRectF r(inner.left(), box.center().y() - h / 2, std::max(0.0, inner.width()), h);
    m_field->setGeometry(r.toAlignedRect());
}

void DataColumnFilter::paint(QPainter &p, const QRectF &box) const
{
    const DataGridStyleConfig &style = stateManager().gridState().style();
    const Qt::LayoutDirection dir = stateManager().layoutState().textDirection;
    drawDataEdge(p, box, DataEdge::Top, style.borderColor);
    drawDataEdge(p, box, dataEndEdge(dir), style.borderColor);
}

// Reads the first filter row only. With several rows for the column, hasCompositeFilter disables
// the field, so the one value shown cannot be edited as if it were the whole filter.
QString DataColumnFilter::filterValue(const std::vector<DataRowPtr> &rows)
{
    if (rows.empty())
        return QString();
    const DataCell *v = rows.front()->cell(FilterHelper::filterFieldValue());
    return v ? v->value().toString() : QString();
}

// One row for this column is what the field itself can express and does not count. Two rows for it
// do, and so does a single row over all columns.
bool DataColumnFilter::hasCompositeFilter() const
{
    const FilteringRowState &fs = stateManager().filteringRowState();
    return fs.filterRowsByField(m_column->field).size() > 1 ||
           !fs.filterRowsByField(FilterHelper::filterFieldAllColumns()).empty();
}

// Serves both the placeholder and the event in handleEdited, so the hint names the comparison that
// typing will apply.
DataFilterKind DataColumnFilter::filterType() const
{
    return m_column->defaultFilter.value_or(DataFilterKind::Contains);
}

void DataColumnFilter::updateState()
{
    DataGridStateManager &g = stateManager();
    m_filterRows = update(m_filterRows, g.filteringRowState().filterRowsByField(m_column->field));
    // While the user types, the field's text is his.
    if (!hasFocus())
        m_text = update(m_text, filterValue(m_filterRows));
    m_enabled = update(m_enabled, m_column->enableFilterMenuItem && !hasCompositeFilter());
}

void DataColumnFilter::rebuild()
{
    // The comparison avoids a needless setText, which would reset the cursor and the undo history.
    if (m_field && !hasFocus() && m_field->text() != m_text)
        m_field->setText(m_text);
    applyEnabled();
    m_host.repaintContent(m_rect);
}

void DataColumnFilter::applyEnabled()
{
    if (!m_field)
        return;
    const DataGridStyleConfig &style = stateManager().gridState().style();
    m_field->setEnabled(m_enabled);
    m_field->setFillColor(m_enabled ? style.editingCellColor : style.disabledFieldColor);
    m_field->setPlaceholderText(m_enabled ? DataFilterTypes::title(filterType()) : QString());
    // Called directly as well, since setEnabled sends no EnabledChange when the state stays the
    // same.
    m_field->placeClearButton();
}

// True keeps the key from the line edit, false lets it edit the text. Enter, Down and Escape are
// taken only if there are rows to go to. Left and Right leave the field only when it is empty,
// otherwise they move the cursor; Shift+Right in an empty field walks backwards like Left. Up is
// swallowed, as nothing lies above the filter row.
bool DataColumnFilter::handleKeyPress(QKeyEvent *event)
{
    DataGridStateManager &g = stateManager();
    const bool hasRows = g.shownRowCount() > 0;
    const bool empty = m_field && m_field->text().isEmpty();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (!hasRows)
            return false;
        moveDown(false);
        return true;
    case Qt::Key_Escape:
        if (!hasRows)
            return false;
        moveDown(true);
        return true;
    case Qt::Key_Left:
        if (!empty)
            return false;
        focusNeighbour(true);
        return true;
    case Qt::Key_Right:
        if (!empty)
            return false;
        focusNeighbour(shift);
        return true;
    case Qt::Key_F3:
        openPopup();
        return true;
    case Qt::Key_Up:
        return true;
    default:
        return false;
    }
}

void DataColumnFilter::handleTab(bool reversed)
{
    focusNeighbour(reversed);
}

// Finds the target before the grid scrolls and focuses it afterwards. With columns A, B, C where B
// has no filter, going forward from A finds C, and backwards from C finds A. The walk does not
// wrap: from the last filterable column target stays null and only nextFocusOfColumnFilter acts.
void DataColumnFilter::focusNeighbour(bool reversed)
{
    DataGridStateManager &g = stateManager();
    // The column the walk goes to: the nearest filterable one in display order.
    DataColumnPtr target;
    if (m_column->enableFilterMenuItem) {
        std::vector<int> order = g.columnState().columnIndexesByShowFrozen();
        if (reversed)
            std::reverse(order.begin(), order.end());
        const FilteredList<DataColumnPtr> &columns = g.columnState().refColumns();
        bool passed = false;
        for (int i : order) {
            const DataColumnPtr &c = columns[i];
            if (passed && c->enableFilterMenuItem) {
                target = c;
                break;
            }
            // Set after the test above, so the column itself can never be its own target.
            passed = passed || c->key == m_column->key;
        }
    }
    // Its column's key outlives this field, which the scroll may take down.
    const DataColumnPtr self = m_column;
    g.focusState().nextFocusOfColumnFilter(*self, reversed);
    // Only locals are used from here on. The node is read after the scroll because it is null
    // until the target column has a filter field.
    if (target && target->filterFocusNode && !target->filterFocusNode->hasFocus())
        target->filterFocusNode->requestFocus();
}

void DataColumnFilter::handleTap()
{
    stateManager().focusState().setKeepFocus(false);
}

void DataColumnFilter::handleFocus(bool in)
{
    m_host.keepAliveChanged(in);
}

// Sends the whole text, an empty one included, and leaves m_text alone; that follows from the
// filter rows in updateState.
void DataColumnFilter::handleEdited(const QString &text)
{
    if (DataGridEventManager *em = stateManager().eventManager())
        em->addEvent(std::make_shared<DataGridChangeColumnFilterEvent>(m_column, filterType(), text));
}

void DataColumnFilter::clearText()
{
    if (!m_field)
        return;
    m_field->clear();
    // clear() emits textChanged but not textEdited, so the event has to be sent by hand or the
    // rows would stay filtered.
    handleEdited(QString());
}

void DataColumnFilter::openPopup()
{
    if (const auto &open = stateManager().filteringRowState().filterPopupOpener)
        open(&m_focusNode, m_column);
}

// Escape with a current cell returns to that cell and leaves the scroll position. In the other
// cases the first shown row's cell in this column becomes current and the rows scroll to it. The
// field gives up the focus first, so that it accepts text from the grid's filter again.
void DataColumnFilter::moveDown(bool escape)
{
    DataGridStateManager &g = stateManager();
    if (m_field)
        m_field->clearFocus();
    if (!(escape && g.cellState().currentCell())) {
        if (g.shownRowCount() > 0) {
            const DataRowPtr first = g.rowState().refRows()[0];
            if (DataCell *cell = first->cellById(m_column->fieldId))
                g.cellState().setCurrentCell(cell, 0, false);
        }
        g.scrollState().scrollByDirection(DataMoveDirection::Down, 0);
    }
    g.focusState().setKeepFocus(true, false);
    g.notifyListeners();
}

// Every filter hears this event, and only the one above the cell that could not move up reacts. A
// missing column index becomes -1 for the lookup, and a null result is ignored. The current cell
// is cleared and the grid's hold on the focus released before the field takes it.
void DataColumnFilter::onGridEvent(const DataGridEventPtr &event)
{
    auto *e = dynamic_cast<DataGridCannotMoveCurrentCellEvent *>(event.get());
    if (!e || e->direction != DataMoveDirection::Up || !m_enabled || !m_field)
        return;
    DataGridStateManager &g = stateManager();
    const DataColumnPtr at = g.columnState().columnAtDisplay(e->cellPosition.columnIdx.value_or(-1));
    if (!at || at->key != m_column->key)
        return;
    g.cellState().clearCurrentCell();
    g.focusState().setKeepFocus(false);
    m_field->setFocus(Qt::OtherFocusReason);
}
