#pragma once

#include "entity/base/goods_class_entity.h"
#include "widgets/list/class_tree_view.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class ExIconButton;
class MousePanScroll;
class QLabel;

// The resizable goods-class panel at the left of the desktop goods forms: the whole class list as
// a collapsible tree, loaded once when the panel is made. The owner is told the id of the class
// the user selects (0 when the selection is cleared: all goods) and every new width. With canEdit
// a right click on a class offers adding a child or a sibling, deleting and renaming; each change
// goes to the server and is mirrored in the tree without a reload, except a sibling of a
// top-level class, which reloads the tree.
class GoodsClassTreePanel : public QWidget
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
    };

    // The header buttons and the tree show only at widths above this.
    static constexpr double kNarrowWidth = 100;
    static constexpr int kHandleWidth = 10;

    explicit GoodsClassTreePanel(Params params, QWidget *parent = nullptr);

    // The classes' tree: the classes whose parent is 0 at the top, in list order, each with its
    // children in list order; a class whose parent is not in the list is left out.
    static std::vector<ClassTreeNode> buildTree(const QList<GoodsClassData> &classes);

    double classWidth() const { return m_classWidth; }
    QString selectedKey() const { return m_tree->selectedKey(); }
    bool toggleFlag() const { return m_toggle; }
    const QList<GoodsClassData> &classList() const { return m_classList; }
    ClassTreeView *tree() const { return m_tree; }
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    // The tree shows a new state (after a load and after every change made from the menu).
    void redrawn();

private:
    QCoro::Task<void> loadClassList();
    void selectKey(const QString &key);
    void clearSelection();
    void toggleAll();
    void dragBy(double dx);
    void applyWidth();
    void openMenu(const QString &key, QPoint anchor);
    QCoro::Task<void> renameClass(QString key);
    QCoro::Task<void> deleteClass(QString key);
    void addNewClass(QString key, bool sibling);
    QCoro::Task<void> addChild(QString key, QString name);
    QCoro::Task<void> addSibling(QString key, QString name);

    Params m_params;
    double m_classWidth;
    bool m_toggle = false;
    bool m_loading = true;
    QList<GoodsClassData> m_classList;
    QWidget *m_box = nullptr;
    QLabel *m_title = nullptr;
    ExIconButton *m_toggleButton = nullptr;
    ExIconButton *m_clearButton = nullptr;
    ClassTreeView *m_tree = nullptr;
    MousePanScroll *m_scroll = nullptr;
};
