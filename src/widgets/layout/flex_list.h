#pragma once

#include "widgets/layout/box_decoration.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

enum class FlexAxis
{
    row,
    column
};

// "FlexAxis." followed by the value's name.
QString toString(FlexAxis axis);

enum class MainAxisAlignment
{
    start,
    end,
    center,
    spaceBetween,
    spaceAround,
    spaceEvenly
};

enum class MainAxisSize
{
    min, // as long as the children
    max  // takes all the room it is given
};

enum class CrossAxisAlignment
{
    start,
    end,
    center,
    stretch
};

// The basic layout box: a row or a column of children inside one decorated container (margin
// outside, then shadows, fill and outline, then padding). With flex factors every child takes
// its share of the main axis; factors and alignment codes repeat when there are fewer of them
// than children.
class FlexList : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QList<QWidget *> children; // the box takes ownership
        FlexAxis axis = FlexAxis::row;
        MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
        MainAxisSize mainAxisSize = MainAxisSize::max;
        CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
        QMargins padding;
        QMargins margin;
        std::optional<QColor> color;
        std::optional<int> width; // includes padding and outline, not the margin
        std::optional<int> height;
        std::optional<BoxBorder> border;
        std::optional<CornerRadii> borderRadius;
        QList<BoxShadow> boxShadow;
        // Makes the widget put between two children; used only with flex factors.
        std::function<QWidget *()> separator;
        QList<int> flexes;
        // Per child: 0 centre-left, 1 centre, any other value centre-right; only with flexes.
        QList<int> aligns;
    };

    explicit FlexList(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    // What is laid out, in order: each child (or the cell that wraps it) and the separators.
    QList<QWidget *> laidOut() const;
    // The flex factor child i was laid out with; 0 when the children are used as they are.
    int flexOf(int child) const;
    // The widget that holds child i in the layout: the cell that wraps it, or the child itself.
    QWidget *cellOf(int child) const;
    QBoxLayout *boxLayout() const { return m_layout; }

    // Changes the parent makes between two builds.
    void setColor(std::optional<QColor> color);
    void setBorder(std::optional<BoxBorder> border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();
    QMargins innerMargins() const;

    Params m_params;
    QBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_cells;
};
