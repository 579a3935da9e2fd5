#include "widgets/list/tp_label_tree_panel.h"

#include "model/cust_label_model.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/context_menu.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCollapseAllGlyph = 0xE649;
constexpr int kExpandAllGlyph = 0xE64C;
constexpr int kClearGlyph = 0xE798;
constexpr int kCheckGlyph = 0xE61A;

// The look of the panel, from the theme in force.
struct PanelLook
{
    double titleSize = 13;
    double nodeSize = 13.6;
    double checkSize = 16;
    double expanderSize = 16;
    int indent = 16;
    int rowHeight = 30;
    double headerIconSize = 16;
    double menuTextSize = 13.6;
    int menuWidth = 120;
    int menuHeight = 40;
    QColor text, primary, selectedFill, border;

    static PanelLook current()
    {
        const ThemeData &t = currentTheme();
        PanelLook l;
        l.text = t.components.textColor;
        l.primary = t.primary;
        l.selectedFill = t.scheme.surfaceTint.isValid() ? t.scheme.surfaceTint : t.primary;
        l.border = t.components.dividerLine;
        return l;
    }
};

// One node of the tree as a row: the expander of a type, the label and, when selected, its
// check on a rounded background. A press on the expander opens or closes the type; a press
// anywhere else is a tap on the node.
class LabelRow : public QWidget
{
public:
    LabelRow(TpLabelNodeRef node, int depth, bool selected, std::function<void()> onTap, std::function<void()> onExpand)
        : m_node(std::move(node)), m_depth(depth), m_selected(selected), m_onTap(std::move(onTap)),
          m_onExpand(std::move(onExpand))
    {
        setObjectName(QStringLiteral("labelRow"));
        setFixedHeight(PanelLook::current().rowHeight);
        setMinimumWidth(1);
    }

    QRect expanderRect() const
    {
        const PanelLook l = PanelLook::current();
        return QRect(4 + m_depth * l.indent, 0, int(l.expanderSize) + 2, height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const PanelLook l = PanelLook::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect expander = expanderRect();
        if (!m_node->children.isEmpty()) {
            // A small triangle, pointing right while the labels are hidden and down while shown.
            const QPointF c = QRectF(expander).center();
            const qreal r = l.expanderSize / 4;
            QPolygonF mark =
                m_node->expanded
                    ? QPolygonF{{c.x() - r, c.y() - r / 2}, {c.x() + r, c.y() - r / 2}, {c.x(), c.y() + r}}
                    : QPolygonF{{c.x() - r / 2, c.y() - r}, {c.x() - r / 2, c.y() + r}, {c.x() + r, c.y()}};
            p.setPen(Qt::NoPen);
            p.setBrush(l.text);
            p.drawPolygon(mark);
        }
        const QFont font = sysFont(l.nodeSize, m_selected ? QFont::Bold : QFont::Normal);
        const QFontMetrics fm(font);
        const int left = expander.right() + 2;
        const int checkWidth = m_selected ? 5 + int(l.checkSize) : 0;
        const int room = std::max(0, width() - left - 8 - checkWidth);
        const QString shown = fm.elidedText(m_node->label, Qt::ElideRight, room);
        const int textWidth = fm.horizontalAdvance(shown);
        if (m_selected) {
            QPainterPath bg;
            bg.addRoundedRect(QRectF(left - 4, 2, textWidth + checkWidth + 8, height() - 4), 5, 5);
            p.fillPath(bg, l.selectedFill);
        }
        p.setFont(font);
        p.setPen(m_selected ? l.primary : l.text);
        p.drawText(QRect(left, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (m_selected) {
            p.setFont(IconFont::font(l.checkSize));
            p.setPen(l.primary);
            p.drawText(QRect(left + textWidth + 5, 0, int(l.checkSize), height()), Qt::AlignCenter,
                       IconFont::glyph(kCheckGlyph));
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_pressed = true;
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || !std::exchange(m_pressed, false) ||
            !rect().contains(e->position().toPoint()))
            return;
        if (!m_node->children.isEmpty() && expanderRect().contains(e->position().toPoint()))
            m_onExpand();
        else
            m_onTap();
    }

private:
    TpLabelNodeRef m_node;
    int m_depth;
    bool m_selected;
    bool m_pressed = false;
    std::function<void()> m_onTap;
    std::function<void()> m_onExpand;
};

ExIconButton *headerButton(const QString &name, int glyph, const QString &hint, std::function<void()> onPressed)
{
    const PanelLook l = PanelLook::current();
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = l.headerIconSize;
    p.tooltip = hint;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

// One entry of a node's menu: the menu closes first, then the entry acts.
QWidget *menuEntry(const QString &name, const QString &text, QWidget *menu, std::function<void()> act)
{
    const PanelLook l = PanelLook::current();
    ExIconButton::Params p;
    p.text = buttonLabel(text, TextStyle{l.menuTextSize, QFont::Normal, l.text});
    p.padding = QMargins(0, 0, 0, 0);
    p.borderRadius = CornerRadii::all(0);
    QPointer<QWidget> guard(menu);
    p.onPressed = [guard, act = std::move(act)] {
        if (guard)
            popDialog(guard);
        act();
    };
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    button->setFixedSize(l.menuWidth, l.menuHeight);
    return button;
}

QList<TpLabelNodeRef> buildTree(const QList<LabelGroupData> &groups)
{
    QList<TpLabelNodeRef> out;
    for (const LabelGroupData &g : groups) {
        auto type = std::make_shared<TpLabelNode>();
        type->key = type->label = g.typeName;
        for (const LabelGroupDataLabelList &label : g.labelList) {
            auto child = std::make_shared<TpLabelNode>();
            child->key = QString::number(label.id.get());
            child->label = label.name;
            child->parent = type;
            type->children.append(child);
        }
        out.append(type);
    }
    return out;
}

} // namespace

TpLabelTreePanel::TpLabelTreePanel(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_labelWidth(m_params.initWidth)
{
    setObjectName(QStringLiteral("tpLabelTreePanel"));
    const PanelLook l = PanelLook::current();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(1, 1, 0, 1);
    outer->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addLayout(column, 1);
    QPointer<TpLabelTreePanel> self(this);
    auto *handle = new MouseResizeWidget({.onPanUpdate = [self](QPointF, QPointF delta) {
        // Only the sideways part of a step resizes.
        if (self && delta.x() != 0)
            self->dragBy(delta.x());
    }});
    handle->setObjectName(QStringLiteral("labelPanelHandle"));
    // This edge is narrower than the usual strip and shows no mark.
    handle->setFixedWidth(kHandleWidth);
    handle->icon()->hide();
    outer->addWidget(handle);

    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("labelPanelHeader"));
    m_header->setFixedHeight(qRound(30 * ENV::fontScale));
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(8, 0, 4, 0);
    head->setSpacing(2);
    auto *title = plainLabel(tt(QStringLiteral("属性")) + QStringLiteral("(") + tt(QStringLiteral("右键加")) +
                                 QStringLiteral(")"),
                             l.titleSize, l.text);
    title->setObjectName(QStringLiteral("labelPanelTitle"));
    title->setMinimumWidth(1);
    head->addWidget(title, 1);
    m_headerButtons = new QWidget;
    auto *buttons = new QHBoxLayout(m_headerButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    m_toggleButton = headerButton(QStringLiteral("labelPanelToggle"), kExpandAllGlyph,
                                  tt(QStringLiteral("展开/收缩全部属性")), [self] {
                                      if (self)
                                          self->toggleAll();
                                  });
    buttons->addWidget(m_toggleButton);
    buttons->addWidget(
        headerButton(QStringLiteral("labelPanelClear"), kClearGlyph, tt(QStringLiteral("取消属性选择")), [self] {
            if (self)
                self->clearSelection();
        }));
    head->addWidget(m_headerButtons);
    column->addWidget(m_header);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, l.border);
    divider->setPalette(pal);
    column->addWidget(divider);

    auto *content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 4, 0, 4);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    m_tree = new MousePanScrollView(content);
    m_tree->setObjectName(QStringLiteral("labelTree"));
    column->addWidget(m_tree, 1);
    column->addStretch(0);

    setFixedWidth(qRound(m_labelWidth));
    redraw();
    loadLabelList(); // not awaited: the tree shows when the labels are in
}

QWidget *TpLabelTreePanel::rowOf(const QString &key) const
{
    if (m_tree->isHidden())
        return nullptr;
    for (int i = 0; i < m_rows->count(); ++i) {
        QWidget *w = m_rows->itemAt(i)->widget();
        if (w && w->property("nodeKey").toString() == key)
            return w;
    }
    return nullptr;
}

QCoro::Task<void> TpLabelTreePanel::loadLabelList()
{
    QPointer<TpLabelTreePanel> self(this);
    m_loading = true;
    QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    if (!self)
        co_return;
    m_groups = std::move(groups);
    m_nodes = buildTree(m_groups);
    m_loading = false;
    redraw();
}

void TpLabelTreePanel::select(const TpLabelNodeRef &node)
{
    if (node->key == m_selectedKey)
        return;
    m_selectedKey = node->key;
    redraw();
    if (m_params.onLabelChanged)
        m_params.onLabelChanged(*node);
}

void TpLabelTreePanel::clearSelection()
{
    m_selectedKey.clear();
    redraw();
    if (m_params.onLabelChanged)
        m_params.onLabelChanged(std::nullopt);
}

void TpLabelTreePanel::toggleAll()
{
    // The flag flips first, and true means collapse: the first press leaves the fresh,
    // collapsed tree as it is.
    m_toggle = !m_toggle;
    std::function<void(const QList<TpLabelNodeRef> &)> setAll = [&](const QList<TpLabelNodeRef> &nodes) {
        for (const TpLabelNodeRef &n : nodes) {
            n->expanded = !m_toggle;
            setAll(n->children);
        }
    };
    setAll(m_nodes);
    redraw();
}

void TpLabelTreePanel::dragBy(double dx)
{
    m_labelWidth = std::clamp(m_labelWidth + dx, 0.0, std::max(0.0, m_params.maxWidth));
    setFixedWidth(qRound(m_labelWidth));
    redraw();
    if (m_params.onWidthChanged)
        m_params.onWidthChanged(m_labelWidth);
}

QList<QWidget *> TpLabelTreePanel::menuFor(const TpLabelNodeRef &node, QWidget *menu)
{
    QPointer<TpLabelTreePanel> self(this);
    auto act = [self](auto run) {
        return [self, run] {
            if (self)
                run(self.data());
        };
    };
    QList<QWidget *> entries;
    entries << menuEntry(QStringLiteral("labelMenuAdd"), tt(QStringLiteral("添加属性")), menu,
                         act([node](TpLabelTreePanel *p) { p->addNewLabel(node, false); }));
    if (!node->children.isEmpty())
        entries << menuEntry(QStringLiteral("labelMenuAddType"), tt(QStringLiteral("添加属性分类")), menu,
                             act([node](TpLabelTreePanel *p) { p->addNewLabel(node, true); }));
    else
        entries << menuEntry(QStringLiteral("labelMenuDelete"), tt(QStringLiteral("删除属性")), menu,
                             act([node](TpLabelTreePanel *p) { p->remove(node); }));
    entries << menuEntry(QStringLiteral("labelMenuRename"), tt(QStringLiteral("修改名称")), menu,
                         act([node](TpLabelTreePanel *p) { p->rename(node); }));
    return entries;
}

void TpLabelTreePanel::addNewLabel(const TpLabelNodeRef &node, bool newType)
{
    if (node->key.isEmpty()) {
        uiToast(tt(QStringLiteral("请先选择一个属性分类")));
        return;
    }
    // The header is ours, so that a new type can close the dialog once the tree has it.
    auto *header = plainLabel(tt(QStringLiteral("请输入属性名称")), 14.2, {}, QFont::Bold);
    header->setObjectName(QStringLiteral("inputTitle"));
    header->setAlignment(Qt::AlignCenter);
    header->setContentsMargins(20, 20, 20, 15);
    QPointer<QWidget> dialog(header);
    QPointer<TpLabelTreePanel> self(this);
    InputDialogArgs args;
    args.continueInput = true;
    args.maxLength = 100;
    args.textAlign = Qt::AlignLeft;
    args.onOk = [self, node, newType, dialog](const QString &text) {
        if (self && !text.isEmpty())
            self->addOne(node, newType, text, dialog); // each name goes on by itself
    };
    showInputDialog(static_cast<QWidget *>(header), std::move(args)); // stays open for more names
}

QCoro::Task<void> TpLabelTreePanel::addOne(TpLabelNodeRef node, bool newType, QString name, QPointer<QWidget> dialog)
{
    QPointer<TpLabelTreePanel> self(this);
    const TpLabelNodeRef parent = node->parent.lock();
    const QString typeName = newType ? name : (parent ? parent->key : node->key);
    const std::optional<IdEntity> answer = co_await CustLabelModel::postLabel(name, typeName);
    if (!self || !answer || !answer->data)
        co_return;
    if (newType) {
        // The new type is on the server as its first label: reload and open it.
        m_selectedKey = typeName;
        if (dialog)
            popDialog(dialog);
        co_await loadLabelList();
        if (!self)
            co_return;
        if (const TpLabelNodeRef type = topLevel(typeName)) {
            type->expanded = true;
            redraw();
        }
        co_return;
    }
    const TpLabelNodeRef type = topLevel(typeName);
    if (!type)
        co_return;
    auto made = std::make_shared<TpLabelNode>();
    made->key = QString::number(answer->data->id.get());
    made->label = name;
    made->parent = type;
    type->children.append(made);
    redraw();
}

QCoro::Task<void> TpLabelTreePanel::rename(TpLabelNodeRef node)
{
    QPointer<TpLabelTreePanel> self(this);
    InputDialogArgs args;
    args.iniValue = node->label;
    args.autoSelection = false;
    args.textAlign = Qt::AlignLeft;
    args.maxLength = 20;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入名称")), std::move(args));
    if (!self || !text || text->isEmpty())
        co_return;
    if (node->isTopLevel()) {
        co_await CustLabelModel::updateTypeName(node->label, *text);
    } else {
        const TpLabelNodeRef parent = node->parent.lock();
        co_await CustLabelModel::postLabel(*text, parent ? parent->key : QString(), node->key.toLongLong());
    }
    if (!self)
        co_return;
    // The key stays: a renamed type is found by its old name until the next reload.
    node->label = *text;
    redraw();
}

QCoro::Task<void> TpLabelTreePanel::remove(TpLabelNodeRef node)
{
    QPointer<TpLabelTreePanel> self(this);
    if (!co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除当前属性%s？"), {node->label})))
        co_return;
    if (!self)
        co_return;
    const qint64 id = node->key.toLongLong();
    const std::optional<Json> usage = co_await CustLabelModel::searchCustLabel(id);
    if (!self)
        co_return;
    if (usage && usage->is_object()) {
        const QString who = jsonMemberText(*usage, "tp_name");
        const auto type = usage->find("type");
        const bool supplier = type != usage->end() && type->is_number() && type->get<double>() == 0;
        const QString kind = tt(supplier ? QStringLiteral("供应商") : QStringLiteral("客户"));
        if (!co_await showConfirmDialog(
                ttArgs(QStringLiteral("要删除的属性已经被【%s】等 %s 使用，确认继续删除吗？"), {who, kind})))
            co_return;
        if (!self)
            co_return;
    }
    if (!co_await CustLabelModel::deleteLabel(id) || !self)
        co_return;
    if (const TpLabelNodeRef parent = node->parent.lock())
        parent->children.removeAll(node);
    else
        m_nodes.removeAll(node);
    m_nodes.removeIf([](const TpLabelNodeRef &n) { return n->children.isEmpty(); });
    redraw();
}

void TpLabelTreePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(PanelLook::current().border);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TpLabelNodeRef TpLabelTreePanel::topLevel(const QString &key) const
{
    for (const TpLabelNodeRef &n : m_nodes)
        if (n->key == key)
            return n;
    return nullptr;
}

void TpLabelTreePanel::redraw()
{
    const bool wide = m_labelWidth > kNarrowWidth;
    m_toggleButton->setIcon(m_toggle ? kCollapseAllGlyph : kExpandAllGlyph);
    m_headerButtons->setVisible(wide);

    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const TpLabelNodeRef &n : m_nodes)
        addRows(n, 0);
    m_tree->setVisible(wide && !m_nodes.isEmpty());
    Q_EMIT redrawn();
}

void TpLabelTreePanel::addRows(const TpLabelNodeRef &node, int depth)
{
    QPointer<TpLabelTreePanel> self(this);
    auto *row = new LabelRow(
        node, depth, node->key == m_selectedKey,
        [self, node] {
            if (self)
                self->select(node);
        },
        [self, node] {
            if (!self)
                return;
            node->expanded = !node->expanded;
            self->redraw();
        });
    ContextMenu::Params menu;
    menu.child = row;
    menu.builder = [self, node](QWidget *m) -> QList<QWidget *> {
        return self ? self->menuFor(node, m) : QList<QWidget *>();
    };
    auto *item = new ContextMenu(std::move(menu));
    item->setObjectName(QStringLiteral("labelNode"));
    item->setProperty("nodeKey", node->key);
    m_rows->insertWidget(m_rows->count() - 1, item);
    if (node->expanded)
        for (const TpLabelNodeRef &c : node->children)
            addRows(c, depth + 1);
}
