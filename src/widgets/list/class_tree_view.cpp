/*
 * Shows a tree as a flat list of rows of equal height and turns mouse input on them into
 * callbacks. m_nodes owns the tree, and relayout() flattens its visible part into m_rows, whose
 * entries point into m_nodes. A change to the nodes' structure or expansion must therefore be
 * followed by relayout() before the rows are used again, while a new label or selection needs just
 * a repaint. Painting and hit testing both work from the row index, kRowHeight and the scroll
 * bar's value. The mouse handlers and the long press timer share the press state, so that one
 * press ends as a tap, an expansion, a menu or a pan.
 */
#include "widgets/list/class_tree_view.h"

#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int kCheckGlyph = 0xE61A;

// The tree's colours and sizes, from the theme in force.
struct TreeLook
{
    TextStyle label;
    TextStyle selectedLabel;
    QColor selectedFill;
    QColor check;
    QColor expander;
    double checkSize = 16;
    int gap = 5;
    qreal radius = 5;

    static TreeLook current()
    {
        const ThemeData &t = currentTheme();
        TreeLook look;
        look.label = TextStyle{13.6, QFont::Normal, t.components.textColor};
        look.selectedLabel = TST::normalPrimaryBold();
        // A theme without a valid surface tint falls back to the primary colour.
        look.selectedFill = t.scheme.surfaceTint.isValid() ? t.scheme.surfaceTint : t.primary;
        look.check = t.primary;
        look.expander = t.dialog.grey;
        return look;
    }
};

// Calls fn on the nodes until it returns true, and returns whether it did. The order isn't that of
// the rows: for A with child A1 and B with child B1 it is A, B, B1, A1. The stack holds pointers
// to child lists, so fn must not add or remove nodes. Nodes may be const or not, and fn gets its
// nodes to match.
template <class Nodes, class Fn> bool eachNode(Nodes &nodes, const Fn &fn)
{
    // Iterative, so that a deep tree cannot exhaust the stack.
    std::vector<decltype(&nodes)> stack{&nodes};
    while (!stack.empty()) {
        auto *list = stack.back();
        stack.pop_back();
        for (auto &n : *list) {
            if (fn(n))
                return true;
            if (!n.children.empty())
                stack.push_back(&n.children);
        }
    }
    return false;
}

} // namespace

ClassTreeView::ClassTreeView(Params params, QWidget *parent) : QAbstractScrollArea(parent), m_params(std::move(params))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Moves now arrive with no button held as well, so mouseMoveEvent has to check m_pressRow
    // before it takes one for a drag.
    viewport()->setMouseTracking(true);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(currentTheme().page.longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &ClassTreeView::onLongPress);
    // Rows are placed by the scroll value, so a new value means the viewport has to be painted
    // again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void ClassTreeView::setNodes(std::vector<ClassTreeNode> nodes)
{
    // Frees the old nodes that m_rows still points to, so relayout() must follow at once. The
    // selection is held as a key, not a pointer, and so marks a new node with the same key.
    m_nodes = std::move(nodes);
    relayout();
}

// The key isn't looked up. One that matches no visible row just leaves no row marked, and an empty
// key selects nothing.
void ClassTreeView::setSelectedKey(const QString &key)
{
    if (m_selected == key)
        return;
    m_selected = key;
    viewport()->update();
}

const ClassTreeNode *ClassTreeView::find(const QString &key) const
{
    const ClassTreeNode *found = nullptr;
    eachNode(m_nodes, [&](const ClassTreeNode &n) {
        if (n.key != key)
            return false;
        found = &n;
        return true;
    });
    return found;
}

ClassTreeNode *ClassTreeView::findMutable(const QString &key)
{
    // The cast is sound because this method isn't const, so m_nodes can be changed through it. The
    // pointer holds until the list that contains the node changes.
    return const_cast<ClassTreeNode *>(find(key));
}

bool ClassTreeView::setLabel(const QString &key, const QString &label)
{
    ClassTreeNode *node = findMutable(key);
    if (!node)
        return false;
    node->label = label;
    viewport()->update();
    return true;
}

// False means either an unknown key or a node already in that state. m_params.onExpanded isn't
// called from here, only from a click on the expander.
bool ClassTreeView::setExpanded(const QString &key, bool expanded)
{
    ClassTreeNode *node = findMutable(key);
    if (!node || node->expanded == expanded)
        return false;
    node->expanded = expanded;
    relayout();
    return true;
}

void ClassTreeView::setAllExpanded(bool expanded)
{
    // Returning false keeps the walk going through all nodes. Leaves get the flag too, so a child
    // appended to one later shows at once if the flag was set.
    eachNode(m_nodes, [expanded](ClassTreeNode &n) {
        n.expanded = expanded;
        return false;
    });
    relayout();
}

bool ClassTreeView::appendChild(const QString &parentKey, ClassTreeNode node)
{
    ClassTreeNode *parent = findMutable(parentKey);
    if (!parent)
        return false;
    // Growing the list may move the siblings in memory, which leaves their row pointers stale
    // until relayout(). The parent lies in another list and stays put. Its expanded flag isn't
    // touched, so under a closed parent the new child stays hidden.
    parent->children.push_back(std::move(node));
    relayout();
    return true;
}

bool ClassTreeView::insertChildAfter(const QString &parentKey, const QString &afterKey, ClassTreeNode node)
{
    ClassTreeNode *parent = findMutable(parentKey);
    if (!parent)
        return false;
    auto &children = parent->children;
    auto at = std::find_if(children.begin(), children.end(), [&](const ClassTreeNode &c) { return c.key == afterKey; });
    // After a in a, b, c the new node lands between a and b. If afterKey is no direct child of the
    // parent, the node goes to the end.
    children.insert(at == children.end() ? at : at + 1, std::move(node));
    relayout();
    return true;
}

bool ClassTreeView::remove(const QString &key)
{
    // The list holding the node is found from the top; the node goes with its whole subtree.
    std::vector<std::vector<ClassTreeNode> *> stack{&m_nodes};
    while (!stack.empty()) {
        auto *list = stack.back();
        stack.pop_back();
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->key == key) {
                // The erase invalidates the iterator and may leave pointers in the stack dangling,
                // so the search has to return here. Only the first match is removed.
                list->erase(it);
                relayout();
                return true;
            }
            if (!it->children.empty())
                stack.push_back(&it->children);
        }
    }
    return false;
}

// Rebuilds m_rows from m_nodes. With A open over A1 and A2, and B closed over B1, the rows are A,
// A1, A2, B at depths 0, 1, 1, 0.
void ClassTreeView::relayout()
{
    m_rows.clear();
    // Depth first in order, through the expanded nodes only.
    struct Frame
    {
        const std::vector<ClassTreeNode> *list;
        // Index of the next node to visit in the list, so that a parent's list resumes after its
        // child's subtree is done.
        size_t next;
        int depth;
    };
    std::vector<Frame> stack{{&m_nodes, 0, 0}};
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next >= f.list->size()) {
            stack.pop_back();
            continue;
        }
        // next moves on before any push. The push_back below may reallocate the stack and leave f
        // dangling, so f must not be read after it.
        const ClassTreeNode &n = (*f.list)[f.next++];
        const int depth = f.depth;
        m_rows.push_back(Row{&n, depth});
        if (n.expanded && !n.children.empty())
            stack.push_back(Frame{&n.children, 0, depth + 1});
    }
    // Row indexes may mean other nodes now, so a press under way is dropped. Its release then
    // counts as no tap, and no long press fires.
    m_pressRow = -1;
    m_longPress.stop();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(kRowHeight);
    // The range ends where the last row touches the bottom: 10 rows in a viewport 4 rows high
    // scroll by up to 6 rows. If all rows fit, it is 0. A value beyond the new end is pulled back
    // by the scroll bar.
    bar->setRange(0, qMax(0, int(m_rows.size()) * kRowHeight - viewport()->height()));
    viewport()->update();
}

void ClassTreeView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range depends on the viewport's height, but the rows don't, so there is no relayout()
    // and a press under way survives a resize.
    bar->setRange(0, qMax(0, int(m_rows.size()) * kRowHeight - viewport()->height()));
}

// Searches the visible rows, so a node under a closed parent gives -1 even though find() would
// return it.
int ClassTreeView::indexOf(const QString &key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].node->key == key)
            return int(i);
    return -1;
}

// In viewport coordinates, so a row scrolled out of view still gets a rectangle, above or below
// the visible part. An index out of range gives an empty one, which expanderRectAt passes on.
QRect ClassTreeView::rowRectAt(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        return {};
    return QRect(0, index * kRowHeight - verticalScrollBar()->value(), viewport()->width(), kRowHeight);
}

QRect ClassTreeView::expanderRectAt(int index) const
{
    const QRect row = rowRectAt(index);
    if (row.isEmpty())
        return {};
    // Each level moves the expander right by kIndent. Leaves get the same space, so their labels
    // line up with those of siblings that have children.
    const int x = 4 + m_rows[size_t(index)].depth * kIndent;
    return QRect(x, row.top() + (kRowHeight - kExpander) / 2, kExpander, kExpander);
}

QRect ClassTreeView::rowRect(const QString &key) const
{
    return rowRectAt(indexOf(key));
}

QRect ClassTreeView::expanderRect(const QString &key) const
{
    return expanderRectAt(indexOf(key));
}

int ClassTreeView::rowAt(QPoint viewportPos) const
{
    // Without this check a point just above the viewport would hit a row: integer division rounds
    // -3 / kRowHeight to 0, and a scrolled tree would yield a hidden row.
    if (viewportPos.y() < 0)
        return -1;
    const int index = (viewportPos.y() + verticalScrollBar()->value()) / kRowHeight;
    return index < int(m_rows.size()) ? index : -1;
}

void ClassTreeView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const TreeLook look = TreeLook::current();
    const QRect clip = event->rect();
    const int top = verticalScrollBar()->value();
    const int first = qMax(0, (clip.top() + top) / kRowHeight);
    // Only rows that touch the clip are painted. With no rows last is -1 and the loop doesn't run.
    const int last = qMin(int(m_rows.size()) - 1, (clip.bottom() + top) / kRowHeight);
    const QFont labelFont = look.label.font();
    const QFont selectedFont = look.selectedLabel.font();
    const QFont checkFont = IconFont::font(look.checkSize);
    for (int i = first; i <= last; ++i) {
        const Row &row = m_rows[size_t(i)];
        const QRect rect = rowRectAt(i);
        const QRect expander = expanderRectAt(i);
        if (!row.node->children.empty()) {
            // A small triangle: to the right when closed, down when open.
            const QPointF c = QRectF(expander).center();
            QPainterPath mark;
            if (row.node->expanded) {
                mark.moveTo(c + QPointF(-4, -2));
                mark.lineTo(c + QPointF(4, -2));
                mark.lineTo(c + QPointF(0, 3));
            } else {
                mark.moveTo(c + QPointF(-2, -4));
                mark.lineTo(c + QPointF(3, 0));
                mark.lineTo(c + QPointF(-2, 4));
            }
            mark.closeSubpath();
            p.fillPath(mark, look.expander);
        }
        const bool selected = !m_selected.isEmpty() && row.node->key == m_selected;
        const QFont &font = selected ? selectedFont : labelFont;
        const QFontMetrics fm(font);
        // QRect::right() is the last pixel inside, so the 1 steps past the expander and the 4 is
        // the gap before the label.
        const int x = expander.right() + 1 + 4;
        const int checkWidth = selected ? look.gap + int(look.checkSize) : 0;
        // The check mark's space, 5 + 16 = 21, is taken off before the label is elided, so a long
        // selected label is cut shorter instead of pushing the mark out of the row.
        const int room = qMax(0, rect.right() - 4 - x - checkWidth);
        const QString text = fm.elidedText(row.node->label, Qt::ElideRight, room);
        const int textWidth = fm.horizontalAdvance(text);
        if (selected) {
            // The fill reaches 4 pixels past both ends of the content. For a text 80 wide the mark
            // spans x + 85 to x + 101, and the fill, 109 wide, runs from x - 4 to x + 105.
            const QRectF fill(x - 4, rect.top() + 3, textWidth + checkWidth + 8, kRowHeight - 6);
            QPainterPath box;
            box.addRoundedRect(fill, look.radius, look.radius);
            p.fillPath(box, look.selectedFill);
        }
        p.setFont(font);
        p.setPen(selected ? look.selectedLabel.color : look.label.color);
        p.drawText(QRect(x, rect.top(), textWidth + 1, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (selected) {
            p.setFont(checkFont);
            p.setPen(look.check);
            p.drawText(QRect(x + textWidth + look.gap, rect.top(), int(look.checkSize), kRowHeight), Qt::AlignCenter,
                       IconFont::glyph(kCheckGlyph));
        }
    }
}

void ClassTreeView::mousePressEvent(QMouseEvent *event)
{
    m_longPress.stop();
    m_longPressed = false;
    const int index = rowAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // The menu belongs to the press itself, so the release that follows must find no pressed
        // row.
        m_pressRow = -1;
        if (index >= 0 && m_params.onMenu) {
            // The menu opens where the pointer is, as it does for a long press.
            const auto onMenu = m_params.onMenu;
            onMenu(m_rows[size_t(index)].node->key, viewport()->mapToGlobal(event->position().toPoint()));
        }
        return event->accept();
    }
    if (event->button() != Qt::LeftButton) {
        m_pressRow = -1;
        return QAbstractScrollArea::mousePressEvent(event);
    }
    m_pressRow = index;
    m_pressPos = event->position().toPoint();
    m_pressMoved = false;
    // The timer runs only when a menu could open. A press on empty space stores -1 as its row and
    // starts nothing.
    if (index >= 0 && m_params.onMenu)
        m_longPress.start();
    event->accept();
}

void ClassTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both axes: 5 across and 4 down make 9 and count as a drag, while
    // 8 doesn't. The flag stays set until the next press, so moving back doesn't turn the drag
    // into a tap.
    if (m_pressRow >= 0 && (event->position().toPoint() - m_pressPos).manhattanLength() > 8) {
        // A drag pans the tree; it is no tap and no long press.
        m_pressMoved = true;
        m_longPress.stop();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ClassTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    m_longPress.stop();
    const int pressed = m_pressRow;
    m_pressRow = -1;
    // A long press has already opened the menu, so its release must not tap as well. A negative
    // row also covers a relayout() that came between press and release.
    if (event->button() != Qt::LeftButton || pressed < 0 || m_pressMoved || m_longPressed)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    // A move too short to be a drag can still cross the edge between two rows, and then neither is
    // tapped.
    if (rowAt(pos) != pressed)
        return;
    const ClassTreeNode *node = m_rows[size_t(pressed)].node;
    // The target is larger than the painted triangle, by 2 pixels at the sides and 6 above and
    // below. On a leaf the same spot counts as a tap on the row.
    if (!node->children.empty() && expanderRectAt(pressed).adjusted(-2, -6, 2, 6).contains(pos)) {
        // Key and new state are taken before setExpanded flips the flag. The copy stays valid even
        // if the handler replaces the nodes.
        const QString key = node->key;
        const bool expanded = !node->expanded;
        setExpanded(key, expanded);
        if (m_params.onExpanded) {
            const auto onExpanded = m_params.onExpanded;
            onExpanded(key, expanded);
        }
        return;
    }
    if (m_params.onTap) {
        const auto onTap = m_params.onTap;
        onTap(node->key);
    }
}

void ClassTreeView::onLongPress()
{
    if (m_pressRow < 0 || m_pressMoved || !m_params.onMenu)
        return;
    // Set before the handler runs, because a handler that spins its own event loop could see the
    // release arrive before it returns.
    m_longPressed = true;
    // Copied, since the handler may change the tree and free the node that holds the key.
    const QString key = m_rows[size_t(m_pressRow)].node->key;
    const auto onMenu = m_params.onMenu;
    // At the finger: the press has not moved, or it would be a pan.
    onMenu(key, viewport()->mapToGlobal(m_pressPos));
}

bool ClassTreeView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (!m_params.hint.isEmpty() && rowAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), m_params.hint, viewport());
        else
            QToolTip::hideText();
        // The event counts as handled whether or not a hint was shown, so the base class doesn't
        // process it.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
