/*
 * Keeps an indented class tree as a flat list and shows it as a column of entries that redraw()
 * rebuilds whole. A tap selects an entry by its serial, then closes it or waits for its children,
 * which are inserted right behind it; after that the owner is told and the column is redrawn.
 * Entries are looked up again by serial after a wait, since indexes shift while a load runs.
 * Loading the top level replaces the list and selects its first entry, which is also where back()
 * returns to.
 */
#include "widgets/list/goods_class_side_bar.h"

#include "model/goods_class_model.h"
#include "util/translate.h"
#include "widgets/goods/class_line_node.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Depth is read from the length of this indent: each level adds three characters and
// removeDescendants compares the lengths, so the step must not be empty.
const QString kIndentStep = QStringLiteral("   ");

// The side bar's colours and sizes, from the theme in force.
struct SideLook
{
    QColor selectedFill;
    QColor fill;
    // Used both for the painted outline and for clipping the entries, so that the two follow the
    // same corners.
    qreal radius = 10;

    static SideLook current()
    {
        const ThemeData &t = currentTheme();
        SideLook look;
        look.selectedFill = t.general.card;
        look.fill = t.page.pageBackground;
        return look;
    }
};

// The side bar's outline: its left corners rounded.
QPainterPath sideShape(const QRectF &r, qreal radius)
{
    QPainterPath path;
    // For a rectangle of 90 by 400 at the origin and radius 10, the path runs from (90,0) to
    // (10,0), curves to (0,10), goes down to (0,390), curves to (10,400) and ends at (90,400).
    path.moveTo(r.right(), r.top());
    path.lineTo(r.left() + radius, r.top());
    path.quadTo(r.left(), r.top(), r.left(), r.top() + radius);
    path.lineTo(r.left(), r.bottom() - radius);
    path.quadTo(r.left(), r.bottom(), r.left() + radius, r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

} // namespace

// Serials go on counting across resets, so an answer meant for an entry from before finds index -1
// and not a new entry. The old selection's serial goes with its entry, which leaves it to the
// caller to select again.
void ClassSideList::reset(const QList<GoodsClassData> &top, const QString &allName)
{
    m_entries.clear();
    m_entries.reserve(size_t(top.size()) + 1);
    GoodsClassData all;
    all.id = 0;
    all.name = allName;
    m_entries.push_back(Entry{all, m_nextSerial++});
    for (const GoodsClassData &c : top)
        m_entries.push_back(Entry{c, m_nextSerial++});
    m_selected.reset();
}

int ClassSideList::indexOf(quint64 serial) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].serial == serial)
            return int(i);
    return -1;
}

const ClassSideList::Entry *ClassSideList::selectedEntry() const
{
    if (!m_selected)
        return nullptr;
    // The selected serial can outlive its entry, so it is looked up each time; an entry that is
    // gone counts as no selection.
    const int i = indexOf(*m_selected);
    return i < 0 ? nullptr : &m_entries[size_t(i)];
}

void ClassSideList::removeDescendants(int index)
{
    // An opened entry's descendants always stand in one run right after it (they are inserted
    // there, each level indented one step more), so the run ends at the first entry indented no
    // deeper than the entry itself.
    const qsizetype depth = m_entries[size_t(index)].data.space.size();
    // With indent lengths 0, 3, 6, 3, 0 and index 1 the depth is 3: end starts at 2, passes the 6
    // and stops at 3, so just entry 2 is removed.
    size_t end = size_t(index) + 1;
    while (end < m_entries.size() && m_entries[end].data.space.size() > depth)
        ++end;
    m_entries.erase(m_entries.begin() + index + 1, m_entries.begin() + qsizetype(end));
}

void ClassSideList::open(int index, const QList<GoodsClassData> &children)
{
    // The index is -1 when the entry that asked went during the load. Turning away an empty list
    // also keeps made.back() below valid.
    if (index < 0 || index >= int(m_entries.size()) || children.isEmpty())
        return;
    removeDescendants(index);
    // This reference must not be used after the insert below, which can move the entries in
    // memory.
    const GoodsClassData &parent = m_entries[size_t(index)].data;
    const QString space = parent.space + kIndentStep;
    // True for a parent that is itself below the top level and is not the last child: parId 7 with
    // lastChild unset gives true, parId 0 or none gives false.
    const bool parentLine = parent.parId.value_or(0) != 0 && !parent.lastChild;
    std::vector<Entry> made;
    made.reserve(size_t(children.size()));
    for (const GoodsClassData &c : children) {
        made.push_back(Entry{c, m_nextSerial++});
        made.back().data.space = space;
        made.back().data.parentLinkLine = parentLine;
    }
    made.back().data.lastChild = true;
    m_entries[size_t(index)].data.expand = true;
    m_entries.insert(m_entries.begin() + index + 1, std::make_move_iterator(made.begin()),
                     std::make_move_iterator(made.end()));
}

void ClassSideList::close(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    removeDescendants(index);
    m_entries[size_t(index)].data.expand = false;
}

GoodsClassSideBar::GoodsClassSideBar(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("goodsClassSideBar"));
    setFixedWidth(m_params.width);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    m_view = new MousePanScrollView(m_content);
    m_view->setObjectName(QStringLiteral("classSideScroll"));
    m_view->scrollArea()->viewport()->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The back key reaches whatever has the focus; the side bar hears it first.
    qApp->installEventFilter(this);
    // Until the answer is in, the list is empty and nothing is selected, so back() would leave the
    // page.
    initGoodsClass();
}

GoodsClassSideBar::~GoodsClassSideBar()
{
    qApp->removeEventFilter(this);
}

QWidget *GoodsClassSideBar::entryWidget(int index) const
{
    return m_entryWidgets.value(index);
}

QCoro::Task<void> GoodsClassSideBar::initGoodsClass()
{
    QPointer<GoodsClassSideBar> self(this);
    const QList<GoodsClassData> top = co_await GoodsClassModel::loadList(0);
    if (!self)
        co_return;
    m_list.reset(top, tt(QStringLiteral("全部")));
    // The "全部" entry is there even when no classes came, so front() is valid.
    m_list.select(m_list.entries().front().serial);
    redraw();
}

void GoodsClassSideBar::tap(quint64 serial)
{
    const int index = m_list.indexOf(serial);
    if (index < 0)
        return;
    const GoodsClassData &cls = m_list.entries()[size_t(index)].data;
    // A selected entry with sonCount 3 that is not opened falls through and loads; with sonCount
    // 0, or once opened, it is handled here without another load.
    if (m_list.selected() == serial && (cls.sonCount < 1 || cls.expand)) {
        // A second tap closes the entry; the owner has been told of it already.
        if (cls.id.get() != 0) {
            m_list.close(index);
            redraw();
        }
        return;
    }
    // Selecting before the load matters when an opened entry is closed: a selection among its
    // descendants has moved to the entry itself before they are removed.
    m_list.select(serial);
    loadGoodsClass(serial);
}

QCoro::Task<void> GoodsClassSideBar::loadGoodsClass(quint64 serial)
{
    QPointer<GoodsClassSideBar> self(this);
    const int index = m_list.indexOf(serial);
    if (index < 0)
        co_return;
    // A copy, because the list may be changed or replaced while the children load.
    const GoodsClassData cls = m_list.entries()[size_t(index)].data;
    if (cls.id.get() == 0) {
        initGoodsClass(); // not waited for: the list comes back to the top level by itself
    } else if (cls.expand) {
        m_list.close(index);
    } else {
        redraw(); // the new selection shows while the children load
        const QList<GoodsClassData> children = co_await GoodsClassModel::loadList(cls.id.get());
        if (!self)
            co_return;
        // The children go under the entry that asked for them, wherever it stands now; an entry
        // that went meanwhile takes none.
        m_list.open(m_list.indexOf(serial), children);
    }
    // Reports whatever is selected by now, which after a slow load may be another entry than the
    // one that asked.
    tellOwner();
    if (self)
        redraw();
}

void GoodsClassSideBar::tellOwner()
{
    const ClassSideList::Entry *selected = m_list.selectedEntry();
    if (!selected || !m_params.onChanged)
        return;
    // The copy keeps the callable alive while it runs, even if the owner destroys the side bar
    // from within it.
    const auto onChanged = m_params.onChanged;
    onChanged(selected->data);
}

bool GoodsClassSideBar::back()
{
    const ClassSideList::Entry *selected = m_list.selectedEntry();
    if (selected && selected->data.id.get() != 0) {
        // Selected at once, so that tellOwner() below reports "全部" without waiting for the reload.
        m_list.select(m_list.entries().front().serial);
        initGoodsClass();
        m_view->verticalScrollBar()->setValue(0);
        QPointer<GoodsClassSideBar> self(this);
        tellOwner();
        if (self)
            redraw();
        return true;
    }
    Routes::inst().back();
    return false;
}

bool GoodsClassSideBar::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and sees events for every window, hence the checks for
    // visibility and for the same window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back && isVisible()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == window()) {
            back();
            // The key is consumed whatever back() answers, so it does not travel on to parent
            // widgets and count twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GoodsClassSideBar::paintEvent(QPaintEvent *)
{
    const SideLook look = SideLook::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(sideShape(QRectF(rect()), look.radius), look.fill);
}

void GoodsClassSideBar::redraw()
{
    // The old entries go later: the tap that asked for this redraw is still being handled by one.
    retireLayoutItems(m_rows);
    m_entryWidgets.clear();
    const QColor selectedColor = m_params.selectedColor.value_or(currentTheme().primary);
    const SideLook look = SideLook::current();
    QPointer<GoodsClassSideBar> self(this);
    const std::optional<quint64> selected = m_list.selected();
    for (const ClassSideList::Entry &e : m_list.entries()) {
        const quint64 serial = e.serial;
        ClassLineNode::Params entryParams;
        entryParams.goodsClass = e.data;
        entryParams.selected = selected == serial;
        entryParams.selectedColor = selectedColor;
        entryParams.selectedFill = look.selectedFill;
        // Captures the serial, as an index could point at another entry by the time of the tap.
        entryParams.onTap = [self, serial] {
            if (self)
                self->tap(serial);
        };
        // The entries stay within the side bar's rounded left corners.
        entryParams.clip = [self, radius = look.radius](const QWidget &entry) {
            if (!self)
                return QPainterPath();
            // Moves the outline into the entry's own coordinates: for an entry at (0,90) it shifts
            // up by 90. The position is taken at each call, so scrolling is accounted for.
            const QPoint at = entry.mapTo(self.data(), QPoint(0, 0));
            return sideShape(QRectF(self->rect()), radius).translated(-at);
        };
        auto *entry = new ClassLineNode(std::move(entryParams));
        entry->setObjectName(QStringLiteral("classSideEntry"));
        m_entryWidgets.append(entry);
        m_rows->addWidget(entry);
    }
    m_rows->addStretch(1);
    m_rows->activate();
    // Shown here so that the entries are already laid out and visible when redrawn goes out.
    for (QWidget *w : m_entryWidgets)
        w->show();
    Q_EMIT redrawn();
}
