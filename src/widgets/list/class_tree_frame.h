#pragma once

#include "widgets/list/class_tree_view.h"

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ExIconButton;
class MousePanScroll;
class MouseResizeWidget;
class QLabel;

// The frame the resizable tree panels at the left of the desktop lists share: a bordered box
// with a header (the title, the expand-all toggle and the clear button), the painted tree
// under it and a drag handle at the right edge. The frame holds the width within 0 and the
// maximum, hides the header's buttons and the tree at narrow widths and flips the toggle; what
// the nodes mean, the menu and the selection's owner stay with the panel.
class ClassTreeFrame : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        // The object names of the parts: prefix + "Box", "Header", "Title", "Toggle", "Clear",
        // "Scroll" and "Handle"; the tree's own name apart.
        QString namePrefix;
        QString treeName;
        QString title;
        QString toggleTip;
        QString clearTip;
        QString hint; // shown on hover over a row; empty: none
        double initWidth = 200;
        double maxWidth = 400;
        // Within: the handle takes its strip from the panel's width; beside: it stands right of
        // the box, so that a panel dragged down to nothing can be pulled out again.
        bool handleWithin = false;
        int handleWidth = 10;
        bool handleMark = true;
        std::function<void(double width)> onWidthChanged;
        std::function<void(const QString &key)> onTap;
        std::function<void(const QString &key, QPoint anchor)> onMenu;
        std::function<void(const QString &key, bool expanded)> onExpanded;
        std::function<void()> onClear;
        // After each press of the toggle, with the new flag.
        std::function<void(bool flag)> onToggled;
    };

    // The header buttons and the tree show only at widths above this.
    static constexpr double kNarrowWidth = 100;
    static constexpr int kExpandedGlyph = 0xE649;  // the toggle flag is set
    static constexpr int kCollapsedGlyph = 0xE64C; // the toggle flag is clear

    explicit ClassTreeFrame(Params params, QWidget *parent = nullptr);

    double treeWidth() const { return m_width; }
    bool toggleFlag() const { return m_toggle; }
    ClassTreeView *tree() const { return m_tree; }
    QWidget *box() const { return m_box; }

    // The nodes shown; the selected key stays.
    void setNodes(std::vector<ClassTreeNode> nodes);
    // Shows the tree only when wide enough and not empty, after the nodes changed in place.
    void applyWidth();

private:
    void toggleAll();
    void dragBy(double dx);

    Params m_params;
    double m_width;
    bool m_toggle = false;
    QWidget *m_box = nullptr;
    ExIconButton *m_toggleButton = nullptr;
    ExIconButton *m_clearButton = nullptr;
    ClassTreeView *m_tree = nullptr;
    MousePanScroll *m_scroll = nullptr;
};

// The look of one entry of a tree panel's menu.
struct TreeMenuEntryStyle
{
    QFont::Weight weight = QFont::Normal;
    QMargins padding;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QSize> size; // none: as the text needs
};

// One entry of a tree row's menu: the menu closes first, then the entry acts.
QWidget *treeMenuEntry(const QString &name, const QString &text, QWidget *menu, std::function<void()> act,
                       const TreeMenuEntryStyle &style);
