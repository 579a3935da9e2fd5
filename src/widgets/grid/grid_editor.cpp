/*
 * Shows a matrix of numbers and lets the user edit it cell by cell. A fixed title column stands
 * beside a body that scrolls sideways; both are painted by hand from the geometry helpers of
 * GridEditor, so drawing, hit tests and the cell editor agree. Columns, rows and values live in
 * the controller, where index 0 of columns and rows is the title one and data starts at 1. A
 * single text editor moves from cell to cell, and its cell is remembered by column and row key.
 * Moving it runs commitEdit(), startEdit() and showEditor() in that order. After changing the
 * controller's columns or rows, the owner has to call refresh().
 */
#include "widgets/grid/grid_editor.h"

#include "util/currency.h"
#include "util/pub_function.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int kLine = 1;
constexpr int kRemoveGlyph = 59136;
constexpr int kIconSize = 14;
constexpr int kIconInset = 2;
const QMargins kDefaultPadding(8, 0, 8, 0);

// Margins that are all zero count as not set, so a column cannot ask for no padding at all.
QMargins paddingOf(const GridColumn &column)
{
    return column.padding.isNull() ? kDefaultPadding : column.padding;
}

// A press and the release that ends it over the same spot make a tap; a pan cancels the press
// with a release far outside, which hits nothing.
struct Hit
{
    int column = -1;
    int row = -1; // 0: the title row
    bool icon = false;
    // The icon flag takes part in the comparison: a press on the remove icon released on the title
    // beside it is no tap.
    bool operator==(const Hit &) const = default;
    bool valid() const { return column >= 0 && row >= 0; }
};

} // namespace

namespace grid_editor_detail {

// The fixed first column: the owner's corner control above the row titles.
class TitleColumn : public QWidget
{
public:
    explicit TitleColumn(GridEditor *editor) : QWidget(editor), m_editor(editor) {}

    // Both the corner area, row 0, and the space below the last row, -1, come out as no hit. The
    // bounds are checked because a release is delivered to the pressed widget even when the
    // pointer has left it.
    Hit hitAt(QPoint p) const
    {
        if (!rect().contains(p))
            return {};
        const int row = m_editor->rowAt(p.y());
        return row > 0 ? Hit{0, row} : Hit{};
    }

protected:
    bool event(QEvent *e) override
    {
        // The tip depends on the row under the pointer, so it is shown by hand. Moving to a spot
        // without a row also takes down a tip still on screen.
        if (e->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(e);
            if (hitAt(help->pos()).valid())
                QToolTip::showText(help->globalPos(), tt(QStringLiteral("点击修改，上面+号新增或删除")), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = e->button() == Qt::LeftButton ? hitAt(e->position().toPoint()) : Hit{};
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const Hit hit = hitAt(e->position().toPoint());
        // The remembered press is cleared before it is compared, so one press can lead to at most
        // one tap.
        const Hit pressed = std::exchange(m_pressed, Hit{});
        if (e->button() == Qt::LeftButton && hit.valid() && hit == pressed)
            m_editor->tapRowTitle(hit.row);
    }

    void paintEvent(QPaintEvent *event) override
    {
        const GridEditorController &ctl = m_editor->ctl();
        // The padding below is taken from the first column, which an empty list does not have.
        if (ctl.columns.isEmpty())
            return;
        // A long matrix stands mostly outside the window: only the rows it exposes are drawn.
        const QRect exposed = event->rect();
        const auto [firstRow, lastRow] = m_editor->rowsBetween(exposed.top(), exposed.bottom());
        const ThemeData &theme = currentTheme();
        QPainter p(this);
        const int w = width();
        const int h = m_editor->totalHeight();
        p.fillRect(QRect(0, 0, w, kLine), m_editor->m_params.lineColor);
        p.fillRect(QRect(0, GridEditor::kCornerHeight - kLine, w, kLine), m_editor->m_params.lineColor);
        p.fillRect(QRect(0, 0, kLine, h), m_editor->m_params.lineColor);
        // The right edge is drawn here only when there are no data columns; otherwise the body's
        // first vertical line, at its x 0, closes this side.
        if (ctl.columns.size() == 1)
            p.fillRect(QRect(w - kLine, 0, kLine, h), m_editor->m_params.lineColor);

        const QMargins pad = paddingOf(ctl.columns.first());
        const TextStyle base = theme.text.bodyMedium.withColor(theme.components.textColor);
        const QList<MarkerText> markers{MarkerText(
            QStringLiteral("┋"), RichTextStyle{theme.text.bodySmall.size, std::nullopt, theme.general.hint})};
        const int rows = m_editor->dataRowCount();
        for (int r = firstRow; r <= lastRow; ++r) {
            const QRect cell = m_editor->cellRect(0, r);
            // The last row has no line below it, matching totalHeight(), which leaves no room for
            // one.
            if (r < rows)
                p.fillRect(QRect(0, cell.bottom() + 1, w, kLine), m_editor->m_params.lineColor);
            MarkedTextLayout text;
            text.setContent(ctl.rows[r].title, markers, RichTextStyle{base.size, int(base.weight), base.color});
            text.setWrapping(
                {.align = Qt::AlignLeft, .softWrap = false, .maxLines = 2, .overflow = TextOverflow::Ellipsis});
            const QRect inner = cell.marginsRemoved(pad);
            const QSizeF size = text.layout(inner.width());
            p.save();
            // Two lines of title may be taller than the cell; the clip keeps them off the
            // neighbouring rows.
            p.setClipRect(cell);
            text.draw(&p, QPointF(inner.left(), inner.top() + (inner.height() - size.height()) / 2));
            p.restore();
        }
    }

private:
    GridEditor *m_editor;
    Hit m_pressed;
};

// The data columns with their titles, wide enough for all of them; it scrolls sideways.
class Body : public QWidget
{
public:
    explicit Body(GridEditor *editor) : m_editor(editor) {}

    // Finds the column first, then the title band or the row. Each column takes the pixels from
    // its left edge up to the next column's edge, so the line between two columns belongs to the
    // right one.
    Hit hitAt(QPoint p) const
    {
        if (!rect().contains(p))
            return {};
        const GridEditorController &ctl = m_editor->ctl();
        int column = -1;
        for (int c = 1; c < ctl.columns.size(); ++c)
            if (p.x() >= x0(c) && p.x() < x0(c + 1))
                column = c;
        if (column < 0)
            return {};
        if (p.y() < GridEditor::kCornerHeight)
            return {column, 0, ctl.columns[column].removable && iconRect(column).contains(p)};
        const int row = m_editor->rowAt(p.y());
        return row > 0 ? Hit{column, row} : Hit{};
    }

    // The left edge of a column (from 1) in this widget.
    int x0(int column) const { return m_editor->columnEdge(column) - m_editor->columnEdge(1); }

    QRect iconRect(int column) const
    {
        // For a column ending at x 200 the icon covers x 183 to 196 and y 3 to 16, clear of the
        // grid lines.
        const int right = x0(column + 1) - kIconInset - kLine;
        return {right - kIconSize, kLine + kIconInset, kIconSize, kIconSize};
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = e->button() == Qt::LeftButton ? hitAt(e->position().toPoint()) : Hit{};
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const Hit hit = hitAt(e->position().toPoint());
        const Hit pressed = std::exchange(m_pressed, Hit{});
        if (e->button() != Qt::LeftButton || !hit.valid() || hit != pressed)
            return;
        if (hit.row == 0)
            m_editor->tapTitle(hit.column, hit.icon);
        else
            m_editor->tapCell(hit.column, hit.row);
    }

    void paintEvent(QPaintEvent *event) override
    {
        const GridEditorController &ctl = m_editor->ctl();
        const int columns = int(ctl.columns.size());
        // With the title column alone the body has nothing to draw.
        if (columns < 2)
            return;
        // Only the rows and columns the window exposes are drawn: a long matrix stands mostly
        // outside it.
        const QRect exposed = event->rect();
        const auto [firstRow, lastRow] = m_editor->rowsBetween(exposed.top(), exposed.bottom());
        // These start values make the range empty, so the column loop below does not run when no
        // column is exposed.
        int firstColumn = columns, lastColumn = 0;
        for (int c = 1; c < columns; ++c)
            if (x0(c + 1) > exposed.left() && x0(c) <= exposed.right()) {
                firstColumn = qMin(firstColumn, c);
                lastColumn = c;
            }
        const ThemeData &theme = currentTheme();
        const QColor line = m_editor->m_params.lineColor;
        QPainter p(this);
        const int w = width();
        const int h = m_editor->totalHeight();
        const int rows = m_editor->dataRowCount();
        p.fillRect(QRect(0, 0, w, kLine), line);
        p.fillRect(QRect(0, GridEditor::kCornerHeight - kLine, w, kLine), line);
        for (int r = firstRow; r <= qMin(lastRow, rows - 1); ++r)
            p.fillRect(QRect(0, m_editor->rowTop(r) + GridEditor::kCellHeight, w, kLine), line);
        for (int c = 1; c < columns; ++c)
            p.fillRect(QRect(x0(c), 0, kLine, h), line);
        p.fillRect(QRect(w - kLine, 0, kLine, h), line);

        const TextStyle plain = theme.text.bodyMedium.withColor(theme.components.textColor);
        const QFont plainFont = plain.font();
        const QFont valueFont = m_editor->m_params.valueStyle.font();
        const int editColumn = m_editor->editColumn();
        const int editRow = m_editor->editRow();
        const bool titlesExposed = exposed.top() < GridEditor::kCornerHeight;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const GridColumn &column = ctl.columns[c];
            const QMargins pad = paddingOf(column);
            // The title, clear of the icon on a removable column.
            QRect title(x0(c) + kLine, kLine, x0(c + 1) - x0(c) - kLine, GridEditor::kTitleHeight);
            QRect titleText = title.marginsRemoved(pad);
            if (column.removable && titlesExposed) {
                titleText.setRight(qMin(titleText.right(), iconRect(c).left() - 1));
                // The left side gives up as much room as the icon takes on the right, which keeps
                // the title centred in the column. For a column from x 0 to 200 with the default
                // padding, the text runs from 17 to 182.
                titleText.setLeft(qMax(titleText.left(), title.left() + (title.right() - iconRect(c).left())));
                p.setFont(IconFont::font(kIconSize));
                p.setPen(theme.general.hint);
                p.drawText(iconRect(c), Qt::AlignCenter, IconFont::glyph(kRemoveGlyph));
            }
            if (titlesExposed) {
                p.setFont(plainFont);
                p.setPen(plain.color);
                p.drawText(titleText, Qt::AlignCenter,
                           p.fontMetrics().elidedText(column.title, Qt::ElideRight, titleText.width()));
            }

            for (int r = firstRow; r <= lastRow; ++r) {
                // Cells of a masked column are drawn even if they are the edited ones, because
                // showEditor() shows no editor there.
                if (c == editColumn && r == editRow && column.mask.isEmpty())
                    continue; // the cell editor covers it
                const QRect cell = m_editor->cellRect(c, r).marginsRemoved(pad);
                QString text;
                bool nonZero = false;
                if (!column.mask.isEmpty()) {
                    text = column.mask;
                } else {
                    const auto row = ctl.values.constFind(ctl.rows[r].key);
                    // A missing row or cell reads as 0, so rows added after construction need no
                    // entry in the values to be drawn.
                    const double value = row == ctl.values.cend() ? 0 : row->value(column.key, 0);
                    text = m_editor->valueText(value);
                    // Decided by the stored value, not by its text: a tiny amount that is rounded
                    // to zero on screen still gets the value style.
                    nonZero = value != 0;
                }
                p.setFont(nonZero ? valueFont : plainFont);
                p.setPen(nonZero ? m_editor->m_params.valueStyle.color : plain.color);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
            }
        }
    }

private:
    GridEditor *m_editor;
    Hit m_pressed;
};

} // namespace grid_editor_detail

using grid_editor_detail::Body;
using grid_editor_detail::TitleColumn;

GridEditor::GridEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // Without a controller from the owner the editor works on an empty one of its own, since the
    // rest of the class uses it without a null check.
    ERP_ASSERT(m_params.controller, {
        m_ownController = std::make_unique<GridEditorController>();
        m_params.controller = m_ownController.get();
    });
    GridEditorController &c = *m_params.controller;
    // Every shown cell gets an entry, and entries of rows or columns gone since are dropped.
    m_oldValues = c.values;
    GridValues fresh;
    for (const GridRow &row : c.rows) {
        QMap<QString, double> &cells = fresh[row.key];
        for (const GridColumn &column : c.columns) {
            double value = 0;
            // A row or column with an empty key has no identity to look up, so its cells start at
            // 0 instead of taking over an old value.
            if (!row.key.isEmpty() && !column.key.isEmpty()) {
                const auto old = m_oldValues.constFind(row.key);
                if (old != m_oldValues.cend())
                    value = old->value(column.key, 0);
            }
            cells[column.key] = value;
        }
    }
    // The owner's values are replaced here, during construction only. refresh() does not repeat
    // it, which is why later readers fall back to 0 and textChanged() creates an entry where one
    // is missing.
    c.values = std::move(fresh);

    m_titleColumn = new TitleColumn(this);
    // The title column becomes the corner's parent, so the corner is destroyed together with it.
    if (m_params.corner)
        m_params.corner->setParent(m_titleColumn);
    m_body = new Body(this);
    m_area = new QScrollArea;
    m_area->setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still hold the scroll position, which the Page Up and Page Down
    // handling in eventFilter() moves.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutParts() sets the body's size; a resizable area would adjust it to the viewport
    // instead.
    m_area->setWidgetResizable(false);
    m_area->viewport()->setAutoFillBackground(false);
    m_area->setWidget(m_body);
    // Has to follow setWidget(), which turns the automatic background on for the widget it is
    // given.
    m_body->setAutoFillBackground(false);
    m_pan = new MousePanScroll(m_area, m_area, MousePanScrollOptions{.wheelStep = 50, .axis = Qt::Horizontal}, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layoutParts();
}

GridEditor::~GridEditor() = default;

void GridEditor::refresh()
{
    layoutParts();
    // The size hints depend on the number of columns and rows, so the surrounding layout has to
    // ask for them again.
    updateGeometry();
    m_titleColumn->update();
    m_body->update();
}

TextEditor *GridEditor::cellEditor() const
{
    // A hidden editor counts as none. isHidden() tells whether it was hidden explicitly, so the
    // answer does not depend on the grid's window being on screen.
    return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr;
}

QWidget *GridEditor::titleColumn() const
{
    return m_titleColumn;
}

QWidget *GridEditor::body() const
{
    return m_body;
}

int GridEditor::dataRowCount() const
{
    // The title row is not counted, and an empty row list gives 0, not -1.
    return qMax(0, int(ctl().rows.size()) - 1);
}

int GridEditor::totalHeight() const
{
    const int rows = dataRowCount();
    // Lines stand between the rows only: three rows take the corner height, three cells and two
    // lines.
    return rows == 0 ? kCornerHeight : kCornerHeight + rows * (kCellHeight + kLine) - kLine;
}

int GridEditor::columnEdge(int index) const
{
    // Each edge is rounded from its own exact position, so rounding errors do not add up. Columns
    // 333.33 wide have their edges at 0, 333, 667 and 1000, which makes them 333, 334 and 333
    // pixels wide.
    return int(std::lround(index * qMax(0.0, m_columnWidth)));
}

int GridEditor::rowTop(int row) const
{
    return kCornerHeight + (row - 1) * (kCellHeight + kLine);
}

// Gives 0 for the title band and -1 below the last row. The line under a row counts as part of
// that row.
int GridEditor::rowAt(int y) const
{
    if (y < kCornerHeight)
        return 0;
    const int row = (y - kCornerHeight) / (kCellHeight + kLine) + 1;
    return row <= dataRowCount() ? row : -1;
}

// The rectangle is in the coordinates of the widget that draws it: the title column for column 0,
// the body for the others. The left grid line is left out, so content placed here does not cover
// it.
QRect GridEditor::cellRect(int column, int row) const
{
    const QRect rowRect(0, row == 0 ? kLine : rowTop(row), 0, row == 0 ? kTitleHeight : kCellHeight);
    if (column == 0)
        return QRect(kLine, rowRect.top(), columnEdge(1) - kLine, rowRect.height());
    const int left = columnEdge(column) - columnEdge(1);
    return QRect(left + kLine, rowRect.top(), columnEdge(column + 1) - columnEdge(column) - kLine, rowRect.height());
}

QSize GridEditor::sizeHint() const
{
    const int n = int(ctl().columns.size());
    return {n * kMinColumnWidth, totalHeight()};
}

QSize GridEditor::minimumSizeHint() const
{
    return {kMinColumnWidth, totalHeight()};
}

void GridEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void GridEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No cell editor starts focused: once the editor is on screen the focus leaves whatever held
    // it. Its parts cover it whole, so its own paint event may never come to say so.
    if (!m_focusTaken) {
        // Done once per editor, so hiding and showing it again later does not take the focus away
        // from the user.
        m_focusTaken = true;
        QMetaObject::invokeMethod(
            this, [] { takeFocusAway(); }, Qt::QueuedConnection);
    }
}

void GridEditor::layoutParts()
{
    const int n = int(ctl().columns.size());
    const double available = width();
    // Columns share the width evenly while each gets more than the minimum. Otherwise they stay at
    // the minimum, and the body becomes wider than its window and scrolls.
    m_columnWidth = n > 0 && available > double(kMinColumnWidth) * n ? available / n : kMinColumnWidth;
    const int first = n > 0 ? columnEdge(1) : 0;
    const int height = totalHeight();
    setFixedHeight(height);
    m_titleColumn->setGeometry(0, 0, first, height);
    if (m_params.corner)
        m_params.corner->setGeometry(kLine, kLine, qMax(0, first - kLine), kTitleHeight);
    m_pan->setGeometry(first, 0, qMax(0, width() - first), height);
    m_body->resize(qMax(0, columnEdge(n) - first), height);
    // An open editor follows its cell to the new place. If the row or column with its key is gone,
    // the editor is hidden instead.
    if (m_editor && !m_editor->isHidden()) {
        const int column = editColumn();
        const int row = editRow();
        if (column > 0 && row > 0)
            m_editor->setGeometry(cellRect(column, row));
        else
            m_editor->hide();
    }
}

QString GridEditor::valueText(double value) const
{
    return m_params.valueText ? m_params.valueText(value) : roundToPrice(value);
}

// Gives the data rows touched by a vertical span, both ends included. When there are none the
// first is greater than the last, as in {1, 0}, so loops over the range simply do not run.
std::pair<int, int> GridEditor::rowsBetween(int y0, int y1) const
{
    const int rows = dataRowCount();
    if (rows == 0 || y1 < kCornerHeight || y1 < y0)
        return {1, 0};
    const int first = y0 < kCornerHeight ? 1 : (y0 - kCornerHeight) / (kCellHeight + kLine) + 1;
    const int last = (y1 - kCornerHeight) / (kCellHeight + kLine) + 1;
    // A span that starts below the last row gives rows + 1 and rows, again an empty range.
    return {qMin(first, rows + 1), qMin(last, rows)};
}

// Looks the key up on each call, so the edit stays with its column when others are added or
// removed before it. Gives -1 when nothing is edited or the column is gone; editRow() does the
// same for rows.
int GridEditor::editColumn() const
{
    if (m_columnKey.isEmpty())
        return -1;
    const auto &columns = ctl().columns;
    for (int c = 1; c < columns.size(); ++c)
        if (columns[c].key == m_columnKey)
            return c;
    return -1;
}

int GridEditor::editRow() const
{
    if (m_rowKey.isEmpty())
        return -1;
    const auto &rows = ctl().rows;
    for (int r = 1; r < rows.size(); ++r)
        if (rows[r].key == m_rowKey)
            return r;
    return -1;
}

void GridEditor::commitEdit()
{
    // Only what the user typed goes back: the editor shows the value rounded to the price
    // decimals, and writing that back unasked would cut the value's own decimals.
    if (m_columnKey.isEmpty() || m_rowKey.isEmpty() || !m_typed)
        return;
    // A lookup that creates nothing, so a row removed from the values meanwhile is not brought
    // back.
    auto row = m_params.controller->values.find(m_rowKey);
    if (row != m_params.controller->values.end())
        (*row)[m_columnKey] = strToDouble(m_text);
}

// Records the cell and its text but does not touch the widget; showEditor() has to follow. It
// overwrites the keys and the typed flag, so commitEdit() must run before it or the pending text
// is lost.
void GridEditor::startEdit(int column, int row)
{
    const GridColumn &c = ctl().columns[column];
    const GridRow &r = ctl().rows[row];
    m_columnKey = c.key;
    m_rowKey = r.key;
    m_typed = false;
    const auto cells = ctl().values.constFind(r.key);
    m_text = valueText(cells == ctl().values.cend() ? 0.0 : cells->value(c.key, 0));
    // The number filter keeps only the digits before a group separator, so one keystroke into
    // "1,234.5" would leave 1: the editor shows the value ungrouped.
    const NumberFormat &format = Currency::format();
    // Where the group separator equals the decimal separator nothing is removed, as that would
    // strip the decimal point too.
    if (format.finalGroupingSize > 0 && !format.groupSeparator.isEmpty() &&
        format.groupSeparator != format.decimalSeparator)
        m_text.remove(format.groupSeparator);
}

void GridEditor::tapCell(int column, int row)
{
    commitEdit();
    startEdit(column, row);
    showEditor(true);
    m_body->update();
}

void GridEditor::tapTitle(int column, bool onIcon)
{
    // An icon tap without an icon handler does nothing; it is not passed on as a title tap.
    if (onIcon && m_params.onTitleIconTap)
        m_params.onTitleIconTap(column);
    else if (!onIcon && m_params.onTitleTap)
        m_params.onTitleTap(column);
}

void GridEditor::tapRowTitle(int row)
{
    if (m_params.onRowTitleTap && row < ctl().rows.size() && !ctl().columns.isEmpty())
        m_params.onRowTitleTap(ctl().rows[row], ctl().columns.first());
}

void GridEditor::textChanged(const QString &text)
{
    m_text = text;
    m_typed = true;
    if (m_columnKey.isEmpty() || m_rowKey.isEmpty())
        return;
    GridValues &values = m_params.controller->values;
    // Written at each change, so the owner's callback already sees the new number, and the row's
    // entry is created if it is missing.
    values[m_rowKey][m_columnKey] = strToDouble(text);
    // The callback gets the live values and a function to call after altering them, which lays the
    // grid out and repaints it.
    if (m_params.onChanged)
        m_params.onChanged(m_columnKey, m_rowKey, editRow(), text, values, [this] { refresh(); });
}

// Finishing a cell moves on to the right and then to the start of the next row: with three data
// columns, column 3 of row 1 leads to column 1 of row 2. In the last cell the editor stays where
// it is, without focus.
void GridEditor::editingComplete()
{
    if (m_editor)
        m_editor->field()->clearFocus();
    commitEdit();
    int column = editColumn();
    int row = editRow();
    // The edited row or column may have been removed by now, in which case there is no cell to
    // move from.
    if (column < 0 || row < 0)
        return;
    const int columns = int(ctl().columns.size());
    const int rows = dataRowCount();
    const bool last = column == columns - 1 && row == rows;
    if (!last) {
        if (column < columns - 1) {
            ++column;
        } else {
            column = 1;
            ++row;
        }
    }
    // Runs for the last cell as well: it reads the value back, so the typed text is replaced by
    // its formatted form.
    startEdit(column, row);
    showEditor(!last);
    revealEdited();
    m_body->update();
}

void GridEditor::revealEdited()
{
    // A cell reached by a key may lie beyond the columns in view: they turn to show it whole.
    if (m_editor && !m_editor->isHidden())
        m_area->ensureWidgetVisible(m_editor, 0, 0);
}

// Moves to the next or previous cell that is not masked, wrapping at the row ends: backwards from
// column 1 of row 2 comes the last column of row 1. Returns false when the step leaves the matrix,
// and then nothing has been committed or moved.
bool GridEditor::stepEdit(bool forward)
{
    int column = editColumn();
    int row = editRow();
    if (column < 0 || row < 0)
        return false;
    const int columns = int(ctl().columns.size());
    const int rows = dataRowCount();
    while (true) {
        column += forward ? 1 : -1;
        if (column >= columns) {
            column = 1;
            ++row;
        } else if (column < 1) {
            column = columns - 1;
            --row;
        }
        // Tested before the mask, and it also ends the search when the remaining columns are all
        // masked.
        if (row < 1 || row > rows)
            return false;
        if (ctl().columns[column].mask.isEmpty())
            break;
    }
    commitEdit();
    startEdit(column, row);
    showEditor(true);
    revealEdited();
    m_body->update();
    return true;
}

bool GridEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor->field() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Page Up and Page Down turn the columns sideways a page; the text keeps the arrows, Home
        // and End, and the key goes on to the screen's own shortcuts.
        const bool page = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        if (page && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            QScrollBar *bar = m_area->horizontalScrollBar();
            // The scroll bar limits the value to its own range, so a page past either end stops
            // there.
            bar->setValue(bar->value() + (key->key() == Qt::Key_PageDown ? kPageStep : -kPageStep));
            return false;
        }
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier; both step back.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // Returning true consumes the key, otherwise Qt would also move the focus to the next
            // widget.
            if (stepEdit(!back))
                return true;
            // Leaving the matrix: what was typed stays.
            commitEdit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GridEditor::showEditor(bool focus)
{
    const int column = editColumn();
    const int row = editRow();
    // No editor for a masked column or a cell that no longer exists. One left open from the
    // previous cell is hidden, or it would stay over the wrong place.
    if (column < 0 || row < 0 || !ctl().columns[column].mask.isEmpty()) {
        if (m_editor)
            m_editor->hide();
        return;
    }
    // Created at the first edit and reused afterwards, so its style, decimals and callbacks are
    // those in force at that moment.
    if (!m_editor) {
        const TextStyle &style = m_params.valueStyle;
        TextEditor::Params p;
        p.font = style.font();
        if (style.color.isValid())
            p.textColor = style.color;
        p.keyboardType = KeyboardType::number(true, false);
        p.decimalLength = m_params.inputDecimals;
        p.maxLength = kMaxInputLength;
        p.hintText = QString();
        p.borderColor = m_params.lineColor;
        p.borderRadius = 0;
        p.onChange = [this](const QString &text) { textChanged(text); };
        p.onEditingComplete = [this] { editingComplete(); };
        // A child of the body, so cellRect() applies to it directly and it scrolls along with the
        // columns.
        m_editor = new TextEditor(std::move(p), m_body);
        // Set on the inner field, since that is where the Tab and page keys arrive.
        m_editor->field()->installEventFilter(this);
    }
    m_editor->setText(m_text);
    m_editor->setGeometry(cellRect(column, row));
    m_editor->show();
    m_editor->raise();
    if (focus) {
        m_editor->focusField();
        // Typing replaces the value shown, also when the editor only moved to another cell.
        m_editor->selectAll();
    }
}
