#pragma once

#include "entity/base/goods_class_entity.h"
#include "widgets/list/class_tree_frame.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

// The resizable goods-class panel at the left of the desktop goods forms: the whole class list as
// a collapsible tree, loaded once when the panel is made. The owner is told the id of the class
// the user selects (0 when the selection is cleared: all goods) and every new width. With canEdit
// a right click on a class offers adding a child or a sibling, deleting and renaming; each change
// goes to the server and is mirrored in the tree without a reload, except a sibling of a
// top-level class, which reloads the tree.
class GoodsClassTreePanel : public ClassTreeFrame
{
    Q_OBJECT

public:
    struct Params
    {
        std::function<void(qint64 classId)> onClassChanged;
        double initWidth = 200;
        double maxWidth = 400; // owners pass their available width minus 400
        std::function<void(double width)> onWidthChanged;
        bool canEdit = false;
        // The class shown selected from the start (a view made again keeps the user's class); it
        // reports no change, the owner already goes by it.
        qint64 selectedClassId = 0;
    };

    static constexpr int kHandleWidth = 10;

    explicit GoodsClassTreePanel(Params params, QWidget *parent = nullptr);

    // The classes' tree: the classes whose parent is 0 at the top, in list order, each with its
    // children in list order; a class whose parent is not in the list is left out.
    static std::vector<ClassTreeNode> buildTree(const QList<GoodsClassData> &classes);

    double classWidth() const { return treeWidth(); }
    QString selectedKey() const { return tree()->selectedKey(); }
    const QList<GoodsClassData> &classList() const { return m_classList; }
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    // The tree shows a new state (after a load and after every change made from the menu).
    void redrawn();

private:
    QCoro::Task<void> loadClassList();
    void selectKey(const QString &key);
    void clearSelection();
    void openMenu(const QString &key, QPoint anchor);
    QCoro::Task<void> renameClass(QString key);
    QCoro::Task<void> deleteClass(QString key);
    void addNewClass(QString key, bool sibling);
    QCoro::Task<void> addChild(QString key, QString name);
    QCoro::Task<void> addSibling(QString key, QString name);

    static ClassTreeFrame::Params frameParams(const Params &params, GoodsClassTreePanel *self);

    Params m_params;
    bool m_loading = true;
    QList<GoodsClassData> m_classList;
};
