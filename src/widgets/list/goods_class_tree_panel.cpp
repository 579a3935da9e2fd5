#include "widgets/list/goods_class_tree_panel.h"

#include "model/goods_class_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/context_menu.h"
#include "widgets/theme/theme.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// The entries of a class's menu: left-aligned, with room around the text.
const TreeMenuEntryStyle kMenuEntry{.padding = QMargins(12, 5, 12, 5), .alignment = Qt::AlignLeft | Qt::AlignVCenter};

ClassTreeNode nodeOf(qint64 id, const QString &name)
{
    ClassTreeNode n;
    n.key = QString::number(id);
    n.label = name;
    return n;
}

} // namespace

std::vector<ClassTreeNode> GoodsClassTreePanel::buildTree(const QList<GoodsClassData> &classes)
{
    // One pass in list order groups the classes by parent and takes what a node needs, so that
    // building the tree depth first moves texts made beforehand instead of reaching into the
    // records again in a scattered order.
    struct Brief
    {
        qint64 id;
        QString key;
        QString name;
    };
    std::vector<Brief> briefs;
    briefs.reserve(size_t(classes.size()));
    // The children of each parent in one flat list, in list order: a slot per parent, counted
    // first and filled second.
    QHash<qint64, int> slotOf;
    std::vector<int> slotOfClass(size_t(classes.size()));
    std::vector<int> counts;
    for (int i = 0; i < classes.size(); ++i) {
        const GoodsClassData &c = classes[i];
        briefs.push_back(Brief{c.id.get(), QString::number(c.id.get()), c.name});
        auto it = slotOf.find(c.parId.value_or(0));
        if (it == slotOf.end()) {
            it = slotOf.insert(c.parId.value_or(0), int(counts.size()));
            counts.push_back(0);
        }
        slotOfClass[size_t(i)] = *it;
        ++counts[size_t(*it)];
    }
    std::vector<int> begin(counts.size() + 1, 0);
    for (size_t k = 0; k < counts.size(); ++k)
        begin[k + 1] = begin[k] + counts[k];
    std::vector<int> children(size_t(classes.size()));
    std::vector<int> fill(begin.begin(), begin.end() - 1);
    for (int i = 0; i < classes.size(); ++i)
        children[size_t(fill[size_t(slotOfClass[size_t(i)])]++)] = i;

    std::vector<ClassTreeNode> top;
    // Each class is built at most once, so repeated ids or a loop in the parents cannot recurse
    // without end.
    std::vector<bool> built(size_t(classes.size()), false);
    struct Frame
    {
        std::vector<ClassTreeNode> *into;
        int next;
        int end;
    };
    const auto root = slotOf.constFind(0);
    if (root == slotOf.constEnd())
        return top;
    top.reserve(size_t(counts[size_t(*root)]));
    std::vector<Frame> stack{{&top, begin[size_t(*root)], begin[size_t(*root) + 1]}};
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next >= f.end) {
            stack.pop_back();
            continue;
        }
        const int i = children[size_t(f.next++)];
        if (built[size_t(i)])
            continue;
        built[size_t(i)] = true;
        Brief &b = briefs[size_t(i)];
        ClassTreeNode &node = f.into->emplace_back();
        node.key = std::move(b.key);
        node.label = std::move(b.name);
        const auto kids = slotOf.constFind(b.id);
        if (b.id != 0 && kids != slotOf.constEnd()) {
            node.children.reserve(size_t(counts[size_t(*kids)]));
            stack.push_back(Frame{&node.children, begin[size_t(*kids)], begin[size_t(*kids) + 1]});
        }
    }
    return top;
}

ClassTreeFrame::Params GoodsClassTreePanel::frameParams(const Params &params, GoodsClassTreePanel *self)
{
    // The frame's parts are children of the panel: they call back into it only while it lives.
    ClassTreeFrame::Params f;
    f.namePrefix = QStringLiteral("classTree");
    f.treeName = QStringLiteral("classTree");
    f.title = tt(QStringLiteral("分类"));
    f.toggleTip = tt(QStringLiteral("展开/收缩全部分类"));
    f.clearTip = tt(QStringLiteral("取消分类选择，列出全部货品"));
    f.hint = params.canEdit ? tt(QStringLiteral("鼠标右键增删改")) : QString();
    f.initWidth = params.initWidth;
    f.maxWidth = params.maxWidth;
    f.handleWidth = kHandleWidth;
    f.onWidthChanged = params.onWidthChanged;
    f.onTap = [self](const QString &key) { self->selectKey(key); };
    f.onMenu = [self](const QString &key, QPoint anchor) { self->openMenu(key, anchor); };
    f.onClear = [self] { self->clearSelection(); };
    return f;
}

GoodsClassTreePanel::GoodsClassTreePanel(Params params, QWidget *parent)
    : ClassTreeFrame(frameParams(params, this), parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("goodsClassTreePanel"));
    if (m_params.selectedClassId > 0)
        tree()->setSelectedKey(QString::number(m_params.selectedClassId));
    loadClassList(); // runs on by itself; redrawn tells when it is in
}

QCoro::Task<void> GoodsClassTreePanel::loadClassList()
{
    QPointer<GoodsClassTreePanel> self(this);
    QList<GoodsClassData> loaded = co_await GoodsClassModel::loadList();
    if (!self)
        co_return;
    m_classList = std::move(loaded);
    m_loading = false;
    setNodes(buildTree(m_classList)); // the selected key stays
    Q_EMIT redrawn();
}

void GoodsClassTreePanel::selectKey(const QString &key)
{
    if (key == tree()->selectedKey())
        return;
    tree()->setSelectedKey(key);
    if (m_params.onClassChanged) {
        const auto onClassChanged = m_params.onClassChanged;
        onClassChanged(key.toLongLong());
    }
}

void GoodsClassTreePanel::clearSelection()
{
    tree()->setSelectedKey(QString());
    if (m_params.onClassChanged) {
        const auto onClassChanged = m_params.onClassChanged;
        onClassChanged(0);
    }
}

void GoodsClassTreePanel::openMenu(const QString &key, QPoint anchor)
{
    // Without editing there is nothing to offer, so no menu opens.
    if (!m_params.canEdit)
        return;
    QPointer<GoodsClassTreePanel> self(this);
    showContextMenu(
        [self, key](QWidget *menu) -> QList<QWidget *> {
            auto act = [self](auto run) {
                return [self, run] {
                    if (self)
                        run(self.data());
                };
            };
            return {treeMenuEntry(QStringLiteral("classMenuAddChild"), tt(QStringLiteral("新增子类")), menu,
                                  act([key](GoodsClassTreePanel *p) { p->addNewClass(key, false); }), kMenuEntry),
                    treeMenuEntry(QStringLiteral("classMenuAddSibling"), tt(QStringLiteral("添加同级分类")), menu,
                                  act([key](GoodsClassTreePanel *p) { p->addNewClass(key, true); }), kMenuEntry),
                    treeMenuEntry(QStringLiteral("classMenuDelete"), tt(QStringLiteral("删除分类")), menu,
                                  act([key](GoodsClassTreePanel *p) { p->deleteClass(key); }), kMenuEntry),
                    treeMenuEntry(QStringLiteral("classMenuRename"), tt(QStringLiteral("修改名称")), menu,
                                  act([key](GoodsClassTreePanel *p) { p->renameClass(key); }), kMenuEntry)};
        },
        anchor);
}

QCoro::Task<void> GoodsClassTreePanel::renameClass(QString key)
{
    QPointer<GoodsClassTreePanel> self(this);
    const ClassTreeNode *node = tree()->find(key);
    InputDialogArgs args;
    args.iniValue = node ? node->label : QString();
    args.autoSelection = false;
    args.textAlign = Qt::AlignLeft;
    args.maxLength = 20;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args));
    if (!self || !text || text->isEmpty())
        co_return;
    // The new name shows once the server took it; the request layer tells of a refusal.
    const bool renamed = co_await GoodsClassModel::editClass(key.toLongLong(), *text);
    if (!self || !renamed)
        co_return;
    tree()->setLabel(key, *text);
    Q_EMIT redrawn();
}

QCoro::Task<void> GoodsClassTreePanel::deleteClass(QString key)
{
    QPointer<GoodsClassTreePanel> self(this);
    const ClassTreeNode *node = tree()->find(key);
    const QString label = node ? node->label : QString();
    const bool confirmed = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除当前分类%s？"), {label}));
    if (!self || !confirmed)
        co_return;
    const QString error = co_await GoodsClassModel::delClass(key.toLongLong());
    if (!self)
        co_return;
    if (!error.isEmpty()) {
        TipsDialogArgs tips;
        tips.content = error;
        showTipsDialog(std::move(tips)); // the tree stays; nothing waits for the dialog
        co_return;
    }
    // The selection is left as it is, even when it named the class that went.
    tree()->remove(key);
    applyWidth();
    Q_EMIT redrawn();
}

void GoodsClassTreePanel::addNewClass(QString key, bool sibling)
{
    if (key.isEmpty()) {
        uiToast(tt(QStringLiteral("请先选择一个分类")));
        return;
    }
    QPointer<GoodsClassTreePanel> self(this);
    InputDialogArgs args;
    args.maxLength = 100;
    args.textAlign = Qt::AlignLeft;
    args.continueInput = true;
    args.onOk = [self, key, sibling](const QString &text) {
        if (!self || text.isEmpty())
            return;
        // Each name goes on by itself, without waiting for the one before.
        if (sibling)
            self->addSibling(key, text);
        else
            self->addChild(key, text);
    };
    showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args)); // stays open for more names
}

QCoro::Task<void> GoodsClassTreePanel::addChild(QString key, QString name)
{
    QPointer<GoodsClassTreePanel> self(this);
    const std::optional<GoodsClassData> added = co_await GoodsClassModel::addClass(key.toLongLong(), name);
    if (!self || !added)
        co_return;
    tree()->appendChild(key, nodeOf(added->id.get(), name));
    Q_EMIT redrawn();
}

QCoro::Task<void> GoodsClassTreePanel::addSibling(QString key, QString name)
{
    QPointer<GoodsClassTreePanel> self(this);
    const qint64 id = key.toLongLong();
    const std::optional<GoodsClassData> current = co_await GoodsClassModel::getClass(id);
    if (!self)
        co_return;
    if (!current) {
        uiToast(tt(QStringLiteral("分类新增失败")));
        co_return;
    }
    const qint64 parentId = current->parId.value_or(0);
    const std::optional<GoodsClassData> added = co_await GoodsClassModel::addClass(parentId, name, id);
    if (!self || !added)
        co_return;
    if (parentId == 0) {
        co_await loadClassList(); // all collapsed again; the selection stays
        co_return;
    }
    // Right after the class it was added beside, so that two added in a row stand newest first.
    // A parent no longer in the tree has nowhere to show it until the next load.
    tree()->insertChildAfter(QString::number(parentId), key, nodeOf(added->id.get(), name));
    Q_EMIT redrawn();
}
