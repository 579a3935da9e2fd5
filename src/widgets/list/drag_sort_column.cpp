/*
 * Stacks rows vertically and turns a left press, moves and a release on a row's handle into one
 * report of where the row was dropped. The events arrive through eventFilter, which keeps the
 * picked row in m_dragging and the last gap in m_gap between calls. Each move asks gapAt for the
 * gap and showIndicator for the line; the rows stay where they are throughout.
 */
#include "widgets/list/drag_sort_column.h"

#include "widgets/mouse/mouse_pan_scroll.h"

#include <QMouseEvent>
#include <QVBoxLayout>

DragSortColumn::DragSortColumn(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_params.spacing);
    m_indicator = new QWidget(this);
    m_indicator->setObjectName(QStringLiteral("dragSortIndicator"));
    m_indicator->setAutoFillBackground(true);
    QPalette pal = m_indicator->palette();
    pal.setColor(QPalette::Window, m_params.indicatorColor.isValid() ? m_params.indicatorColor : QColor(Qt::blue));
    m_indicator->setPalette(pal);
    m_indicator->hide();
}

void DragSortColumn::addRow(QWidget *row, QWidget *handle)
{
    layout()->addWidget(row);
    m_rows.append(Entry{row, handle});
    if (handle) {
        handle->installEventFilter(this);
        // A drag on the handle moves the row, never the page around it.
        handle->setProperty(MousePanScroll::kOwnsDrag, true);
        handle->setCursor(Qt::SizeVerCursor);
    }
}

QWidget *DragSortColumn::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].row.data() : nullptr;
}

// Counts the rows whose centre lies above y. With two rows 20 high and no spacing the centres are
// at 9 and 29, so y = 5 gives gap 0, y = 15 gives 1 and y = 35 gives 2.
int DragSortColumn::gapAt(int y) const
{
    int gap = 0;
    for (const Entry &e : m_rows)
        if (e.row && e.row->geometry().center().y() < y)
            ++gap;
    return gap;
}

void DragSortColumn::showIndicator(int gap)
{
    if (gap < 0) {
        m_indicator->hide();
        return;
    }
    int y = 0;
    if (gap < m_rows.size() && m_rows[gap].row)
        y = m_rows[gap].row->geometry().top() - m_params.spacing / 2;
    else if (!m_rows.isEmpty() && m_rows.last().row)
        y = m_rows.last().row->geometry().bottom() + 1;
    // The line is not in the layout, so this geometry holds. A row at 28 with spacing 8 gives y =
    // 24 and a line over 23 and 24; the clamp keeps gap 0 inside the column.
    m_indicator->setGeometry(0, std::max(0, y - 1), width(), 2);
    m_indicator->raise();
    m_indicator->show();
}

bool DragSortColumn::eventFilter(QObject *watched, QEvent *event)
{
    const auto handleIndex = [this, watched] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].handle == watched)
                return i;
        return -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const int index = handleIndex();
        if (e->button() != Qt::LeftButton || index < 0)
            break;
        // A refused row leaves -1, so the press is still taken but the moves and the release pass
        // through.
        m_dragging = !m_params.canDrag || m_params.canDrag(index) ? index : -1;
        m_gap = -1;
        return true;
    }
    case QEvent::MouseMove: {
        if (m_dragging < 0)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const int gap = gapAt(mapFromGlobal(e->globalPosition().toPoint()).y());
        // A refused gap is stored too, which is why the release asks canDrop again.
        m_gap = gap;
        showIndicator(!m_params.canDrop || m_params.canDrop(gap) ? gap : -1);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_dragging < 0)
            break;
        const int from = m_dragging;
        // The drop goes where the last move showed it; a press and release without a move drops nothing.
        const int gap = m_gap;
        m_dragging = -1;
        m_gap = -1;
        m_indicator->hide();
        if (gap < 0 || (m_params.canDrop && !m_params.canDrop(gap)))
            return true;
        // Dropped where it stands: nothing moves.
        if (landingIndex(from, gap) == from)
            return true;
        if (m_params.onDrop)
            m_params.onDrop(from, gap);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
