#pragma once

#include "entity/base/label_group_entity.h"
#include "widgets/list/class_tree_frame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// One node of the partner label tree: a label type at the top (key and label both the type name)
// or one of its labels (key the label id as decimal text, label its name).
struct TpLabelNode
{
    QString key;
    QString label;
    QList<std::shared_ptr<TpLabelNode>> children;
    std::weak_ptr<TpLabelNode> parent;
    bool expanded = false;

    bool isTopLevel() const { return parent.expired(); }
};
using TpLabelNodeRef = std::shared_ptr<TpLabelNode>;

// The resizable panel at the left of the customer and supplier lists: the label types with their
// labels as a tree. It tells its owner the node the user selects (the owner filters its list by
// it) and lets the user add, rename and delete labels and types from a right-click menu. The
// labels load once, when the panel is made; every change afterwards is mirrored here.
class TpLabelTreePanel : public ClassTreeFrame
{
    Q_OBJECT

public:
    struct Params
    {
        // The node now selected (a copy), or none when the selection was cleared.
        std::function<void(const std::optional<TpLabelNode> &)> onLabelChanged;
        double initWidth = 200;
        double maxWidth = 400;
        // After each drag step of the right edge, with the new width.
        std::function<void(double)> onWidthChanged;
    };

    // The width of the drag handle at the right edge.
    static constexpr int kHandleWidth = 6;

    explicit TpLabelTreePanel(Params params, QWidget *parent = nullptr);

    double labelWidth() const { return treeWidth(); }
    const QString &selectedKey() const { return m_selectedKey; }
    const QList<TpLabelNodeRef> &nodes() const { return m_nodes; }
    const QList<LabelGroupData> &groups() const { return m_groups; }
    bool isLoading() const { return m_loading; }

    // The row of a node as shown now in the tree's viewport, or an empty one (inside a collapsed
    // type, or no tree shown).
    QRect rowRect(const QString &key) const;

Q_SIGNALS:
    // The panel shows a new state (after a load and after every change).
    void redrawn();

private:
    QCoro::Task<void> loadLabelList();
    void select(const TpLabelNodeRef &node);
    void clearSelection();
    void setAllExpanded(bool expanded);
    TpLabelNodeRef nodeOf(const QString &key) const;
    void openMenu(const QString &key, QPoint anchor);
    QList<QWidget *> menuFor(const TpLabelNodeRef &node, QWidget *menu);
    void addNewLabel(const TpLabelNodeRef &node, bool newType);
    QCoro::Task<void> addOne(TpLabelNodeRef node, bool newType, QString name, QPointer<QWidget> dialog);
    QCoro::Task<void> rename(TpLabelNodeRef node);
    QCoro::Task<void> remove(TpLabelNodeRef node);
    TpLabelNodeRef topLevel(const QString &key) const;
    void redraw();

    static ClassTreeFrame::Params frameParams(const Params &params, TpLabelTreePanel *self);

    Params m_params;
    QString m_selectedKey;
    bool m_loading = true;
    QList<LabelGroupData> m_groups;
    QList<TpLabelNodeRef> m_nodes;
};
