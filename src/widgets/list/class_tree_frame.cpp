/*
 * Assembles a tree panel from a header row, a scrolled ClassTreeView and a drag handle, and keeps
 * their sizes and visibility in step with one stored width. A drag on the handle goes through
 * dragBy, which clamps m_width, then through applyWidth, which sets the widget sizes, and last to
 * the owner's callback. New nodes take the same applyWidth step, because an empty tree is hidden
 * too. Taps, menu requests and expansions go from the tree straight to the callbacks in Params,
 * without passing through the frame. treeMenuEntry stands apart and builds a button for a menu
 * that the panel opens.
 */
#include "widgets/list/class_tree_frame.h"

#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Values are read from the theme on each call of current(). The border asks again at each paint,
// while the title and the menu entries keep the colour they were built with.
struct FrameLook
{
    QColor border;
    QColor text;
    qreal titleSize = 13;
    double buttonIconSize = 16;
    qreal menuTextSize = 13.6;

    static FrameLook current()
    {
        const ThemeData &t = currentTheme();
        FrameLook look;
        look.border = t.general.divider;
        look.text = t.components.textColor;
        return look;
    }
};

// The frame's bordered box.
class BorderBox : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(FrameLook::current().border);
        // drawRect with a one pixel pen covers one pixel more than the rectangle's width and
        // height. A box 200 wide needs a rectangle 199 wide, or the right and bottom lines would
        // fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

ExIconButton *headerButton(const QString &name, int glyph, const QString &tip, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = FrameLook::current().buttonIconSize;
    p.tooltip = tip;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

} // namespace

// The params argument is already moved from here, so the width is read from m_params. This relies
// on m_params being declared before m_width in the class.
ClassTreeFrame::ClassTreeFrame(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_width(m_params.initWidth)
{
    const FrameLook look = FrameLook::current();
    const QString &prefix = m_params.namePrefix;
    // The button and handle callbacks hold this guarded pointer instead of a bare this, so a call
    // that comes after the frame is destroyed does nothing.
    QPointer<ClassTreeFrame> self(this);

    m_box = new BorderBox;
    m_box->setObjectName(prefix + QStringLiteral("Box"));
    auto *header = new QWidget;
    header->setObjectName(prefix + QStringLiteral("Header"));
    header->setFixedHeight(qRound(30 * ENV::fontScale));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 0, 4, 0);
    headerRow->setSpacing(2);
    QLabel *title = plainLabel(m_params.title, look.titleSize, look.text);
    title->setObjectName(prefix + QStringLiteral("Title"));
    // An explicit minimum overrides the label's own size hint, so a long title doesn't stop the
    // box from being dragged narrower.
    title->setMinimumWidth(1);
    headerRow->addWidget(title, 1);
    m_toggleButton = headerButton(prefix + QStringLiteral("Toggle"), kCollapsedGlyph, m_params.toggleTip, [self] {
        if (self)
            self->toggleAll();
    });
    headerRow->addWidget(m_toggleButton);
    m_clearButton = headerButton(prefix + QStringLiteral("Clear"), 0xE798, m_params.clearTip, [self] {
        if (self && self->m_params.onClear) {
            // The handler may destroy this frame and m_params with it. The local copy keeps the
            // function object alive until the call returns; toggleAll and dragBy do the same.
            const auto onClear = self->m_params.onClear;
            onClear();
        }
    });
    headerRow->addWidget(m_clearButton);

    ClassTreeView::Params treeParams;
    treeParams.onTap = m_params.onTap;
    treeParams.onMenu = m_params.onMenu;
    treeParams.onExpanded = m_params.onExpanded;
    treeParams.hint = m_params.hint;
    m_tree = new ClassTreeView(treeParams);
    m_tree->setObjectName(m_params.treeName);
    m_scroll = new MousePanScroll(m_tree, m_tree, MousePanScrollOptions{.wheelStep = 50, .keyTypes = {KeyType::Page}});
    m_scroll->setObjectName(prefix + QStringLiteral("Scroll"));

    auto *column = new QVBoxLayout(m_box);
    // The one pixel margin keeps the children off the line that BorderBox paints along its edge.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(makeDivider(Qt::Horizontal));
    column->addWidget(m_scroll, 1);
    // Takes the spare height while the scroll area is hidden, so the header stays at the top. With
    // the scroll area shown, its stretch of 1 wins and this takes nothing.
    column->addStretch(0);

    auto *handle = new MouseResizeWidget({.onPanUpdate = [self](QPointF, QPointF delta) {
        // Only the sideways part of a step resizes.
        if (self && delta.x() != 0)
            self->dragBy(delta.x());
    }});
    handle->setObjectName(prefix + QStringLiteral("Handle"));
    handle->setFixedWidth(m_params.handleWidth);
    handle->icon()->setVisible(m_params.handleMark);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_box);
    row->addWidget(handle);
    // Must come last, since it uses the box, both buttons, the tree and the scroll area.
    applyWidth();
}

void ClassTreeFrame::setNodes(std::vector<ClassTreeNode> nodes)
{
    m_tree->setNodes(std::move(nodes));
    applyWidth();
}

void ClassTreeFrame::toggleAll()
{
    m_toggle = !m_toggle;
    // Kept as the toggle has always worked: a set flag collapses, a clear one expands, so the
    // first press leaves the collapsed tree as it is.
    if (m_toggle)
        m_tree->collapseAll();
    else
        m_tree->expandAll();
    m_toggleButton->setIcon(m_toggle ? kExpandedGlyph : kCollapsedGlyph);
    if (m_params.onToggled) {
        const auto onToggled = m_params.onToggled;
        onToggled(m_toggle);
    }
}

void ClassTreeFrame::dragBy(double dx)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. From
    // 200 with a maximum of 400, a step of 250 gives 400 and a step of -230 gives 0.
    m_width = std::clamp(m_width + dx, 0.0, std::max(0.0, m_params.maxWidth));
    applyWidth();
    // Called after the widgets have their new size, and also when the clamp left the width as it
    // was.
    if (m_params.onWidthChanged) {
        const auto onWidthChanged = m_params.onWidthChanged;
        onWidthChanged(m_width);
    }
}

void ClassTreeFrame::applyWidth()
{
    const bool wide = m_width > kNarrowWidth;
    // Only the widget sizes are rounded. m_width keeps its fraction, so a slow drag made of steps
    // below one pixel still adds up.
    const int width = qRound(m_width);
    // With a width of 200 and a handle of 10, the box is 190 and the frame 200 when the handle
    // lies within, or 200 and 210 when it stands beside. At width 0 the second case leaves a frame
    // as wide as the handle.
    if (m_params.handleWithin) {
        m_box->setFixedWidth(std::max(0, width - m_params.handleWidth));
        setFixedWidth(width);
    } else {
        m_box->setFixedWidth(width);
        setFixedWidth(width + m_params.handleWidth);
    }
    m_toggleButton->setVisible(wide);
    m_clearButton->setVisible(wide);
    m_scroll->setVisible(wide && !m_tree->nodes().empty());
}

QWidget *treeMenuEntry(const QString &name, const QString &text, QWidget *menu, std::function<void()> act,
                       const TreeMenuEntryStyle &style)
{
    const FrameLook look = FrameLook::current();
    ExIconButton::Params p;
    p.text = buttonLabel(text, TextStyle{look.menuTextSize, style.weight, look.text});
    p.padding = style.padding;
    p.alignment = style.alignment;
    p.borderRadius = CornerRadii::all(0);
    // The menu may be gone by the time the entry is pressed. Closing is then skipped, but act
    // still runs.
    QPointer<QWidget> guard(menu);
    p.onPressed = [guard, act = std::move(act)] {
        if (guard)
            popDialog(guard);
        act();
    };
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    if (style.size)
        button->setFixedSize(*style.size);
    return button;
}
