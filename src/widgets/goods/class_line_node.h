#pragma once

#include "entity/base/goods_class_entity.h"
#include "widgets/paint/custom_painter.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QString>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>

class ExIcon;
class SuperRichText;

// The tree lines behind one goods-class entry, in light grey: with a parent, a line down from the
// top to the middle and a stub to the right (on to the bottom when a sibling follows, and the
// parent's own line beside it while that continues); when opened, the start of the branch down
// to its first child. The indent text's length is the depth.
class ClassLine : public CustomPainter
{
public:
    ClassLine(QString space, bool hasParent, bool expanded, bool notLast, bool parentLinkLine);

    QList<QLineF> lines(const QSizeF &size) const;
    void paint(QPainter &p, const QSizeF &size) const override;

    static QColor color() { return QColor::fromRgba(0xFFBBBBBB); }

private:
    QString m_space;
    bool m_hasParent;
    bool m_expanded;
    bool m_notLast;
    bool m_parentLinkLine;
};

// One entry of the goods-class side bar, 90 wide: the class name indented by its depth, bold in
// the selected colour when selected, the child mark when it has children, over its tree lines.
class ClassLineNode : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        GoodsClassData goodsClass;
        bool selected = false;
        std::optional<QColor> selectedColor; // none: the primary colour
        // Behind a selected entry; none: nothing.
        std::optional<QColor> selectedFill;
        // A left-button click on the entry; set, the entry shows a pointing hand.
        std::function<void()> onTap;
        // The outline the entry's painting stays within, in its own coordinates (a list with
        // rounded corners); unset: the whole entry.
        std::function<QPainterPath(const QWidget &entry)> clip;
    };

    static constexpr int kWidth = 90;

    explicit ClassLineNode(Params params, QWidget *parent = nullptr);

    SuperRichText *nameText() const { return m_name; }
    // nullptr without children.
    ExIcon *childMark() const { return m_mark; }
    const ClassLine &classLine() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClassLine m_line;
    bool m_selected;
    std::optional<QColor> m_selectedFill;
    std::function<void()> m_onTap;
    std::function<QPainterPath(const QWidget &)> m_clip;
    SuperRichText *m_name = nullptr;
    ExIcon *m_mark = nullptr;
};
