/*
 * Keeps the label types and their labels as a two-level tree in m_nodes and mirrors it into the
 * tree of the base frame. The view works on copies and hands back keys, which nodeOf turns into
 * nodes again. Edits run as coroutines: they wait for CustLabelModel, change m_nodes, then call
 * redraw, which pushes the whole tree and the selection to the view. The panel may be destroyed
 * while a coroutine is suspended, so a QPointer to it is tested after a wait before members are
 * touched.
 */
#include "widgets/list/tp_label_tree_panel.h"

#include "model/cust_label_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/context_menu.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>

#include <algorithm>

namespace {

// The entries of a node's menu: all of one size, the text in the middle.
const TreeMenuEntryStyle kMenuEntry{.size = QSize(120, 40)};

// The tree as the view shows it: the same keys, labels and opened types.
std::vector<ClassTreeNode> viewNodes(const QList<TpLabelNodeRef> &nodes)
{
    std::vector<ClassTreeNode> out;
    out.reserve(size_t(nodes.size()));
    for (const TpLabelNodeRef &n : nodes) {
        ClassTreeNode &v = out.emplace_back();
        v.key = n->key;
        v.label = n->label;
        v.expanded = n->expanded;
        // The recursion ends at nodes without children, whose list comes back empty.
        v.children = viewNodes(n->children);
    }
    return out;
}

// A group "Size" with a label of id 7 gives a top node with key "Size" and a child with key "7".
// Ownership runs downwards: the type holds its labels strongly, while a label points back weakly,
// so no cycle keeps a dropped tree alive.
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

// Runs while the base class is being initialised, before m_params and m_nodes exist: self may be
// captured here but not used.
ClassTreeFrame::Params TpLabelTreePanel::frameParams(const Params &params, TpLabelTreePanel *self)
{
    // The frame's parts are children of the panel: they call back into it only while it lives.
    ClassTreeFrame::Params f;
    f.namePrefix = QStringLiteral("labelPanel");
    f.treeName = QStringLiteral("labelTree");
    f.title = tt(QStringLiteral("属性")) + QStringLiteral("(") + tt(QStringLiteral("右键加")) + QStringLiteral(")");
    f.toggleTip = tt(QStringLiteral("展开/收缩全部属性"));
    f.clearTip = tt(QStringLiteral("取消属性选择"));
    f.initWidth = params.initWidth;
    f.maxWidth = params.maxWidth;
    f.handleWithin = true;
    f.handleWidth = kHandleWidth;
    f.handleMark = false;
    f.onWidthChanged = params.onWidthChanged;
    f.onTap = [self](const QString &key) {
        if (const TpLabelNodeRef node = self->nodeOf(key))
            self->select(node);
    };
    f.onMenu = [self](const QString &key, QPoint anchor) { self->openMenu(key, anchor); };
    // The view's state is written back to the node because redraw rebuilds the view from the
    // nodes; without this the row would fall back to its old state at the next edit.
    f.onExpanded = [self](const QString &key, bool expanded) {
        if (const TpLabelNodeRef node = self->nodeOf(key))
            node->expanded = expanded;
        Q_EMIT self->redrawn();
    };
    // The flag flips first, and true means collapse: the first press leaves the fresh,
    // collapsed tree as it is.
    f.onToggled = [self](bool flag) {
        self->setAllExpanded(!flag);
        Q_EMIT self->redrawn();
    };
    f.onClear = [self] { self->clearSelection(); };
    return f;
}

// The base is initialised first, so frameParams reads params before the move into m_params empties
// it.
TpLabelTreePanel::TpLabelTreePanel(Params params, QWidget *parent)
    : ClassTreeFrame(frameParams(params, this), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("tpLabelTreePanel"));
    redraw();
    loadLabelList(); // not awaited: the tree shows when the labels are in
}

QRect TpLabelTreePanel::rowRect(const QString &key) const
{
    // Visibility is asked relative to the panel, so a panel that is not on screen itself can still
    // give row rectangles.
    if (!tree()->isVisibleTo(this))
        return {};
    return tree()->rowRect(key);
}

TpLabelNodeRef TpLabelTreePanel::nodeOf(const QString &key) const
{
    // The types first, as the view finds them.
    if (const TpLabelNodeRef type = topLevel(key))
        return type;
    // Type names and label ids share one key space: for the key "12", a type of that name is found
    // before the label with id 12.
    for (const TpLabelNodeRef &n : m_nodes)
        for (const TpLabelNodeRef &c : n->children)
            if (c->key == key)
                return c;
    return nullptr;
}

// Changes the flags only; the caller announces the new state.
void TpLabelTreePanel::setAllExpanded(bool expanded)
{
    // A std::function, since the lambda has to call itself. The captures by reference hold because
    // it does not outlive this call.
    std::function<void(const QList<TpLabelNodeRef> &)> setAll = [&](const QList<TpLabelNodeRef> &nodes) {
        for (const TpLabelNodeRef &n : nodes) {
            n->expanded = expanded;
            setAll(n->children);
        }
    };
    setAll(m_nodes);
}

void TpLabelTreePanel::openMenu(const QString &key, QPoint anchor)
{
    const TpLabelNodeRef node = nodeOf(key);
    if (!node)
        return;
    // The menu callback holds the node strongly, so a reload cannot free it, but the panel weakly:
    // if the panel is gone, the menu gets no entries.
    QPointer<TpLabelTreePanel> self(this);
    showContextMenu(
        [self, node](QWidget *menu) -> QList<QWidget *> { return self ? self->menuFor(node, menu) : QList<QWidget *>(); },
        anchor);
}

// Replaces every node with a fresh, collapsed one. Node pointers taken earlier stay valid but no
// longer belong to the tree, so code that waits across a load must look its node up again by key.
QCoro::Task<void> TpLabelTreePanel::loadLabelList()
{
    QPointer<TpLabelTreePanel> self(this);
    m_loading = true;
    QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    if (!self)
        co_return;
    // m_groups stays as loaded: later additions, renames and deletions change m_nodes alone.
    m_groups = std::move(groups);
    m_nodes = buildTree(m_groups);
    // Cleared before redraw, so that whoever listens to redrawn already sees isLoading() as false.
    m_loading = false;
    redraw();
}

void TpLabelTreePanel::select(const TpLabelNodeRef &node)
{
    // A second tap on the selected row is ignored, which spares the owner a repeated notice.
    if (node->key == m_selectedKey)
        return;
    // The key is stored and drawn before the callback, so an owner that reads selectedKey() from
    // inside it gets the new value.
    m_selectedKey = node->key;
    redraw();
    if (m_params.onLabelChanged)
        m_params.onLabelChanged(*node);
}

// Unlike select, this reports to the owner even if nothing was selected.
void TpLabelTreePanel::clearSelection()
{
    m_selectedKey.clear();
    redraw();
    if (m_params.onLabelChanged)
        m_params.onLabelChanged(std::nullopt);
}

QList<QWidget *> TpLabelTreePanel::menuFor(const TpLabelNodeRef &node, QWidget *menu)
{
    // act wraps each entry's action so that a press after the panel is gone does nothing. The
    // coroutines started this way are not awaited; they run on by themselves.
    QPointer<TpLabelTreePanel> self(this);
    auto act = [self](auto run) {
        return [self, run] {
            if (self)
                run(self.data());
        };
    };
    QList<QWidget *> entries;
    entries << treeMenuEntry(QStringLiteral("labelMenuAdd"), tt(QStringLiteral("添加属性")), menu,
                         act([node](TpLabelTreePanel *p) { p->addNewLabel(node, false); }), kMenuEntry);
    // A node with children is a type and may get a sibling type, but no delete entry: a type goes
    // when its last label does, as remove shows.
    if (!node->children.isEmpty())
        entries << treeMenuEntry(QStringLiteral("labelMenuAddType"), tt(QStringLiteral("添加属性分类")), menu,
                             act([node](TpLabelTreePanel *p) { p->addNewLabel(node, true); }), kMenuEntry);
    else
        entries << treeMenuEntry(QStringLiteral("labelMenuDelete"), tt(QStringLiteral("删除属性")), menu,
                             act([node](TpLabelTreePanel *p) { p->remove(node); }), kMenuEntry);
    entries << treeMenuEntry(QStringLiteral("labelMenuRename"), tt(QStringLiteral("修改名称")), menu,
                         act([node](TpLabelTreePanel *p) { p->rename(node); }), kMenuEntry);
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
    // The header doubles as the handle by which addOne closes the dialog. The QPointer turns null
    // if the header has been destroyed by then.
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

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
QCoro::Task<void> TpLabelTreePanel::addOne(TpLabelNodeRef node, bool newType, QString name, QPointer<QWidget> dialog)
{
    QPointer<TpLabelTreePanel> self(this);
    const TpLabelNodeRef parent = node->parent.lock();
    // Three cases: a new type is named by the input itself, a label's menu adds to the label's
    // type, and a type's menu adds to that type. With "Red" typed on label 7 of "Colour", the
    // request carries "Red" and "Colour"; for a new type "Size" it carries "Size" twice.
    const QString typeName = newType ? name : (parent ? parent->key : node->key);
    const std::optional<IdEntity> answer = co_await CustLabelModel::postLabel(name, typeName);
    // Without an answer that carries data the tree stays as it is.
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
        // Looked up only after the reload, which has replaced all nodes and left them collapsed.
        if (const TpLabelNodeRef type = topLevel(typeName)) {
            type->expanded = true;
            redraw();
        }
        co_return;
    }
    // Found by name instead of through node, as a reload may have replaced the nodes during the
    // request.
    const TpLabelNodeRef type = topLevel(typeName);
    if (!type)
        co_return;
    auto made = std::make_shared<TpLabelNode>();
    // The server's id becomes the key, since rename and remove turn the key back into a number for
    // their requests.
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
    // A cancelled dialog gives no text; that and an empty name both leave the node alone.
    if (!self || !text || text->isEmpty())
        co_return;
    if (node->isTopLevel()) {
        // Sends the label, not the key, as the old name: after "A" became "B" the key is still
        // "A", and the next rename has to start from "B".
        co_await CustLabelModel::updateTypeName(node->label, *text);
    } else {
        const TpLabelNodeRef parent = node->parent.lock();
        // The same request as for adding, but with the id of the existing label.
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
    // Asks whether a partner still uses the label. An object in reply leads to a second question
    // that names the partner; otherwise deletion goes ahead.
    const std::optional<Json> usage = co_await CustLabelModel::searchCustLabel(id);
    if (!self)
        co_return;
    if (usage && usage->is_object()) {
        const QString who = jsonMemberText(*usage, "tp_name");
        const auto type = usage->find("type");
        // Only a numeric type of 0 counts as a supplier; 1, a missing type or a text is shown as a
        // customer.
        const bool supplier = type != usage->end() && type->is_number() && type->get<double>() == 0;
        const QString kind = tt(supplier ? QStringLiteral("供应商") : QStringLiteral("客户"));
        if (!co_await showConfirmDialog(
                ttArgs(QStringLiteral("要删除的属性已经被【%s】等 %s 使用，确认继续删除吗？"), {who, kind})))
            co_return;
        if (!self)
            co_return;
    }
    // The panel is tested after the request, since it may vanish during the wait.
    if (!co_await CustLabelModel::deleteLabel(id) || !self)
        co_return;
    if (const TpLabelNodeRef parent = node->parent.lock())
        parent->children.removeAll(node);
    else
        m_nodes.removeAll(node);
    // Deleting the only label of a type leaves the type empty, so it is dropped in the same step.
    m_nodes.removeIf([](const TpLabelNodeRef &n) { return n->children.isEmpty(); });
    redraw();
}

TpLabelNodeRef TpLabelTreePanel::topLevel(const QString &key) const
{
    for (const TpLabelNodeRef &n : m_nodes)
        if (n->key == key)
            return n;
    return nullptr;
}

// Node changes stay invisible until this runs. The signal goes last, when the view already has the
// new selection and nodes.
void TpLabelTreePanel::redraw()
{
    tree()->setSelectedKey(m_selectedKey);
    setNodes(viewNodes(m_nodes));
    Q_EMIT redrawn();
}
