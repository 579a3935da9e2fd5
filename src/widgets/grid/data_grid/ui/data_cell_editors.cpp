#include "widgets/grid/data_grid/ui/data_cell_editors.h"
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include "util/currency.h"
#include "util/device_utils.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_column_pickers_view.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace {
// QLineEdit keeps this much room between its edge and the text on each side, and a right-aligned
// text stops short of the end by the caret's room and by how far the font's glyphs may overhang
// on the right more than on the left; the editor takes that room back so that its text stands
// where the cell draws it.
constexpr int kLineEditInnerMargin = 2;
constexpr int kLineEditCaretRoom = 2;

void alignLikeTheCell(QLineEdit &edit, Qt::Alignment alignment)
{
    edit.setAlignment(alignment);
    int right = kLineEditInnerMargin;
    if (QStyle::visualAlignment(edit.layoutDirection(), alignment) & Qt::AlignRight) {
        const QFontMetrics fm(edit.font());
        right += kLineEditCaretRoom + std::max(0, -fm.minRightBearing()) - std::max(0, -fm.minLeftBearing());
    }
    edit.setTextMargins(-kLineEditInnerMargin, 0, -right, 0);
}

// Where the caret goes once a rule has changed the user's edit: behind the kept characters that
// stood before it, when the rule only dropped characters; else back by what the rule took away.
int caretAfterRule(const QString &edited, const QString &kept, int caret)
{
    qsizetype k = 0;
    int before = 0;
    for (qsizetype i = 0; i < edited.size() && k < kept.size(); ++i) {
        if (edited.at(i) != kept.at(k))
            continue;
        if (i < caret)
            ++before;
        ++k;
    }
    if (k == kept.size())
        return before;
    return std::clamp(caret - int(std::max<qsizetype>(0, edited.size() - kept.size())), 0, int(kept.size()));
}

} // namespace

// What the grid's key manager writes a typed first character through.
struct DataTextCell::TextController
{
    DataTextCell *editor;
    QPointer<DataTextCell> alive;
    void operator()(const QString &text) const
    {
        if (alive)
            alive->setProgramText(text);
    }
};

DataTextCell::DataTextCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                           QWidget *parent)
    : QLineEdit(parent), m_g(stateManager), m_cell(cell), m_column(std::move(column)), m_row(std::move(row)),
      m_alive(&stateManager), m_focusNode(this)
{
    const DataGridStyleConfig &style = m_g.gridState().style();
    setFrame(false);
    setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(false);
    setFont(dataTextFont(style.cellTextStyle));
    QPalette pal = palette();
    // The cell paints the editing colour and the frame around the editor.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, dataTextColor(style.cellTextStyle));
    setPalette(pal);
    setInputMethodHints(Qt::ImhNone);
    alignLikeTheCell(*this, alignment());
    if (!m_cell || !m_column) {
        // Nothing to edit: an empty field that writes nowhere.
        setReadOnly(true);
        return;
    }
    if (!m_row && m_cell->row())
        m_row = m_cell->row()->shared_from_this();
    alignLikeTheCell(*this, dataTextAlignment(m_column->textAlign, m_g.layoutState().textDirection));
    setPlaceholderText(m_column->hintText.value_or(QString()));
    setReadOnly(m_column->checkReadOnly(m_row.get(), m_cell));

    m_g.editingState().textEditingController = TextController{this, this};
    m_openingText = m_column->formattedValueForDisplayInEditing(m_cell);
    QLineEdit::setText(m_openingText);
    m_lastText = m_openingText;
    m_initialValue = m_cell->value();
    m_status = EditingStatus::Init;

    connect(this, &QLineEdit::textEdited, this, &DataTextCell::userEdited);
    connect(&m_g, &DataChangeNotifier::changed, this, &DataTextCell::onGridChanged);
}

DataTextCell::~DataTextCell()
{
    // The widget's own teardown still moves the focus, which makes the grid notify: nothing may
    // reach this editor's slots once it is no longer one.
    disconnect(this, nullptr, this, nullptr);
    if (!m_alive)
        return;
    disconnect(m_alive.data(), nullptr, this, nullptr);
    // A newer editor may have registered itself already; only this one's registration goes.
    auto &controller = m_alive->editingState().textEditingController;
    if (const auto *mine = controller.target<TextController>(); mine && mine->editor == this)
        controller = nullptr;
}

QPointF DataTextCell::globalOffset() const
{
    return QPointF(mapToGlobal(QPoint(0, height())));
}

std::optional<QPointF> DataTextCell::placedOffset() const
{
    if (!isVisible())
        return std::nullopt;
    return globalOffset();
}

bool DataTextCell::isMounted() const
{
    return m_alive && m_cell && m_column && m_g.editingState().isEditing() && m_g.cellState().isCurrentCell(m_cell);
}

QString DataTextCell::filterEdit(const QString &oldText, const QString &newText) const
{
    QString out = newText;
    if (m_column) {
        for (const DataInputFormatter &rule : m_column->inputFormatter) {
            if (rule)
                out = rule(oldText, out);
        }
    }
    return out;
}

void DataTextCell::userEdited(const QString &newText)
{
    const QString kept = filterEdit(m_lastText, newText);
    if (kept != newText) {
        const int caret = caretAfterRule(newText, kept, cursorPosition());
        QLineEdit::setText(kept);
        setCursorPosition(caret);
    }
    m_lastText = kept;
    handleOnChanged(kept);
}

void DataTextCell::setProgramText(const QString &text)
{
    QLineEdit::setText(text);
    m_lastText = text;
    handleOnChanged(text);
}

void DataTextCell::handleOnChanged(const QString &text)
{
    if (!m_cell || !m_column)
        return;
    if (text == m_column->formattedValueForType(m_cell->value())) {
        m_status =
            text == m_column->formattedValueForType(m_initialValue) ? EditingStatus::Init : EditingStatus::Updated;
        return;
    }
    m_status = EditingStatus::Changed;
    if (isMounted())
        m_g.editingState().changeCellValue(m_cell, text, placedOffset());
}

void DataTextCell::restoreText()
{
    if (!m_cell || !m_column)
        return;
    QLineEdit::setText(m_openingText);
    m_lastText = m_openingText;
    m_status = EditingStatus::Init;
    // The opening value goes back as it was, even where the column's rules would refuse it as
    // typed text (an empty time).
    if (isMounted())
        m_g.editingState().restoreCellValue(m_cell, m_initialValue, placedOffset());
}

bool DataTextCell::moveHorizontal(int key) const
{
    // A read-only text has no caret to move.
    if (isReadOnly())
        return true;
    if (hasSelectedText())
        return false;
    if (key == Qt::Key_Left)
        return cursorPosition() == 0;
    return cursorPosition() == text().size();
}

void DataTextCell::passToGrid(const DataKeyManagerEvent &event)
{
    if (DataGridKeyManager *keys = m_alive ? m_g.keyManager() : nullptr)
        keys->addEvent(event);
}

void DataTextCell::submitOnPad()
{
    m_g.keyboardState().moveCurrentCellToNext();
    m_g.focusState().setKeepFocus(true);
    m_g.editingState().setEditing(true);
}

bool DataTextCell::event(QEvent *event)
{
    // Tab moves the grid's current cell, not the focus to the next widget.
    if (QKeyEvent *tab = tabKeyPress(event)) {
        keyPressEvent(tab);
        return true;
    }
    return QLineEdit::event(event);
}

void DataTextCell::keyPressEvent(QKeyEvent *event)
{
    if (!m_alive || !m_cell || !m_column) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const DataKeyManagerEvent e = dataKeyEventOf(event, &m_focusNode);
    m_g.keyboardState().keyPressed.shift = e.isShiftPressed();
    m_g.keyboardState().keyPressed.ctrl = e.isCtrlPressed();
    switch (e.key) {
    case Qt::Key_Down:
        if (m_column->type->kind() == DataColumnKind::Select) {
            DataColumnPickersView::popSelectList(m_g, m_cell, m_column, this, rect(), 6);
            event->accept();
            return;
        }
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Tab:
    case Qt::Key_F3:
        passToGrid(e);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (moveHorizontal(e.key)) {
            passToGrid(e);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a tablet Enter is the on-screen keyboard's next-field key; elsewhere it is the
        // grid's own key and travels on to it.
        if (isTablet ? isTablet() : DeviceUtils::isPad()) {
            submitOnPad();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    case Qt::Key_Escape:
        restoreText();
        passToGrid(e);
        event->accept();
        return;
    default:
        break;
    }
    // The text's own keys; those it has no use for (F2, Page Up, Page Down) end here too, so that
    // they never reach the grid while a cell is edited.
    QLineEdit::keyPressEvent(event);
    event->accept();
}

void DataTextCell::keyReleaseEvent(QKeyEvent *event)
{
    if (m_alive) {
        const DataKeyManagerEvent e = dataKeyEventOf(event, &m_focusNode);
        m_g.keyboardState().keyPressed.shift = e.isShiftPressed();
        m_g.keyboardState().keyPressed.ctrl = e.isCtrlPressed();
    }
    event->accept();
}

void DataTextCell::reportFocus()
{
    if (!m_alive)
        return;
    const auto &onFocusedCell = m_g.gridState().callbacks().onFocusedCell;
    if (onFocusedCell && hasFocus() && isMounted())
        onFocusedCell(DataGridOnFocusedCellEvent{m_row, m_cell, m_column, globalOffset()});
}

void DataTextCell::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    reportFocus();
}

void DataTextCell::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    reportFocus();
}

void DataTextCell::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (!m_alive)
        return;
    m_g.focusState().setKeepFocus(true);
    reportFocus();
}

void DataTextCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    selectAll();
    event->accept();
}

void DataTextCell::takeFocus()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void DataTextCell::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (isMounted() && m_g.focusState().keepFocus())
        takeFocus();
}

void DataTextCell::onGridChanged()
{
    // While the grid keeps the focus, the open editor holds it: the grid takes the keyboard focus
    // for itself when it gains it, and the editor takes it back from the grid, never from another
    // widget inside the grid (a column filter field).
    if (!isMounted() || !isVisible() || hasFocus() || !m_g.focusState().keepFocus())
        return;
    const auto *node = dynamic_cast<const WidgetFocusNode *>(m_g.focusState().gridFocusNode());
    QWidget *focus = QApplication::focusWidget();
    if (node && focus && focus == node->widget())
        takeFocus();
}

QVariant DataTextCell::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The on-screen keyboard's action key moves to the next field.
    if (query == Qt::ImEnterKeyType)
        return int(Qt::EnterKeyNext);
    return QLineEdit::inputMethodQuery(query);
}

DataIntCell::DataIntCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                         QWidget *parent)
    : DataTextCell(stateManager, cell, std::move(column), std::move(row), parent), m_filter(DataInputFilter::integer())
{
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QString DataIntCell::filterEdit(const QString &, const QString &newText) const
{
    return m_filter.apply(newText);
}

namespace {
const DataColumnTypeDouble *doubleTypeOf(const DataColumnPtr &column)
{
    if (!column || !column->type || column->type->kind() != DataColumnKind::Double)
        return nullptr;
    return static_cast<const DataColumnTypeDouble *>(column->type.get());
}
} // namespace

DataDoubleCell::DataDoubleCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                               QWidget *parent)
    : DataTextCell(stateManager, cell, column, std::move(row), parent),
      m_decimals(doubleTypeOf(column) ? doubleTypeOf(column)->decimalPoint : 4),
      m_negative(doubleTypeOf(column) && doubleTypeOf(column)->negative),
      m_filter(DataInputFilter::decimal(Currency::decimalChar(), m_decimals, m_negative))
{
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QString DataDoubleCell::filterEdit(const QString &, const QString &newText) const
{
    return m_filter.apply(newText);
}
