#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

// One node of a class tree: the key names it (a class id as decimal text), the label is shown.
struct ClassTreeNode
{
    QString key;
    QString label;
    std::vector<ClassTreeNode> children;
    bool expanded = false;
    bool parent = false;
};

// A collapsible tree of labels, drawn row by row (only the rows in view are painted, no widget per
// node), with the edits its owner makes through it: find, replace a label, add, insert and remove
// nodes, expand and collapse all, and the selected key. A tap on a row's expander opens or closes
// it; a tap elsewhere on a row, a right-button press or a long press are handed to the owner.
class ClassTreeView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    struct Params
    {
        std::function<void(const QString &key)> onTap;
        // A right-button press or a long press on a row, with the middle of the row's bottom edge
        // in global coordinates.
        std::function<void(const QString &key, QPoint anchor)> onMenu;
        QString hint; // shown on hover over a row; empty: none
        // A tap on a row's expander opened or closed the node.
        std::function<void(const QString &key, bool expanded)> onExpanded;
    };

    static constexpr int kRowHeight = 32;
    static constexpr int kIndent = 16;   // per level
    static constexpr int kExpander = 18; // the expander's square at the start of a row

    explicit ClassTreeView(Params params, QWidget *parent = nullptr);

    const std::vector<ClassTreeNode> &nodes() const { return m_nodes; }
    void setNodes(std::vector<ClassTreeNode> nodes);
    QString selectedKey() const { return m_selected; }
    QString hint() const { return m_params.hint; }
    void setSelectedKey(const QString &key);

    // The node of a key anywhere in the tree, or null.
    const ClassTreeNode *find(const QString &key) const;
    // Each returns whether the tree changed.
    bool setLabel(const QString &key, const QString &label);
    bool setExpanded(const QString &key, bool expanded);
    void expandAll() { setAllExpanded(true); }
    void collapseAll() { setAllExpanded(false); }
    bool appendChild(const QString &parentKey, ClassTreeNode node);
    // Into the children of parentKey right after the child afterKey, at their end when afterKey
    // is not among them.
    bool insertChildAfter(const QString &parentKey, const QString &afterKey, ClassTreeNode node);
    // The node with all its descendants.
    bool remove(const QString &key);

    // The rows shown now, top to bottom: each a node's key and its depth (0 at the top level).
    struct Row
    {
        const ClassTreeNode *node;
        int depth;
    };
    const std::vector<Row> &rows() const { return m_rows; }
    // A shown row's rectangle in the viewport, or an empty one.
    QRect rowRect(const QString &key) const;
    QRect expanderRect(const QString &key) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    ClassTreeNode *findMutable(const QString &key);
    void setAllExpanded(bool expanded);
    void relayout();
    int rowAt(QPoint viewportPos) const;
    int indexOf(const QString &key) const;
    QRect rowRectAt(int index) const;
    QRect expanderRectAt(int index) const;
    void onLongPress();

    Params m_params;
    std::vector<ClassTreeNode> m_nodes;
    std::vector<Row> m_rows;
    QString m_selected;

    // The press under way.
    QTimer m_longPress;
    int m_pressRow = -1;
    QPoint m_pressPos;
    bool m_pressMoved = false;
    bool m_longPressed = false;
};
