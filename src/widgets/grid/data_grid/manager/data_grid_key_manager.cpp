/*
 * Turns key events into moves, selection, editing and clipboard actions. A key enters through
 * handleFocusKey() or straight through addEvent(), which throttles the moving keys and posts the
 * rest of the work. handle() then asks the owner, if it has set onKeyPressed, and act() picks the
 * action from the key, the modifiers and whether a cell is being edited. Queued work holds a weak
 * link to m_alive, so nothing runs after disposal.
 */
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"

#include "widgets/grid/data_grid/helper/data_clipboard_transformation.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>

// Decides by key code, not by the text the key produced. Letters match with any modifiers, which
// is why Ctrl+C, Ctrl+V and Ctrl+A pass this test in act().
bool DataKeyManagerEvent::isCharacter() const
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return true;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Minus:
    case Qt::Key_Equal:
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
    case Qt::Key_Backslash:
    case Qt::Key_Semicolon:
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteLeft:
    case Qt::Key_Comma:
    case Qt::Key_Period:
    case Qt::Key_Slash:
        return true;
    // These count only from the keypad: keypad * is a character here, while * typed on the main
    // block is not.
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_ParenLeft:
    case Qt::Key_ParenRight:
        return modifiers & Qt::KeypadModifier;
    default:
        return false;
    }
}

DataGridKeyManager::DataGridKeyManager(DataGridStateManager &stateManager) : m_g(stateManager)
{
}

DataGridKeyManager::~DataGridKeyManager()
{
    dispose();
}

void DataGridKeyManager::init()
{
    ERP_ASSERT(!m_inited, return );
    m_inited = true;
}

void DataGridKeyManager::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    *m_alive = false;
    // The timer's callback holds a bare this, so it must not outlive the manager.
    if (m_throttleTimer)
        m_g.scheduler().cancelTimer(m_throttleTimer);
    m_throttleTimer = 0;
}

bool DataGridKeyManager::handleFocusKey(const DataKeyManagerEvent &event)
{
    // The mark must be read before consume(), which clears it. A key marked by an editor is not
    // queued and returns false, so it travels on; the next unmarked key is queued and returns
    // true.
    if (!m_result.isSkip())
        addEvent(event);
    return m_result.consume();
}

void DataGridKeyManager::addEvent(const DataKeyManagerEvent &event)
{
    if (m_disposed || !m_inited)
        return;
    GridScheduler &s = m_g.scheduler();
    if (event.needsThrottle()) {
        // One timer serves arrows, Tab and page keys together, so a second such key within the
        // millisecond is dropped, even if it is a different one. Other keys are not held back.
        if (m_throttleTimer)
            return;
        m_throttleTimer = s.startTimer(1, [this] { m_throttleTimer = 0; });
    }
    std::weak_ptr<bool> alive = m_alive;
    s.post([this, alive, event] {
        if (auto a = alive.lock(); a && *a)
            handle(event);
    });
}

namespace {
// The parameters are taken by value because the coroutine may be suspended at co_await after the
// caller's objects are gone. References would dangle by then.
QCoro::Task<> askOwnerThenAct(std::function<QCoro::Task<bool>(const DataKeyManagerEvent &)> ask,
                              std::weak_ptr<bool> alive, std::function<void()> act, DataKeyManagerEvent event)
{
    const bool allowed = co_await ask(event);
    // The manager may have been disposed while the owner was deciding, and act holds a bare
    // pointer to it.
    auto a = alive.lock();
    if (allowed && a && *a)
        act();
}
} // namespace

void DataGridKeyManager::handle(const DataKeyManagerEvent &event)
{
    // Without a current cell the key is dropped before the owner is asked.
    if (!m_g.cellState().currentCell())
        return;
    const auto &ask = m_g.gridState().callbacks().onKeyPressed;
    if (!ask) {
        act(event);
        return;
    }
    // Not awaited: a late answer does not hold back the next key.
    askOwnerThenAct(
        ask, m_alive, [this, event] { act(event); }, event);
}

void DataGridKeyManager::act(const DataKeyManagerEvent &e)
{
    KeyboardState &kb = m_g.keyboardState();
    // The modifier state is stored on release as well as on press, because the tap handler reads
    // it to tell shift and ctrl taps from plain ones. A release does nothing more.
    kb.keyPressed.shift = e.isShiftPressed();
    kb.keyPressed.ctrl = e.isCtrlPressed();
    if (e.isKeyUpEvent())
        return;
    const bool editing = m_g.editingState().isEditing();
    const bool shift = e.isShiftPressed();
    if (e.isMoving()) {
        const DataMoveDirection d = e.key == Qt::Key_Left    ? DataMoveDirection::Left
                                    : e.key == Qt::Key_Right ? DataMoveDirection::Right
                                    : e.key == Qt::Key_Up    ? DataMoveDirection::Up
                                                             : DataMoveDirection::Down;
        // Shift with an arrow extends the selection, but not during editing. A plain arrow is
        // passed on even then.
        if (shift) {
            if (!editing)
                kb.moveSelectingCell(d);
        } else {
            kb.moveCurrentCell(d);
        }
        return;
    }
    switch (e.key) {
    case Qt::Key_Space:
        // Space ends here in both cases, so it never opens an editor the way other characters do.
        if (!editing)
            onSpace();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Qt usually reports Shift+Tab as Key_Backtab, so both forms move left.
        const bool left = shift || e.key == Qt::Key_Backtab;
        kb.moveCurrentCell(left ? DataMoveDirection::Left : DataMoveDirection::Right, true, false);
        // editing was read before the move, so the new cell takes over the old one's state: Tab
        // from an open editor edits the next cell, Tab from a closed one only moves.
        m_g.editingState().setEditing(editing, false);
        m_g.notifyListeners();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        onEnter(e);
        return;
    case Qt::Key_Escape:
        if (editing)
            m_g.editingState().setEditing(false);
        return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (editing)
            return;
        const bool home = e.key == Qt::Key_Home;
        const bool ctrl = e.isCtrlPressed();
        // The pair must be tested first, or the shift branch would take Ctrl+Shift+Home as a move
        // along the columns.
        if (ctrl && shift)
            kb.moveSelectingCellToEdgeOfRows(home ? DataMoveDirection::Up : DataMoveDirection::Down);
        else if (shift)
            kb.moveSelectingCellToEdgeOfColumns(home ? DataMoveDirection::Left : DataMoveDirection::Right);
        else if (ctrl)
            kb.moveCurrentCellToEdgeOfRows(home ? DataMoveDirection::Up : DataMoveDirection::Down);
        else
            kb.moveCurrentCellToEdgeOfColumns(home ? DataMoveDirection::Left : DataMoveDirection::Right);
        return;
    }
    case Qt::Key_F2:
        m_g.editingState().setEditing(true);
        return;
    case Qt::Key_F3:
        onF3(e);
        return;
    default:
        break;
    }
    // Kept out of the switch because a page key may arrive with key 0 and be known only by its
    // native code.
    if (e.isPageUp() || e.isPageDown()) {
        if (!editing)
            onPageKey(e, e.isPageUp());
        return;
    }
    // While a cell is being edited, characters and the clipboard keys are left alone here.
    if (!e.isCharacter() || editing)
        return;
    if (e.isCtrlC()) {
        if (QClipboard *cb = QGuiApplication::clipboard())
            cb->setText(m_g.selectingState().currentSelectingText());
    } else if (e.isCtrlV()) {
        if (!m_g.cellState().currentCellPosition())
            return;
        QClipboard *cb = QGuiApplication::clipboard();
        const QString text = cb ? cb->text() : QString();
        // Clipboard content that offers no text, such as a plain image, leaves the cells
        // unchanged.
        if (cb && cb->mimeData() && cb->mimeData()->hasText())
            m_g.editingState().pasteCellValue(DataClipboardTransformation::stringToList(text));
    } else if (e.isCtrlA()) {
        m_g.selectingState().setAllCurrentSelecting();
    } else {
        onCharacter(e);
    }
}

void DataGridKeyManager::onEnter(const DataKeyManagerEvent &e)
{
    GridState &gs = m_g.gridState();
    CellState &cs = m_g.cellState();
    EditingState &es = m_g.editingState();
    // In the select modes Enter stands for a double tap on the current row, if the owner handles
    // that. Otherwise the configured action applies.
    if (gs.isSelectMode() && gs.callbacks().onRowDoubleTap) {
        gs.callbacks().onRowDoubleTap(DataGridOnRowDoubleTapEvent{cs.currentRow(), cs.currentCell()});
        return;
    }
    const DataGridEnterKeyAction action = gs.configuration().enterKeyAction;
    if (action == DataGridEnterKeyAction::None)
        return;
    if (action == DataGridEnterKeyAction::ToggleEditing) {
        es.toggleEditing();
    } else {
        auto enterMove = [&] {
            // Shift turns the move upwards only for EditingAndMoveDown; the other actions go to
            // the next cell regardless of shift.
            if (action == DataGridEnterKeyAction::EditingAndMoveDown)
                m_g.keyboardState().moveCurrentCell(
                    e.isShiftPressed() ? DataMoveDirection::Up : DataMoveDirection::Down, false, false);
            else
                m_g.keyboardState().moveCurrentCellToNext();
        };
        // Read before any move, so the choice rests on the cell where Enter was pressed. An open
        // editor moves on and stays in editing, an editable cell opens, and a cell in a column
        // without editing is passed over with editing off.
        const DataColumnPtr column = cs.currentColumn();
        if (es.isEditing()) {
            enterMove();
            es.setEditing(true, false);
        } else if (!column || column->enableEditingMode) {
            es.toggleEditing();
        } else {
            enterMove();
            es.setEditing(false, false);
        }
    }
    m_g.notifyListeners();
}

void DataGridKeyManager::onPageKey(const DataKeyManagerEvent &e, bool up)
{
    LayoutState &ls = m_g.layoutState();
    // A body 400 high with rows of 45 gives 8 full rows per page. A body lower than one row still
    // moves by 1.
    const int perPage = std::max(1, int(std::floor(ls.rowContainerHeight() / ls.rowTotalHeight())));
    const int step = up ? -perPage : perPage;
    const DataMoveDirection d = up ? DataMoveDirection::Up : DataMoveDirection::Down;
    CellState &cs = m_g.cellState();
    if (e.isShiftPressed()) {
        // The selection grows from its moving end, not from the current cell: with the end at row
        // 12 and 8 rows per page, Shift+PageDown asks for row 20.
        const auto &end = m_g.selectingState().currentSelectingPosition();
        const int from = end ? end->rowIdx : cs.currentRowIdx().value_or(0);
        m_g.keyboardState().moveSelectingCellByRowIdx(from + step, d);
        return;
    }
    PaginationRowState &ps = m_g.paginationRowState();
    if (e.isAltPressed() && ps.isPaginated()) {
        // Stays within the pages, so going up from page 1 remains on 1. The inner max keeps the
        // upper bound at 1 when there are no pages, as std::clamp needs a valid range. Without
        // pagination, Alt is ignored and the key moves by rows.
        const int page = std::clamp(ps.page() + (up ? -1 : 1), 1, std::max(1, ps.totalPage()));
        ps.setPage(page);
        return;
    }
    m_g.keyboardState().moveCurrentCellByRowIdx(cs.currentRowIdx().value_or(0) + step, d);
}

void DataGridKeyManager::onSpace()
{
    // Space has an effect only if at least one column carries row checks.
    bool anyCheckColumn = false;
    m_g.columnState().refColumns().forEach([&](const DataColumnPtr &c, int) { anyCheckColumn |= c->enableRowChecked; });
    if (!anyCheckColumn)
        return;
    const std::vector<DataRowPtr> selected = m_g.selectingState().currentSelectingRows();
    if (!selected.empty()) {
        // Each row flips its own check, so a mixed selection stays mixed: checked and unchecked
        // become unchecked and checked.
        for (const DataRowPtr &row : selected)
            m_g.rowState().setRowChecked(*row, !row->checked);
        return;
    }
    if (DataRowPtr row = m_g.cellState().currentRow())
        m_g.rowState().setRowChecked(*row, !row->checked);
}

void DataGridKeyManager::onF3(const DataKeyManagerEvent &e)
{
    const DataColumnPtr column = m_g.cellState().currentColumn();
    if (!column || !m_g.layoutState().showColumnFilter())
        return;
    // The column's own filter field is preferred. Keep-focus is switched off so that the grid
    // gives the focus up to it. If the field cannot take the focus, the popup opener is used when
    // one is set.
    if (column->filterFocusNode && column->filterFocusNode->canRequestFocus()) {
        column->filterFocusNode->requestFocus();
        m_g.focusState().setKeepFocus(false);
        return;
    }
    if (const auto &open = m_g.filteringRowState().filterPopupOpener)
        open(e.focusNode, column);
}

void DataGridKeyManager::onCharacter(const DataKeyManagerEvent &e)
{
    m_g.editingState().setEditing(true);
    // Only the first character is tested. A key without printable text opens the editor but passes
    // nothing into it.
    if (e.text.isEmpty() || !e.text.at(0).isPrint())
        return;
    std::weak_ptr<bool> alive = m_alive;
    const QString text = e.text;
    // The text is handed over after the next frame, and the controller is looked up only then, so
    // the editor opened above has had a frame to appear. The text is copied because the event is
    // gone by that time.
    m_g.scheduler().postFrame([this, alive, text] {
        auto a = alive.lock();
        if (!a || !*a)
            return;
        if (const auto &controller = m_g.editingState().textEditingController)
            controller(text);
    });
}
